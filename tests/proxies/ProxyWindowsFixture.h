#pragma once

// Shared set-up of the proxy window tests: a data file in a temporary home,
// profiles in memory and in the data file, the proxy table read back, and a
// driver for windows that the code under test runs modally.

#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "tests/support/TemporaryHome.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QLoggingCategory>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>

namespace proxies {

// Every message of the program, its debug output included, while it lives;
// the messages still reach the handler before it (the test's own).
class LogRecorder
{
public:
    LogRecorder()
    {
        QMutexLocker lock(&mutex());
        state().messages.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=true"));
        state().previous = qInstallMessageHandler(record);
    }
    ~LogRecorder()
    {
        qInstallMessageHandler(state().previous);
        QLoggingCategory::setFilterRules(QString());
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    // The messages that contain text.
    QStringList containing(const QString& text) const
    {
        QMutexLocker lock(&mutex());
        return state().messages.filter(text);
    }

private:
    struct State
    {
        QStringList messages;
        QtMessageHandler previous = nullptr;
    };
    static QMutex& mutex()
    {
        static QMutex lock;
        return lock;
    }
    static State& state()
    {
        static State recorded;
        return recorded;
    }
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        {
            QMutexLocker lock(&mutex());
            state().messages.append(message);
        }
        if (state().previous && type != QtDebugMsg)
            state().previous(type, context, message);
    }
};

// A temporary home with the options loaded and the data file open in it.
class StoreHome
{
public:
    bool open()
    {
        m_home = std::make_unique<TemporaryHome>();
        if (!m_home->isValid())
            return false;
        ProgramOptions::instance()->load();
        return SqlDb::instance()->isOpen();
    }
    void close()
    {
        SqlDb::resetInstance();
        ProgramOptions::destroyInstance();
        m_home.reset();
    }

private:
    std::unique_ptr<TemporaryHome> m_home;
};

inline bool runSql(const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query(SqlDb::instance()->database());
    if (!query.prepare(sql))
        return false;
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec();
}

// The proxy table, one row a text: address|port|country|type|status|user|password|method|engines.
inline QStringList storedProxies()
{
    QStringList rows;
    QSqlQuery query(SqlDb::instance()->database());
    if (!query.exec(QStringLiteral("SELECT address, port, country, type, status, username, password, method, engines "
                                   "FROM proxy ORDER BY id")))
        return {QStringLiteral("query failed")};
    while (query.next()) {
        QStringList fields;
        for (int column = 0; column < 9; ++column)
            fields << query.value(column).toString();
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

// The engines value of every stored proxy, in id order.
inline QStringList storedAreaValues()
{
    QStringList values;
    QSqlQuery query(SqlDb::instance()->database());
    query.exec(QStringLiteral("SELECT engines FROM proxy ORDER BY id"));
    while (query.next())
        values << query.value(0).toString();
    return values;
}

inline bool storeProxy(const QString& address, int port, const QString& country, const QString& method,
                       const QString& engines = QString())
{
    return runSql(QStringLiteral("INSERT INTO proxy(address, port, country, type, status, username, password, method, "
                                 "engines) VALUES(?, ?, ?, 'HTTP', 'Not Check', '', '', ?, ?)"),
                  {address, port, country, method, engines});
}

// The stored profiles, loaded with their keywords and newest results as the
// main window's session holds them.
class LoadedProfiles
{
public:
    ProfileSession* load()
    {
        m_session = std::make_unique<ProfileSession>(SqlDb::instance());
        m_session->loadProfiles();
        while (!m_session->resultsLoaded())
            m_session->loadResultsSlice(1000);
        return m_session.get();
    }
    ProfileSession* session() const { return m_session.get(); }
    // Before the store closes.
    void reset() { m_session.reset(); }

private:
    std::unique_ptr<ProfileSession> m_session;
};

// Runs act on the next modal window whose class is className as soon as it
// shows. The code under test runs that window with exec(), so the test can
// only reach it from the event loop: a timer looks for it. A window that does
// not show within five seconds is left to the test's own checks.
inline void whenModal(const char* className, std::function<void(QDialog*)> act)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, ticks, name = QByteArray(className), act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && name == dialog->metaObject()->className()) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
            return;
        }
        if (++*ticks > 1000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

struct NewProxy
{
    QString address;
    int port = 80;
    QString country;
    QString username;
    QString password;
};

// Fills the add-proxy window as a user types and presses Add.
inline void fillAndAdd(QDialog* dialog, const NewProxy& proxy)
{
    dialog->findChild<QLineEdit*>(QStringLiteral("lineEditAddress"))->setText(proxy.address);
    dialog->findChild<QSpinBox*>(QStringLiteral("spinBoxPort"))->setValue(proxy.port);
    if (!proxy.country.isEmpty())
        dialog->findChild<QComboBox*>(QStringLiteral("comboBoxCountry"))->setCurrentText(proxy.country);
    dialog->findChild<QLineEdit*>(QStringLiteral("lineEditUsername"))->setText(proxy.username);
    dialog->findChild<QLineEdit*>(QStringLiteral("lineEditPassword"))->setText(proxy.password);
    dialog->findChild<QPushButton*>(QStringLiteral("pushButtonAdd"))->click();
}

} // namespace proxies
