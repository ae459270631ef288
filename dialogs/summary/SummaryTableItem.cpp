#include "dialogs/summary/SummaryTableItem.h"

#include <QRegularExpression>
#include <QStandardItemModel>

namespace {

// Every "not found" cell sorts after every rank, and all of them as equals,
// so that the order stays a strict weak one for Qt's sort.
constexpr int kNotFoundKey = 1000;

} // namespace

SummaryTableItem::SummaryTableItem(const QString& text) : QStandardItem(text), sortText(text)
{
    rankValue = keyOf(text);
}

void SummaryTableItem::setMyText(const QString& text)
{
    fullText = text;
    sortText = withoutParenthesised(text);
    rankValue = keyOf(sortText);
    setText(fullText);
}

bool SummaryTableItem::operator<(const QStandardItem& other) const
{
    const QString otherText = withoutParenthesised(other.text());
    if (!sortsByNumber(other))
        return QString::localeAwareCompare(sortText, otherText) < 0;
    return rankValue < keyOf(otherText);
}

int SummaryTableItem::keyOf(const QString& text)
{
    if (text.contains(tr("Not")))
        return kNotFoundKey;
    return text.toInt();
}

QString SummaryTableItem::withoutParenthesised(const QString& text)
{
    if (!text.contains(QLatin1Char('(')))
        return text;
    static const QRegularExpression parenthesised(QStringLiteral("\\(.*\\)"),
                                                  QRegularExpression::DotMatchesEverythingOption);
    return QString(text).remove(parenthesised).trimmed();
}

bool SummaryTableItem::sortsByNumber(const QStandardItem& other) const
{
    if (other.column() > 0)
        return true;
    const QStandardItemModel* owner = other.model();
    const QStandardItem* header = owner ? owner->horizontalHeaderItem(0) : nullptr;
    return header && header->text() == QLatin1String("dif");
}
