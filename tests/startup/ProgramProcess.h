#pragma once

// The built program started as a child process in a temporary home, with
// its verbose log read from its standard error.

#include "tests/support/TemporaryHome.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <algorithm>

class Program
{
public:
    // proxyPort: when set, the program reaches the web through the loopback
    // fixture server, as a user's http_proxy would send it.
    explicit Program(const TemporaryHome& home, int quitAfterMs, quint16 proxyPort = 0)
    {
        QProcessEnvironment environment = home.programEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QUORVANE_QUIT_AFTER_MS"), QString::number(quitAfterMs));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvane.store.debug=false"));
        // The lines that time the start and tell how it ends.
        environment.insert(QStringLiteral("QUORVANE_VERBOSE"), QStringLiteral("1"));
        if (proxyPort != 0)
            environment.insert(QStringLiteral("http_proxy"), QStringLiteral("http://127.0.0.1:%1").arg(proxyPort));
        m_process.setProcessEnvironment(environment);
        // What the program says comes on stderr: waitForReadyRead() waits for it.
        m_process.setReadChannel(QProcess::StandardError);
    }

    // For whole-program journeys: the program keeps a map of its windows in
    // this file (QUORVANE_WIDGET_MAP).
    void mapWindowsInto(const QString& path) { setEnvironmentValue(QStringLiteral("QUORVANE_WIDGET_MAP"), path); }

    // A variable of the program's environment besides those of the home.
    void setEnvironmentValue(const QString& name, const QString& value)
    {
        QProcessEnvironment environment = m_process.processEnvironment();
        environment.insert(name, value);
        m_process.setProcessEnvironment(environment);
    }

    // The run of a user who asked for no log: the terminal gets only the
    // list of windows the quit timer writes.
    void withoutLog()
    {
        QProcessEnvironment environment = m_process.processEnvironment();
        environment.remove(QStringLiteral("QUORVANE_VERBOSE"));
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        m_process.setProcessEnvironment(environment);
    }

    // The program started by launcher (which runs the program it is given
    // after its own arguments), as setpriv starts it as another user.
    void runThrough(const QString& launcher, const QStringList& launcherArguments)
    {
        m_launcher = launcher;
        m_launcherArguments = launcherArguments;
    }

    void start(const QStringList& arguments = {})
    {
        if (m_launcher.isEmpty())
            m_process.start(QStringLiteral(QUORVANE_EXECUTABLE), arguments);
        else
            m_process.start(m_launcher,
                            m_launcherArguments + QStringList{QStringLiteral(QUORVANE_EXECUTABLE)} + arguments);
        QVERIFY2(m_process.waitForStarted(5000), qPrintable(m_process.errorString()));
    }

    bool finish(int timeoutMs = 60000) { return m_process.waitForFinished(timeoutMs); }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    QString errors()
    {
        m_errors += QString::fromLocal8Bit(m_process.readAllStandardError());
        return m_errors;
    }
    // Waits until the program has written the text on stderr.
    bool waitForLine(const QString& text, int timeoutMs = 60000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!errors().contains(text)) {
            if (deadline.hasExpired() || m_process.state() != QProcess::Running ||
                !m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
                return errors().contains(text);
        }
        return true;
    }
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
    QString m_errors;
    QString m_launcher;
    QStringList m_launcherArguments;
};
