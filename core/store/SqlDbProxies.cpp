// Proxy records and the areas assigned to them (proxy.engines).
//
// Proxy user names and passwords are never written to the debug output:
// nothing here logs bound values or proxy fields other than the address.
#include "core/store/SqlDb.h"

#include "core/model/ProxyItem.h"
#include "core/store/StoreRead.h"

namespace {

// Column positions of "SELECT * FROM proxy".
enum ProxyColumn {
    // The order follows the table's column order, so a column added or moved in the table shifts
    // every later position that loadProxies reads.
    ColumnId,
    ColumnAddress,
    ColumnPort,
    ColumnCountry,
    ColumnStatus,
    ColumnType,
    ColumnMethod,
    ColumnUsername,
    ColumnPassword,
    ColumnEngines,
};

// An assigned-areas value as stored; NULL (rows older than the column) reads
// as no assignment.
QString assignedAreasText(const QVariant& value)
{
    // A NULL value converts to a null text, which becomes the empty text, so callers meet a single
    // form of no assignment.
    const QString text = value.toString();
    return text.isNull() ? QStringLiteral("") : text;
}

// Address and port together name a proxy: the same address on another port is a different proxy.
const QString kProxyOfAddress = QStringLiteral("SELECT 1 FROM proxy WHERE address=? AND port=? LIMIT 1");
// DISTINCT keeps one row per different value; when all of a country's proxies hold the same value,
// that is the only row.
const QString kSameAreaEngines = QStringLiteral("SELECT DISTINCT engines FROM proxy WHERE country=?");

// The last of the assigned-areas values of a country's proxies, "" when
// none; failed() of the read tells whether it is one.
QString lastAreasValue(StoreRead& read)
{
    // Starting from the empty text makes a country with no proxies give "" and not a null text.
    QString value = QStringLiteral("");
    while (read.next())
        value = assignedAreasText(read.value(0));
    return value;
}

} // namespace

QList<ProxyItem*> SqlDb::loadProxies()
{
    QList<ProxyItem*> proxies;
    // Ascending id gives the rows in the order they were inserted.
    StoreRead read = readRows(QStringLiteral("SELECT * FROM proxy ORDER BY id ASC"));
    while (read.next()) {
        auto* proxy = new ProxyItem(this);
        proxy->address = read.value(ColumnAddress).toString();
        proxy->port = read.value(ColumnPort).toInt();
        proxy->country = read.value(ColumnCountry).toString();
        proxy->status = read.value(ColumnStatus).toString();
        proxy->type = read.value(ColumnType).toString();
        proxy->method = read.value(ColumnMethod).toString();
        proxy->username = read.value(ColumnUsername).toString();
        proxy->password = read.value(ColumnPassword).toString();
        proxy->engines = read.value(ColumnEngines).toString();
        proxies.append(proxy);
    }
    // Some of the proxies are not the proxies: a check would go without
    // the others.
    return read.wholeOrNone(proxies);
}

// An address and port already stored return true without touching that proxy's other fields; a
// failed look-up returns false and writes nothing.
bool SqlDb::appendProxy(const QString& address, int port, const QString& country, const QString& type,
                        const QString& status, const QString& username, const QString& password, const QString& method)
{
    bool exists = false;
    if (!findsRow(kProxyOfAddress, {address, port}, &exists))
        return false;
    if (exists)
        return true;
    // A new proxy shares the assignments of the proxies of its country.
    QString engines;
    {
        // The block ends the read before the insert is prepared, and readServesChange records a
        // failed read as this change's write problem.
        StoreRead read = readRows(kSameAreaEngines, {country});
        engines = lastAreasValue(read);
        if (!readServesChange(read))
            return false;
    }

    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("INSERT INTO proxy(address, port, country, type, status, username, password, method, "
                                 "engines) VALUES(:address, :port, :country, :type, :status, :username, :password, "
                                 ":method, :engines)"));
    query.bindValue(QStringLiteral(":address"), address);
    query.bindValue(QStringLiteral(":port"), port);
    query.bindValue(QStringLiteral(":country"), country);
    query.bindValue(QStringLiteral(":type"), type);
    query.bindValue(QStringLiteral(":status"), status);
    query.bindValue(QStringLiteral(":username"), username);
    query.bindValue(QStringLiteral(":password"), password);
    query.bindValue(QStringLiteral(":method"), method);
    query.bindValue(QStringLiteral(":engines"), engines);
    return execOrWarn(query, "adding a proxy");
}

bool SqlDb::isProxyExist(const QString& address, int port)
{
    return readRows(kProxyOfAddress, {address, port}).next();
}

// A missing address and port deletes no row and still counts as done.
bool SqlDb::removeProxy(const QString& address, int port)
{
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("DELETE FROM proxy WHERE address=? AND port=?"));
    bindValues(query, {address, port});
    return execOrWarn(query, "removing a proxy");
}

bool SqlDb::updateProxyStatus(const QString& address, int port, const QString& status)
{
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("UPDATE proxy SET status=? WHERE address=? AND port=?"));
    bindValues(query, {status, address, port});
    return execOrWarn(query, "updating a proxy's status");
}

// Every proxy of the country gets the same value, and it replaces each one's whole list.
bool SqlDb::updateProxyAreaAssigned(const QString& value, const QString& country)
{
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("UPDATE proxy SET engines=? WHERE country=?"));
    bindValues(query, {value, country});
    return execOrWarn(query, "assigning proxy areas");
}

// The proxies changed are only those of the given country, exactly as in updateProxyAreaAssigned.
bool SqlDb::setProxyAreaForAll(const QString& value, const QString& country)
{
    return updateProxyAreaAssigned(value, country);
}

// Clears every proxy of every country, storing the empty text, which assignedAreasText reads the
// same as NULL.
bool SqlDb::clearAllAssignedArea()
{
    QSqlQuery query = newWriteQuery();
    return runStampedWrite([&query] { return query.exec(QStringLiteral("UPDATE proxy SET engines=''")); },
                           "clearing the proxy areas");
}

QString SqlDb::enginesForProxyCountry(const QString& country) const
{
    // Only the first row is read, while sameAreaEnginesValue keeps the last; with no ORDER BY, the
    // first is whichever row the database returns first.
    StoreRead read = readRows(QStringLiteral("SELECT engines FROM proxy WHERE country=?"), {country});
    return read.next() ? assignedAreasText(read.value(0)) : QStringLiteral("");
}

QString SqlDb::sameAreaEnginesValue(const QString& country)
{
    StoreRead read = readRows(kSameAreaEngines, {country});
    return lastAreasValue(read);
}

QStringList SqlDb::allAssignedAreaStringList() const
{
    // Also read on worker threads, through isProxyAssigned.
    QStringList values = readRowsOnThisThread(QStringLiteral("SELECT DISTINCT engines FROM proxy")).texts();
    // DISTINCT can yield a single NULL row for proxies without the column's value; it becomes ""
    // like the others.
    for (QString& value : values) {
        if (value.isNull())
            value = QStringLiteral("");
    }
    return values;
}

QString SqlDb::allAssignedAreaString() const
{
    return allAssignedAreaStringList().join(QString());
}

bool SqlDb::isProxyAssigned(const QString& url, const QString& engineKey) const
{
    qCDebug(lcStore) << "is proxy assigned:" << url << engineKey;
    const QStringList values = allAssignedAreaStringList();
    // Each value is a comma-joined list of "address#key" entries, and the first entry matching
    // both parts ends the search.
    for (const QString& value : values) {
        const QStringList entries = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& entry : entries) {
            qCDebug(lcStore) << "assigned area:" << entry;
            // Text after a second "#" is no part of the key.
            const QString entryUrl = entry.section(QLatin1Char('#'), 0, 0);
            // For an entry "p#k#z" this gives address "p" and key "k"; an entry without "#" has an
            // empty key and so matches only an empty engineKey.
            const QString entryKey = entry.section(QLatin1Char('#'), 1, 1);
            if (entryUrl == url && entryKey == engineKey)
                return true;
        }
    }
    return false;
}
