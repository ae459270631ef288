#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QIcon>
#include <QStandardItem>
#include <QString>
#include <QTableWidgetItem>
#include <QVariant>

// How a rank shows in the cells of the keyword summary and the detail table:
// the texts ("Not in 100", "Update Failed"), the colours of the rank bands,
// the change texts and their signs. Pure functions of the numbers; the
// windows put the looks into their items with apply().
class RankCells
{
    // The texts are the main window's.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    // What one cell shows; an empty or invalid field leaves that part of the
    // item as it is.
    struct Look
    {
        QString text;
        Qt::Alignment alignment;
        QColor background;
        QColor foreground;
        // Resource path of the picture before the text.
        QString icon;
        QString toolTip;
        bool bold = false;
    };

    // The rank bands of the summary's colours and of its legend.
    struct Band
    {
        int lowest;
        int highest;
        QColor colour;
        // The legend's picture, usable as an <img src> of a rich text.
        const char* legendImage;
    };
    static const Band& bandOf(int rank);
    // The bands in legend order: 1 - 10, 11 - 30, the rest.
    static const Band* bands();
    static int bandCount();

    // "12", "Not in 100" (0: not within the depth) or "Update Failed" (-1).
    static QString rankText(int rank, int depth);

    // The cell of a result no check has stored yet: "-" with the tool tip
    // "Not checked yet", in either table.
    static Look notChecked();

    // A rank cell of the summary; coloured by its band unless plain.
    static Look summaryRank(int rank, int depth, bool coloured);
    // The tool tip of a failed check's cell; a click on such a cell opens
    // the help on failed updates.
    static QString seeWhyToolTip();
    // The summary's change ("dif") cell: latest rank against the compared one
    // (the previous check's, or that of the chosen day; -1 when that day has
    // no check). storedPrevious is the item's own previous rank: a keyword
    // that has never been found before shows "X".
    static Look summaryChange(int latest, int compared, int storedPrevious, int depth);
    // The update light of a keyword: how many of its engine variants were
    // checked today.
    static QString updateStatusIcon(int checkedToday, int engineCount);

    // The detail table's "Current Rank" and "Previous Rank" cells.
    static Look detailCurrentRank(int rank, int depth);
    static Look detailPreviousRank(int rank, int depth);
    // The detail table's "Change": the distance between the two ranks, with
    // a plus for a better rank and a minus for a worse one.
    static Look detailChange(int previous, int latest, int depth);

    // One QIcon per resource path for the whole run: tables of thousands of
    // cells share their few pictures.
    static QIcon icon(const QString& path);

    // What the look gives for a role of Qt's item models (an invalid value
    // when it leaves that part alone).
    static QVariant dataOf(const Look& look, int role);

    // Puts the look into an item of either table (QStandardItem or
    // QTableWidgetItem); the text only when setText is true.
    template <class Item> static void apply(Item* item, const Look& look, bool setText = true)
    {
        for (const int role : {int(Qt::DisplayRole), int(Qt::TextAlignmentRole), int(Qt::BackgroundRole),
                               int(Qt::ForegroundRole), int(Qt::DecorationRole), int(Qt::ToolTipRole),
                               int(Qt::FontRole)}) {
            if (role == Qt::DisplayRole && !setText)
                continue;
            const QVariant value = dataOf(look, role);
            if (value.isValid())
                setRole(item, role, value);
        }
    }

private:
    // The two item classes take their roles in opposite argument orders.
    static void setRole(QStandardItem* item, int role, const QVariant& value) { item->setData(value, role); }
    static void setRole(QTableWidgetItem* item, int role, const QVariant& value) { item->setData(role, value); }

    // The look of a failed check in either table: the notice picture, white,
    // left-aligned.
    static void markFailed(Look& look);
};
