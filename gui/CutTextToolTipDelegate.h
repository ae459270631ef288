#pragma once

#include <QStyledItemDelegate>

// Draws cells as usual and, where a cell's text is too long for its column
// and shows cut ("..."), gives the whole text as the cell's tool tip. Cells
// shown whole get no tool tip of their own.
class CutTextToolTipDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CutTextToolTipDelegate(QObject* parent = nullptr);

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The tool tip that shows a cut text whole: as typed, never read as
    // markup, its spaces kept, on lines as wide as a tool tip gets.
    static QString wholeTextTip(const QString& text);
    // For a widget that draws its text cut to its room: on a tool-tip event,
    // where the widget has no tip of its own and shows the text cut, shows
    // the whole text as its tip. True when it did.
    static bool showWholeTextTip(QEvent* event, QWidget* widget, const QString& shown, const QString& whole);

private:
    // Whether the cell's text is wider than the cell shows.
    bool isCut(const QStyleOptionViewItem& option, const QModelIndex& index) const;
};
