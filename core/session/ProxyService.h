#pragma once

#include <QObject>
#include <QString>

class SqlDb;

// Changes of the stored proxies go through here: each is written to the
// store and then announced by changed(), which the windows showing proxies
// follow. Reads stay on the store. GUI thread, like the store.
class ProxyService : public QObject
{
    Q_OBJECT

public:
    // The store's own; made on first use.
    static ProxyService* of(SqlDb* store);
    explicit ProxyService(SqlDb* store);

    // The store keeps the first proxy of an address and port and skips later
    // ones (true then, with nothing changed).
    bool add(const QString& address, int port, const QString& country, const QString& type, const QString& status,
             const QString& username, const QString& password, const QString& method);
    bool remove(const QString& address, int port);
    bool setStatus(const QString& address, int port, const QString& status);
    // value: entries "profile address#engine key" joined by ",", set on every
    // proxy of the country.
    bool setAreaEntries(const QString& value, const QString& country);
    bool setAreaForAll(const QString& value, const QString& country);
    bool clearAllAreas();

signals:
    void changed();

private:
    // Announces a write the store took; answers whether it did.
    bool announced(bool written);

    SqlDb* m_store;
};
