/*
 * Builds, edits and reads the comma-joined list of "address#key" entries kept in a proxy's engines
 * text, and finds which proxy's country a profile's engine variant is bound to. Values are split
 * with blank parts dropped, so ",a,,b" reads as two entries and is written back by appended or
 * withoutFirst as "a,b".
 */
#include "dialogs/proxies/ProxyAreaValue.h"

#include "core/model/ProxyItem.h"

#include <QStringList>

namespace {

const QChar entrySeparator = QLatin1Char(',');
const QChar keySeparator = QLatin1Char('#');

QStringList entriesOf(const QString& value)
{
    return value.split(entrySeparator, Qt::SkipEmptyParts);
}

} // namespace

QString ProxyAreaValue::entry(const QString& profileUrl, const QString& engineKey)
{
    return profileUrl + keySeparator + engineKey;
}

QString ProxyAreaValue::appended(const QString& value, const QString& entry)
{
    QStringList entries = entriesOf(value);
    entries.append(entry);
    return entries.join(entrySeparator);
}

QString ProxyAreaValue::withoutFirst(const QString& value, const QString& entry)
{
    QStringList entries = entriesOf(value);
    entries.removeOne(entry);
    return entries.join(entrySeparator);
}

bool ProxyAreaValue::binds(const QString& entry, const QString& profileUrl, const QString& engineKey)
{
    // The text between the first and second "#" is the key, so "u#k#x" binds profile "u" with key
    // "k"; an entry without "#" binds nothing.
    return entry.contains(keySeparator) && entry.section(keySeparator, 0, 0) == profileUrl &&
           entry.section(keySeparator, 1, 1) == engineKey;
}

QString ProxyAreaValue::areaOf(const QList<ProxyItem*>& proxies, const QString& profileUrl, const QString& engineKey)
{
    QString area;
    for (const ProxyItem* proxy : proxies) {
        for (const QString& entry : entriesOf(proxy->engines)) {
            // A later match overwrites an earlier one, so when two proxies bind the variant the
            // second proxy's country is returned.
            if (binds(entry, profileUrl, engineKey))
                area = proxy->country;
        }
    }
    return area;
}
