#include "platform/TerminalLog.h"

#include <QString>
#include <QtGlobal>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include <unistd.h>

namespace {

// Writes all of data to standard error; false once the terminal is gone.
bool writeToTerminal(const QByteArray& data)
{
    const char* next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        next += written;
        left -= written;
    }
    return true;
}

QByteArray droppedNotice(qint64 dropped)
{
    return "quorvane: " + QByteArray::number(dropped) +
           " log line(s) were dropped: the terminal took no output for a while\n";
}

} // namespace

// Shared by the program's threads and the writer, which may outlive the
// TerminalLog when the terminal still takes nothing at the end.
class TerminalLog::Queue
{
public:
    void add(QByteArray line)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_queuedBytes + line.size() > backlogBytes) {
                ++m_dropped;
                return;
            }
            queueDroppedNotice();
            queueLocked(std::move(line));
        }
        m_changed.notify_all();
    }

    // The writer's loop, on its own thread.
    void writeUntilStopped()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return !m_lines.empty() || m_stopping; });
            if (m_lines.empty())
                break;
            std::deque<QByteArray> lines;
            lines.swap(m_lines);
            lock.unlock();
            // A terminal that is gone takes nothing more; the lines are
            // still taken off the queue, so nobody waits for them.
            for (const QByteArray& line : lines) {
                if (m_terminalOpen)
                    m_terminalOpen = writeToTerminal(line);
            }
            lock.lock();
            for (const QByteArray& line : lines)
                m_queuedBytes -= line.size();
            m_changed.notify_all();
        }
        m_writerDone = true;
        m_changed.notify_all();
    }

    // Asks the writer to end once the queue is written; whether it did
    // within the wait.
    bool stop(int waitMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        queueDroppedNotice();
        m_stopping = true;
        m_changed.notify_all();
        return m_changed.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return m_writerDone; });
    }

    // Waits until every line queued so far is written (for fatal messages).
    void drain(int waitMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return m_queuedBytes == 0; });
    }

private:
    // Both with m_mutex held.
    void queueLocked(QByteArray line)
    {
        m_queuedBytes += line.size();
        m_lines.push_back(std::move(line));
    }
    void queueDroppedNotice()
    {
        if (m_dropped > 0)
            queueLocked(droppedNotice(std::exchange(m_dropped, 0)));
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_lines;
    qsizetype m_queuedBytes = 0;
    qint64 m_dropped = 0;
    bool m_stopping = false;
    bool m_writerDone = false;
    bool m_terminalOpen = true; // the writer's own
};

namespace {

std::shared_ptr<TerminalLog::Queue> s_queue;
std::mutex s_queueLock;

std::shared_ptr<TerminalLog::Queue> currentQueue()
{
    std::lock_guard<std::mutex> lock(s_queueLock);
    return s_queue;
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit() + '\n';
    const std::shared_ptr<TerminalLog::Queue> queue = currentQueue();
    if (!queue) {
        writeToTerminal(line);
        return;
    }
    if (type == QtFatalMsg) {
        // The program ends right after this line: what came before it goes
        // first, and this one is written here, not left to the writer.
        queue->drain(TerminalLog::finishWaitMs);
        writeToTerminal(line);
        return;
    }
    queue->add(std::move(line));
}

// Takes the queue out of use and lets its writer finish; the caller puts
// the message handler back first.
void finishCurrentQueue()
{
    std::shared_ptr<TerminalLog::Queue> queue;
    {
        std::lock_guard<std::mutex> lock(s_queueLock);
        queue = std::exchange(s_queue, nullptr);
    }
    // A writer still held up by the terminal keeps its queue alive and is
    // ended with the process.
    if (queue)
        queue->stop(TerminalLog::finishWaitMs);
}

// An end through exit() (a data file that cannot be opened) leaves main()
// without destroying its TerminalLog: what is queued is written here.
void finishAtExit()
{
    if (!currentQueue())
        return;
    qInstallMessageHandler(nullptr);
    finishCurrentQueue();
}

} // namespace

TerminalLog::TerminalLog()
{
    auto queue = std::make_shared<Queue>();
    std::thread([queue] { queue->writeUntilStopped(); }).detach();
    {
        std::lock_guard<std::mutex> lock(s_queueLock);
        s_queue = std::move(queue);
    }
    m_previousHandler = qInstallMessageHandler(handleMessage);
    static const bool finishesAtExit = std::atexit(finishAtExit) == 0;
    Q_UNUSED(finishesAtExit);
}

TerminalLog::~TerminalLog()
{
    qInstallMessageHandler(m_previousHandler);
    finishCurrentQueue();
}

void TerminalLog::writeLine(const QByteArray& line)
{
    QByteArray whole = line + '\n';
    if (const std::shared_ptr<Queue> queue = currentQueue())
        queue->add(std::move(whole));
    else
        writeToTerminal(whole);
}
