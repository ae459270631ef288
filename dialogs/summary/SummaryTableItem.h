#pragma once

#include <QObject>
#include <QStandardItem>
#include <QString>

// A cell of a rank table. It shows its text unchanged and sorts by the
// number in it: "12 (+3)" sorts as 12, a text containing "Not" ("Not in 100")
// after every number, a text without a number ("Update Failed") as 0. The
// keyword column (column 0) sorts by text.
class SummaryTableItem : public QObject, public QStandardItem
{
    Q_OBJECT

public:
    explicit SummaryTableItem(const QString& text);

    // Gives the cell a new text; the parenthesised part takes no part in sorting.
    void setMyText(const QString& text);

    bool operator<(const QStandardItem& other) const override;

    int rankValue = 0;
    QString sortText;
    QString fullText;

private:
    // The sort key of a text without its parenthesised part.
    static int keyOf(const QString& text);
    static QString withoutParenthesised(const QString& text);
    bool sortsByNumber(const QStandardItem& other) const;
};
