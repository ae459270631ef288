// Proxy records and the areas assigned to them (proxy.engines).
//
// Proxy user names and passwords are never written to the debug output:
// nothing here logs bound values or proxy fields other than the address.
#include "core/store/SqlDb.h"

#include "core/model/ProxyItem.h"

#include <QSqlError>

namespace {

// Column positions of "SELECT * FROM proxy".
enum ProxyColumn {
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
    const QString text = value.toString();
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

QList<ProxyItem*> SqlDb::loadProxies()
{
    QList<ProxyItem*> proxies;
    QSqlQuery query = newQuery();
    if (!query.exec(QStringLiteral("SELECT * FROM proxy ORDER BY id ASC")))
        return proxies;
    while (query.next()) {
        auto* proxy = new ProxyItem(this);
        proxy->address = query.value(ColumnAddress).toString();
        proxy->port = query.value(ColumnPort).toInt();
        proxy->country = query.value(ColumnCountry).toString();
        proxy->status = query.value(ColumnStatus).toString();
        proxy->type = query.value(ColumnType).toString();
        proxy->method = query.value(ColumnMethod).toString();
        proxy->username = query.value(ColumnUsername).toString();
        proxy->password = query.value(ColumnPassword).toString();
        proxy->engines = query.value(ColumnEngines).toString();
        proxies.append(proxy);
    }
    return proxies;
}

bool SqlDb::appendProxy(const QString& address, int port, const QString& country, const QString& type,
                        const QString& status, const QString& username, const QString& password, const QString& method)
{
    if (isProxyExist(address, port))
        return true;
    // A new proxy shares the assignments of the proxies of its country.
    const QString engines = sameAreaEnginesValue(country);

    QSqlQuery query = newQuery();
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
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT address, port FROM proxy WHERE address=? AND port=?"));
    bindValues(query, {address, port});
    return query.exec() && query.next();
}

bool SqlDb::removeProxy(const QString& address, int port)
{
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("DELETE FROM proxy WHERE address=? AND port=?"));
    bindValues(query, {address, port});
    return execOrWarn(query, "removing a proxy");
}

bool SqlDb::updateProxyStatus(const QString& address, int port, const QString& status)
{
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("UPDATE proxy SET status=? WHERE address=? AND port=?"));
    bindValues(query, {status, address, port});
    return execOrWarn(query, "updating a proxy's status");
}

bool SqlDb::updateProxyAreaAssigned(const QString& value, const QString& country)
{
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("UPDATE proxy SET engines=? WHERE country=?"));
    bindValues(query, {value, country});
    return execOrWarn(query, "assigning proxy areas");
}

bool SqlDb::setProxyAreaForAll(const QString& value, const QString& country)
{
    return updateProxyAreaAssigned(value, country);
}

bool SqlDb::clearAllAssignedArea()
{
    QSqlQuery query = newQuery();
    return runStampedWrite([&query] { return query.exec(QStringLiteral("UPDATE proxy SET engines=''")); },
                           "clearing the proxy areas");
}

QString SqlDb::enginesForProxyCountry(const QString& country) const
{
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT engines FROM proxy WHERE country=?"));
    query.addBindValue(country);
    if (!query.exec() || !query.next())
        return QStringLiteral("");
    return assignedAreasText(query.value(0));
}

QString SqlDb::sameAreaEnginesValue(const QString& country)
{
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT DISTINCT engines FROM proxy WHERE country=?"));
    bindValues(query, {country});
    QString value = QStringLiteral("");
    if (query.exec()) {
        while (query.next())
            value = assignedAreasText(query.value(0));
    }
    return value;
}

QStringList SqlDb::allAssignedAreaStringList() const
{
    // Also read on worker threads, through isProxyAssigned.
    QStringList values;
    const QSqlDatabase connection = readConnectionForCurrentThread();
    {
        QSqlQuery query(connection);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT DISTINCT engines FROM proxy"))) {
            if (!isOnStoreThread())
                qCWarning(lcStore) << "assigned areas read failed" << query.lastError().text();
            return values;
        }
        while (query.next())
            values.append(assignedAreasText(query.value(0)));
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
    for (const QString& value : values) {
        const QStringList entries = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& entry : entries) {
            qCDebug(lcStore) << "assigned area:" << entry;
            // Text after a second "#" is no part of the key.
            const QString entryUrl = entry.section(QLatin1Char('#'), 0, 0);
            const QString entryKey = entry.section(QLatin1Char('#'), 1, 1);
            if (entryUrl == url && entryKey == engineKey)
                return true;
        }
    }
    return false;
}
