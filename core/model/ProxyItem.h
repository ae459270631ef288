#pragma once

#include <QObject>
#include <QString>

#include <atomic>

// One HTTP proxy as the proxy table keeps it. Fields are public: the store
// fills them and the checking service reads them on its worker threads.
class ProxyItem : public QObject
{
    Q_OBJECT

public:
    explicit ProxyItem(QObject* parent = nullptr);

    QString address = QStringLiteral("");
    int port = 0;
    QString type = QStringLiteral("");
    // The proxy's area; areas are assigned per country.
    QString country = QStringLiteral("");
    QString status = QStringLiteral("");
    QString username = QStringLiteral("");
    // Never write it to debug output.
    QString password = QStringLiteral("");
    QString method = QStringLiteral("");
    // Assigned areas: profile address + "#" + engine key entries joined by ",".
    QString engines;
    // Set by one worker when a request through this proxy failed and read by
    // the others while the run goes on, hence atomic. Never stored.
    std::atomic<bool> isFailed{false};
};
