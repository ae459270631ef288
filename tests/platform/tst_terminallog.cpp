#include "platform/TerminalLog.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcTerminalTest, "quorvane.terminaltest")

// Standard error led into a pipe for the life of the object; the pipe is
// read only when asked, as a terminal paused with Ctrl-S is.
class CapturedTerminal
{
public:
    CapturedTerminal()
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        m_readEnd = ends[0];
        // A small pipe fills after a few dozen lines.
        (void)::fcntl(m_readEnd, F_SETPIPE_SZ, 4096);
        m_savedTerminal = ::dup(STDERR_FILENO);
        ::dup2(ends[1], STDERR_FILENO);
        ::close(ends[1]);
    }

    ~CapturedTerminal()
    {
        giveBack();
        if (m_reader.joinable())
            m_reader.join();
        if (m_readEnd >= 0)
            ::close(m_readEnd);
    }

    bool isValid() const { return m_readEnd >= 0 && m_savedTerminal >= 0; }

    // The terminal takes output again, to the end.
    void startReading()
    {
        m_reader = std::thread([this] {
            char buffer[8192];
            for (;;) {
                const ssize_t got = ::read(m_readEnd, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                m_taken.append(buffer, qsizetype(got));
            }
        });
    }

    // Standard error is the test's own again; what the pipe held is read.
    QList<QByteArray> takenLines()
    {
        giveBack();
        if (m_reader.joinable())
            m_reader.join();
        QList<QByteArray> lines = m_taken.split('\n');
        if (!lines.isEmpty() && lines.constLast().isEmpty())
            lines.removeLast();
        return lines;
    }

private:
    void giveBack()
    {
        if (m_savedTerminal < 0)
            return;
        // The pipe's last writer goes: the reader sees its end.
        ::dup2(m_savedTerminal, STDERR_FILENO);
        ::close(m_savedTerminal);
        m_savedTerminal = -1;
    }

    int m_readEnd = -1;
    int m_savedTerminal = -1;
    std::thread m_reader;
    QByteArray m_taken;
};

} // namespace

class TestTerminalLog : public QObject
{
    Q_OBJECT

private slots:
    void linesKeepTheirOrderAndForm();
    void noThreadWaitsForATerminalThatTakesNothing();
};

// The program's own lines and the log's come out in the order they were
// written, each whole, in Qt's own form for the log.
void TestTerminalLog::linesKeepTheirOrderAndForm()
{
    CapturedTerminal terminal;
    QVERIFY(terminal.isValid());
    terminal.startReading();
    {
        const TerminalLog log;
        qCWarning(lcTerminalTest, "the first line");
        TerminalLog::writeLine("quorvane: a line of the program's own");
        qCWarning(lcTerminalTest).noquote() << QStringLiteral("a line with ü and 漢字");
    }
    const QList<QByteArray> expected{
        qFormatLogMessage(QtWarningMsg, QMessageLogContext(nullptr, 0, nullptr, "quorvane.terminaltest"),
                          QStringLiteral("the first line"))
            .toLocal8Bit(),
        "quorvane: a line of the program's own",
        qFormatLogMessage(QtWarningMsg, QMessageLogContext(nullptr, 0, nullptr, "quorvane.terminaltest"),
                          QStringLiteral("a line with ü and 漢字"))
            .toLocal8Bit(),
    };
    QCOMPARE(terminal.takenLines(), expected);
}

// A terminal that takes no output holds up no thread that logs: lines wait
// up to the backlog, the rest are dropped and counted, and what waited is
// written in order once the terminal takes output again.
void TestTerminalLog::noThreadWaitsForATerminalThatTakesNothing()
{
    constexpr int lineCount = 20000;
    CapturedTerminal terminal;
    QVERIFY(terminal.isValid());
    auto log = std::make_unique<TerminalLog>();
    std::atomic<bool> allWritten{false};
    std::thread checks([&] {
        const QByteArray padding(80, 'x');
        for (int i = 0; i < lineCount; ++i)
            qCWarning(lcTerminalTest, "line %05d %s", i, padding.constData());
        allWritten = true;
    });
    const bool wentOn = QTest::qWaitFor([&] { return allWritten.load(); }, 60000);
    // Whatever happened, the terminal takes output again, so that the
    // thread ends.
    terminal.startReading();
    checks.join();
    log.reset();
    QVERIFY2(wentOn, "a thread that logs waited for the terminal");

    const QRegularExpression numbered(QStringLiteral(" line (\\d{5}) x+$"));
    const QRegularExpression dropped(QStringLiteral("^quorvane: (\\d+) log line\\(s\\) were dropped"));
    int shown = 0;
    int droppedCount = 0;
    int last = -1;
    for (const QByteArray& line : terminal.takenLines()) {
        const QString text = QString::fromLocal8Bit(line);
        if (const QRegularExpressionMatch match = dropped.match(text); match.hasMatch()) {
            droppedCount += match.captured(1).toInt();
            continue;
        }
        const QRegularExpressionMatch match = numbered.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        const int number = match.captured(1).toInt();
        QVERIFY2(number > last, qPrintable(QStringLiteral("line %1 after line %2").arg(number).arg(last)));
        last = number;
        ++shown;
    }
    QVERIFY(droppedCount > 0);
    QCOMPARE(shown + droppedCount, lineCount);
    QVERIFY(shown * 80 >= TerminalLog::backlogBytes / 2);
}

QTEST_GUILESS_MAIN(TestTerminalLog)
#include "tst_terminallog.moc"
