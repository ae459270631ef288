/*
 * Computes each cell's sort keys when it gets its text and compares cells by them: rank columns by
 * an integer key, and the keyword column by locale-aware text.
 */
#include "dialogs/summary/SummaryTableItem.h"

#include <QRegularExpression>
#include <QStandardItemModel>

SummaryTableItem::SummaryTableItem(const QString& text) : QStandardItem(text), sortText(text)
{
    rankValue = rankValueOfBareText(text);
}

SummaryTableItem::SummaryTableItem(int value) : QStandardItem(QString::number(value)), rankValue(value) {}

void SummaryTableItem::setMyText(const QString& text)
{
    fullText = text;
    // Only texts with "(" are cut: "12 (+3)" sorts as "12" and ranks 12.
    sortText = text.contains(QLatin1Char('(')) ? withoutParenthesisedPart(text) : text;
    rankValue = rankValueOfBareText(sortText);
    setText(fullText);
}

bool SummaryTableItem::operator<(const QStandardItem& other) const
{
    const auto* item = dynamic_cast<const SummaryTableItem*>(&other);
    if (comparesNumbers(other))
        return rankValue < (item ? item->rankValue : rankValueOfText(other.text()));
    const QString otherText = item ? item->sortText : withoutParenthesisedPart(other.text());
    return QString::localeAwareCompare(sortText, otherText) < 0;
}

bool SummaryTableItem::comparesNumbers(const QStandardItem& other) const
{
    if (other.column() > 0)
        return true;
    const QStandardItemModel* owner = other.model();
    const QStandardItem* header = owner ? owner->horizontalHeaderItem(0) : nullptr;
    return header && header->text() == QLatin1String("dif");
}

int SummaryTableItem::rankValueOfText(const QString& text)
{
    return rankValueOfBareText(withoutParenthesisedPart(text));
}

int SummaryTableItem::rankValueOfBareText(const QString& text)
{
    if (text == QLatin1String("-"))
        return notCheckedValue;
    // toInt gives 0 for any text that is not a number, so empty cells and "Update Failed" rank 0,
    // before rank 1.
    return saysNotFound(text) ? notFoundValue : text.toInt();
}

QString SummaryTableItem::withoutParenthesisedPart(const QString& text)
{
    // Greedy: from the first "(" to the last ")".
    static const QRegularExpression parenthesised(QStringLiteral("\\(.*\\)"));
    // "a (b) c (d)" loses "(b) c (d)" and becomes "a".
    return QString(text).remove(parenthesised).trimmed();
}

bool SummaryTableItem::saysNotFound(const QString& text)
{
    return text.contains(tr("Not"));
}
