#include "core/store/NewestResultPrefetch.h"

#include "core/store/NewestResultReader.h"
#include "core/store/SharedTexts.h"
#include "core/store/SqlDb.h"
#include "core/store/SqliteHandle.h"
#include "core/store/ThreadReadConnection.h"

#include <QThread>

#include <sqlite3.h>

namespace {

// Rows handed over at a time: waking the GUI thread for every keyword would
// cost more than the keyword.
constexpr qsizetype kPublishEvery = 32;

} // namespace

NewestResultPrefetch::NewestResultPrefetch(const QString& dataFilePath, QList<KeywordKeys> keywords)
    : m_keywords(std::move(keywords)), m_rows(size_t(m_keywords.size())), m_read(size_t(m_keywords.size()), 0)
{
    m_thread.reset(QThread::create([this, dataFilePath] { readAll(dataFilePath); }));
    m_thread->start();
}

NewestResultPrefetch::~NewestResultPrefetch()
{
    m_stop = true;
    m_thread->wait();
}

void NewestResultPrefetch::readAll(const QString& dataFilePath)
{
    qsizetype done = 0;
    {
        sqlite3* connection = SqliteHandle::of(ThreadReadConnection::forCurrentThread(dataFilePath));
        // One snapshot for all rows; a read transaction also spares every
        // probe taking and dropping its own.
        if (connection && sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) {
            NewestResultReader reader(connection);
            SharedTexts texts;
            bool ok = true;
            for (; ok && done < m_keywords.size() && !m_stop; ++done) {
                const KeywordKeys& keyword = m_keywords.at(done);
                if (SqlDb::keysHaveNewestRowProbes(keyword.keys)) {
                    ok = reader.read(keyword.url, keyword.keyword, keyword.keys, texts, &m_rows[size_t(done)]);
                    m_read[size_t(done)] = ok;
                }
                if ((done + 1) % kPublishEvery == 0)
                    publish(done + 1, false);
            }
            // The statement goes before its connection, which closes when
            // the thread ends.
            reader.finalize();
            sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
        }
    }
    publish(done, true);
}

void NewestResultPrefetch::publish(qsizetype done, bool finished)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_done = done;
        m_finished = finished;
    }
    m_published.notify_all();
}

NewestResultPrefetch::Outcome NewestResultPrefetch::take(qsizetype index, QDeadlineTimer deadline,
                                                         NewestResultRows* rows)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto isThere = [&] { return m_done > index || m_finished; };
    if (deadline.isForever())
        m_published.wait(lock, isThere);
    else if (!m_published.wait_for(lock, std::chrono::milliseconds(deadline.remainingTime()), isThere))
        return Outcome::NotYet;
    if (index >= m_done || !m_read[size_t(index)])
        return Outcome::NotRead;
    *rows = std::move(m_rows[size_t(index)]);
    m_read[size_t(index)] = 0;
    return Outcome::Taken;
}
