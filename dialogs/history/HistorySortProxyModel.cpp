/*
 * Decides row order and visibility for a history table on top of whatever model holds the rows.
 * lessThan picks a comparison from the left value's type. It sends texts through lessThanText,
 * which tries stored times, then integers, and falls back to the locale-aware comparison that
 * other types also get. filterAcceptsRow looks for the pattern in the update-date and profile
 * columns and parses the time only when a date bound is set; both date setters re-run the filter.
 */
#include "dialogs/history/HistorySortProxyModel.h"

#include "dialogs/history/HistoryColumns.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

const QString kStoredTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// "yyyy-MM-dd hh:mm:ss" with every digit in place: such texts sort by time
// as plain texts do, without parsing a date for every comparison.
bool isStoredTime(const QString& text)
{
    // Each field is zero-padded at a fixed position, so character order equals time order only
    // when this exact width and layout hold.
    if (text.size() != 19)
        return false;
    for (int i = 0; i < 19; ++i) {
        const QChar c = text.at(i);
        const bool ok = (i == 4 || i == 7)     ? c == QLatin1Char('-')
                        : i == 10              ? c == QLatin1Char(' ')
                        : (i == 13 || i == 16) ? c == QLatin1Char(':')
                                               : (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (!ok)
            return false;
    }
    return true;
}

// toLongLong reports failure for empty text, fractions and values beyond 64 bits, so such texts
// fall through to the locale comparison.
bool readsAsInteger(const QString& text, qlonglong* value)
{
    bool ok = false;
    *value = text.toLongLong(&ok);
    return ok;
}

} // namespace

HistorySortProxyModel::HistorySortProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {}

void HistorySortProxyModel::setFilterMinimumDate(const QDate& date)
{
    minDate = date;
    // invalidateFilter makes filterAcceptsRow run again for every source row.
    invalidateFilter();
}

void HistorySortProxyModel::setFilterMaximumDate(const QDate& date)
{
    maxDate = date;
    invalidateFilter();
}

bool HistorySortProxyModel::dateInRange(const QDate& date) const
{
    // A row dated exactly on a bound is dropped, since both tests are strict.
    return (!minDate.isValid() || date > minDate) && (!maxDate.isValid() || date < maxDate);
}

bool HistorySortProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex time = sourceModel()->index(sourceRow, HistoryColumns::UpdateDate, sourceParent);
    const QModelIndex profile = sourceModel()->index(sourceRow, HistoryColumns::Profile, sourceParent);
    // An empty pattern is found in any text, so with no pattern set every row passes this test.
    const QRegularExpression pattern = filterRegularExpression();
    const bool matches = sourceModel()->data(time).toString().contains(pattern) ||
                         sourceModel()->data(profile).toString().contains(pattern);
    if (!matches)
        return false;
    // Without bounds no date needs reading.
    if (!minDate.isValid() && !maxDate.isValid())
        return true;
    return dateInRange(QDateTime::fromString(sourceModel()->data(time).toString(), kStoredTimeFormat).date());
}

bool HistorySortProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QVariant leftValue = sourceModel()->data(left);
    const QVariant rightValue = sourceModel()->data(right);
    // Only the left value's type chooses the branch; the right value is converted to that type
    // whatever it holds.
    switch (leftValue.metaType().id()) {
    case QMetaType::QDateTime:
        return leftValue.toDateTime() < rightValue.toDateTime();
    case QMetaType::LongLong:
        return leftValue.toLongLong() < rightValue.toLongLong();
    case QMetaType::QString:
        return lessThanText(left.column(), leftValue.toString(), rightValue.toString());
    default:
        return lessThanLocaleAware(left.column(), leftValue.toString(), rightValue.toString());
    }
}

bool HistorySortProxyModel::lessThanText(int column, const QString& left, const QString& right)
{
    // The data file hands times and, now and then, numbers over as text;
    // they sort by what they stand for, so that 9 comes before 10.
    if (isStoredTime(left) && isStoredTime(right))
        return left < right;
    qlonglong leftNumber = 0;
    qlonglong rightNumber = 0;
    // Example: "9" and "10" give 9 < 10 here, where plain text order would put "10" first.
    if (readsAsInteger(left, &leftNumber) && readsAsInteger(right, &rightNumber))
        return leftNumber < rightNumber;
    return lessThanLocaleAware(column, left, right);
}

bool HistorySortProxyModel::lessThanLocaleAware(int column, QString left, QString right)
{
    // The capture takes the run of word characters and dots around the first @, so the rest of the
    // address is ignored; a text with no match is compared whole.
    if (column == HistoryColumns::Profile) {
        // An address that holds an e-mail address sorts by the e-mail address.
        static const QRegularExpression emailAddress(QStringLiteral("([\\w\\.]*@[\\w\\.]*)"),
                                                     QRegularExpression::UseUnicodePropertiesOption);
        for (QString* text : {&left, &right}) {
            const QRegularExpressionMatch match = emailAddress.match(*text);
            if (match.hasMatch())
                *text = match.captured(1);
        }
    }
    // The comparison follows the system locale, so the order of letters may differ between
    // machines.
    return QString::localeAwareCompare(left, right) < 0;
}
