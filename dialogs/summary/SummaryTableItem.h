#pragma once

#include <QCoreApplication>
#include <QStandardItem>
#include <QString>

// A cell of the keyword summary table (and of other rank tables over a
// QStandardItemModel). Rank cells sort by number: cells without a number
// (empty, "Update Failed", "-") first as 0, then the ranks, then the cells
// that say "Not in ...". A text given through setMyText shows whole but sorts
// without its parenthesised part: "12 (+3)" sorts as 12. Keyword cells
// (column 0) sort by text, as the user's locale orders words.
//
// Every item computes its own sort key once, when it gets its text, and both
// sides of a comparison use their own keys: the model's sort needs an order
// that is the same whichever item is asked (a strict weak order).
class SummaryTableItem : public QStandardItem
{
    Q_DECLARE_TR_FUNCTIONS(SummaryTableItem)

public:
    // The sort key of the cells that say "Not in ...": after every rank.
    static constexpr int notFoundValue = 1000;
    // The sort key of the cells of ranks not checked yet ("-"): last.
    static constexpr int notCheckedValue = notFoundValue + 1;

    // Shows text unchanged and sorts by it read whole as a number.
    explicit SummaryTableItem(const QString& text = QString());
    // Shows the number; nothing in the program uses this form.
    explicit SummaryTableItem(int value);

    // Gives the cell a new text: shown whole, sorted without the
    // parenthesised part.
    void setMyText(const QString& text);

    bool operator<(const QStandardItem& other) const override;

    // The sort key of rank columns.
    int rankValue = 0;
    // The text the keyword column sorts by.
    QString sortText;
    // The text last given to setMyText.
    QString fullText;

    // The sort key of a rank column's text read whole (the texts the
    // constructor takes) and without its parenthesised part (those of
    // setMyText); other models of rank cells sort by the same keys.
    static int rankValueOfBareText(const QString& text);
    static int rankValueOfText(const QString& text);

private:
    static QString withoutParenthesisedPart(const QString& text);
    static bool saysNotFound(const QString& text);
    // Rank columns and a column 0 headed "dif" compare numbers.
    bool comparesNumbers(const QStandardItem& other) const;
};
