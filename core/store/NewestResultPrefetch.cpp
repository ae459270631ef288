#include "core/store/NewestResultPrefetch.h"

#include "core/store/ListRowReader.h"
#include "core/store/NativeStatement.h"
#include "core/store/NewestResultReader.h"
#include "core/store/SharedTexts.h"
#include "core/store/SqlDb.h"
#include "core/store/SqliteHandle.h"
#include "core/store/ThreadReadConnection.h"

#include <QHash>
#include <QThread>

#include <sqlite3.h>

namespace {

// Rows handed over at a time: waking the GUI thread for every keyword would
// cost more than the keyword.
constexpr qsizetype kPublishEvery = 32;

} // namespace

NewestResultPrefetch::NewestResultPrefetch(const QString& dataFilePath, QList<KeywordKeys> keywords)
    : m_keywords(std::move(keywords))
    , m_listKnown(true)
    , m_rows(size_t(m_keywords.size()))
    , m_read(size_t(m_keywords.size()), 0)
{
    start(dataFilePath);
}

NewestResultPrefetch::NewestResultPrefetch(const QString& dataFilePath, KeywordListOrder order)
    : m_order(std::move(order))
{
    start(dataFilePath);
}

void NewestResultPrefetch::start(const QString& dataFilePath)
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
            if (m_order) {
                // The list comes from the same snapshot as the rows.
                readKeywordList(connection);
                publishList();
            }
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

bool NewestResultPrefetch::readKeywordList(sqlite3* connection)
{
    QList<ProfileRow> profiles;
    QList<KeywordRow> keywords;
    if (!ListRowReader::readProfiles(connection, m_order->profiles, &profiles) ||
        !ListRowReader::readKeywords(connection, QString(), m_order->keywords, &keywords))
        return false;
    // The unit separator cannot occur in an address or a name.
    const QChar separator(0x1f);
    QHash<QString, QStringList> keysOfGroup;
    if (m_order->groupKeys) {
        // Of a group listed twice the first row counts, as the store reads them.
        NativeStatement groups;
        if (!groups.prepare(connection, "SELECT pro_url, group_name, engines FROM groups ORDER BY id"))
            return false;
        while (groups.next()) {
            const QString identity = groups.text(0) + separator + groups.text(1);
            if (!keysOfGroup.contains(identity))
                keysOfGroup.insert(identity, groups.text(2).split(QLatin1Char(','), Qt::SkipEmptyParts));
        }
    }
    QHash<QString, QList<const KeywordRow*>> keywordsOfProfile;
    for (const KeywordRow& keyword : std::as_const(keywords))
        keywordsOfProfile[keyword.url].append(&keyword);
    QList<KeywordKeys> list;
    list.reserve(keywords.size());
    for (const ProfileRow& profile : std::as_const(profiles)) {
        QStringList profileKeys = profile.engines.split(QLatin1Char(','), Qt::SkipEmptyParts);
        // Without stored keys the store takes them from the history.
        if (profile.engines.isEmpty() && !ListRowReader::readKeysOfHistory(connection, profile.url, &profileKeys))
            return false;
        for (const KeywordRow* keyword : keywordsOfProfile.value(profile.url)) {
            QStringList keys = profileKeys;
            if (m_order->groupKeys && !keyword->group.isEmpty()) {
                const QStringList groupKeys = keysOfGroup.value(profile.url + separator + keyword->group);
                if (!groupKeys.isEmpty())
                    keys = groupKeys;
            }
            list.append({profile.url, keyword->name, keys});
        }
    }
    m_keywords = std::move(list);
    m_profileRows = std::move(profiles);
    m_keywordRows = std::move(keywords);
    m_hasListRows = true;
    return true;
}

void NewestResultPrefetch::publishList()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_rows.resize(size_t(m_keywords.size()));
        m_read.assign(size_t(m_keywords.size()), 0);
        m_listKnown = true;
    }
    m_published.notify_all();
}

void NewestResultPrefetch::waitUntilFinished()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_published.wait(lock, [this] { return m_finished; });
}

bool NewestResultPrefetch::waitForList(std::unique_lock<std::mutex>& lock, QDeadlineTimer deadline)
{
    const auto isKnown = [&] { return m_listKnown || m_finished; };
    if (deadline.isForever()) {
        m_published.wait(lock, isKnown);
        return true;
    }
    return m_published.wait_for(lock, std::chrono::milliseconds(deadline.remainingTime()), isKnown);
}

bool NewestResultPrefetch::takeListRows(QDeadlineTimer deadline, QList<ProfileRow>* profiles,
                                        QList<KeywordRow>* keywords)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!waitForList(lock, deadline))
        return false;
    if (!m_listKnown || !m_hasListRows)
        return false;
    m_hasListRows = false;
    *profiles = std::move(m_profileRows);
    *keywords = std::move(m_keywordRows);
    return true;
}

bool NewestResultPrefetch::sameKeywords(const QList<KeywordKeys>& keywords, QDeadlineTimer deadline)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!waitForList(lock, deadline))
        return false;
    return m_listKnown && m_keywords == keywords;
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
    if (!m_listKnown || index >= m_done || !m_read[size_t(index)])
        return Outcome::NotRead;
    *rows = std::move(m_rows[size_t(index)]);
    m_read[size_t(index)] = 0;
    return Outcome::Taken;
}
