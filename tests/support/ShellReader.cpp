/*
 * Drives the sqlite3 shell as a child process: hold starts it and opens a read transaction, letGo
 * commits it, and kill ends it with SIGKILL. Every step writes its statements followed by a SELECT
 * of a marker text, and it counts as done only when that marker comes back in the shell's output.
 */
#include "tests/support/ShellReader.h"

#include <QDeadlineTimer>

#include <csignal>

namespace {

constexpr int kAnswerWaitMs = 60000;

} // namespace

ShellReader::~ShellReader()
{
    kill();
}

bool ShellReader::hold(const QString& file, const QString& table)
{
    kill();
    m_shell = std::make_unique<QProcess>();
    // The .timeout makes the shell wait up to 5000 ms on a locked file rather than fail at once.
    m_shell->start(QStringLiteral("sqlite3"), {QStringLiteral("-cmd"), QStringLiteral(".timeout 5000"), file});
    if (!m_shell->waitForStarted())
        return false;
    return runUntilAnswered("BEGIN;\nSELECT 'held', count(*) FROM " + table.toUtf8() + ";\n", "held");
}

bool ShellReader::letGo()
{
    return isRunning() && runUntilAnswered("COMMIT;\nSELECT 'let go';\n", "let go");
}

void ShellReader::kill()
{
    if (!m_shell)
        return;
    if (m_shell->state() != QProcess::NotRunning) {
        ::kill(pid_t(m_shell->processId()), SIGKILL);
        m_shell->waitForFinished(20000);
    }
    m_shell.reset();
}

bool ShellReader::isRunning() const
{
    return m_shell && m_shell->state() == QProcess::Running;
}

bool ShellReader::runUntilAnswered(const QByteArray& statements, const QByteArray& marker)
{
    // Drops earlier output, so a marker left from an earlier step cannot end this wait.
    m_shell->readAllStandardOutput();
    m_shell->write(statements);
    const QDeadlineTimer deadline(kAnswerWaitMs);
    QByteArray said;
    while (!said.contains(marker)) {
        // Each wait is given what remains of the 60 s deadline, and at least 1 ms.
        if (deadline.hasExpired() || !m_shell->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
        said += m_shell->readAllStandardOutput();
    }
    return true;
}
