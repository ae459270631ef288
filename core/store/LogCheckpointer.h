#pragma once

#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

// Copies the write-ahead log of the data file into the file itself on a
// thread and connection of its own, so that storing a result never waits
// for that copy or for the disk syncs that come with it.
//
// A check run commits every result at once, each commit appending a few
// pages to the log. Left to the storing connection, every few thousand
// results one of them would copy the log into the data file and sync the
// disk before it returns. Here that work runs beside the writes (a passive
// checkpoint neither waits for nor blocks a writer), and the storing
// connection's own checkpoint, which keeps the log's size bounded, finds
// little left to copy.
class LogCheckpointer final : public QThread
{
public:
    explicit LogCheckpointer(const QString& dataFilePath, QObject* parent = nullptr);
    // Stops the thread and closes its connection.
    ~LogCheckpointer() override;

    LogCheckpointer(const LogCheckpointer&) = delete;
    LogCheckpointer& operator=(const LogCheckpointer&) = delete;

    // Asks for a checkpoint; returns at once. Requests that come while one
    // runs are served by a single further checkpoint.
    void request();
    // Ends the thread after the checkpoint under way; its connection is
    // closed when this returns.
    void stop();
    // Returns once no checkpoint of this thread runs, so that one of the
    // caller's own (which would fail while another runs) can start.
    void waitUntilIdle();

protected:
    void run() override;

private:
    // Waits for a request and marks the thread busy; false when the thread
    // is to end.
    bool waitForRequest();
    void markIdle();

    const QString m_dataFilePath;
    QMutex m_mutex;
    QWaitCondition m_wake;
    QWaitCondition m_idle;
    bool m_requested = false;
    bool m_running = false;
    bool m_stopping = false;
};
