#include "tests/support/ThreadStacks.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace {

// Attaching and walking a few dozen threads takes seconds on a busy machine.
constexpr int kDebuggerWaitMs = 120000;

} // namespace

QString ThreadStacks::of(qint64 processId)
{
    const QString debugger = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (debugger.isEmpty())
        return QStringLiteral("no thread stacks: gdb is not installed");
    QProcess gdb;
    gdb.setProcessChannelMode(QProcess::MergedChannels);
    gdb.start(debugger, {QStringLiteral("-p"), QString::number(processId), QStringLiteral("-batch"),
                         QStringLiteral("-ex"), QStringLiteral("thread apply all bt")});
    if (!gdb.waitForFinished(kDebuggerWaitMs)) {
        gdb.kill();
        gdb.waitForFinished();
        return QStringLiteral("no thread stacks: gdb did not finish");
    }
    // The frames of each thread; the debugger's own notes are left out.
    QStringList stacks;
    const QStringList lines = QString::fromLocal8Bit(gdb.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("Thread ")) || line.startsWith(QLatin1Char('#')))
            stacks.append(line);
    }
    return stacks.isEmpty() ? QStringLiteral("no thread stacks: gdb could not attach to process %1").arg(processId)
                            : stacks.join(QLatin1Char('\n'));
}
