#include "core/store/NewestResultPrefetch.h"

#include "core/store/ListRowReader.h"
#include "core/store/NativeStatement.h"
#include "core/store/NewestResultReader.h"
#include "core/store/ReadTransaction.h"
#include "core/store/SharedTexts.h"
#include "core/store/SqlDb.h"
#include "core/store/SqliteHandle.h"
#include "core/store/ThreadReadConnection.h"
#include "core/store/TwinReadConnection.h"
#include "platform/HugePageHeap.h"

#include <QHash>
#include <QThread>

#include <algorithm>

#include <sqlite3.h>

namespace {

// Keywords a reader takes on at a time, and hands over at once: few enough
// that the GUI thread, which takes them in order, seldom waits for a reader
// that is held up, enough that handing them over costs nothing next to
// reading them.
constexpr qsizetype kKeywordsPerClaim = 8;

// A second reader pays only over enough keywords to outweigh opening its
// connection. On two cores it shares them with the first reader and the GUI
// thread, which makes the items meanwhile; it still pays, as the GUI thread
// leaves its core to the readers while the load waits for its timer. It
// runs at the priority of the others: at a lower one a busy machine held it
// off while the GUI thread waited for keywords it had taken on.
constexpr int kCoresForSecondReader = 2;
constexpr qsizetype kKeywordsForSecondReader = 256;

std::function<void()>& secondReaderPause()
{
    static std::function<void()> pause;
    return pause;
}

} // namespace

NewestResultPrefetch::NewestResultPrefetch(const QString& dataFilePath, QList<KeywordKeys> keywords)
    : m_keywords(std::move(keywords))
{
    start(dataFilePath);
}

NewestResultPrefetch::NewestResultPrefetch(const QString& dataFilePath, KeywordListOrder order)
    : m_order(std::move(order))
{
    start(dataFilePath);
}

std::unique_ptr<NewestResultPrefetch> NewestResultPrefetch::readNow(sqlite3* connection, KeywordListOrder order)
{
    std::unique_ptr<NewestResultPrefetch> reading(new NewestResultPrefetch);
    reading->m_order = std::move(order);
    reading->readOn(connection, nullptr);
    return reading;
}

std::unique_ptr<NewestResultPrefetch> NewestResultPrefetch::readNow(sqlite3* connection, QList<KeywordKeys> keywords)
{
    std::unique_ptr<NewestResultPrefetch> reading(new NewestResultPrefetch);
    reading->m_keywords = std::move(keywords);
    reading->readOn(connection, nullptr);
    return reading;
}

void NewestResultPrefetch::start(const QString& dataFilePath)
{
    m_secondThread.reset(QThread::create([this] {
        HugePageHeap::adviseThreadHeap();
        readClaims(m_twin->handle(), secondReaderPause());
        // The read ends with the reading, not when the prefetch goes.
        m_twin.reset();
    }));
    m_thread.reset(QThread::create([this, dataFilePath] { readAll(dataFilePath); }));
    m_thread->start();
}

NewestResultPrefetch::~NewestResultPrefetch()
{
    m_stop = true;
    // The first reader starts the second one, if at all.
    if (m_thread)
        m_thread->wait();
    if (m_secondThread)
        m_secondThread->wait();
}

void NewestResultPrefetch::readAll(const QString& dataFilePath)
{
    // The rows read fill this thread's heap as the items fill the main one.
    HugePageHeap::adviseThreadHeap();
    sqlite3* connection = SqliteHandle::of(ThreadReadConnection::forCurrentThread(dataFilePath));
    if (!connection) {
        noteFailure(SQLITE_CANTOPEN);
        publishEnd();
        return;
    }
    readOn(connection, twinForSecondReader(dataFilePath));
}

void NewestResultPrefetch::readOn(sqlite3* connection, std::unique_ptr<TwinReadConnection> twin)
{
    // One snapshot for the lists and all rows; a read transaction also
    // spares every probe taking and dropping its own.
    const ReadTransaction read(connection);
    if (!read.isActive()) {
        noteFailure(read.errorCode());
        publishEnd();
        return;
    }
    // Rows the second reader reads from another moment of the file would
    // not belong with these: then this thread reads them all.
    if (twin && !twin->beginSameAsOther())
        twin.reset();
    // The list comes from the same snapshot as the rows.
    if (m_order && !readKeywordList(connection)) {
        noteFailure(sqlite3_extended_errcode(connection));
        publishEnd();
        return;
    }
    const bool withSecondReader = twin && m_keywords.size() >= kKeywordsForSecondReader;
    publishList(withSecondReader);
    if (withSecondReader) {
        m_twin = std::move(twin);
        m_secondThread->start();
    }
    // A twin left unused ends its read now rather than with this thread.
    twin.reset();
    readClaims(connection, nullptr);
}

std::unique_ptr<TwinReadConnection> NewestResultPrefetch::twinForSecondReader(const QString& dataFilePath) const
{
    if (QThread::idealThreadCount() < kCoresForSecondReader)
        return nullptr;
    auto twin = std::make_unique<TwinReadConnection>(dataFilePath);
    if (!twin->markBeforeOther())
        return nullptr;
    return twin;
}

void NewestResultPrefetch::readClaims(sqlite3* connection, const std::function<void()>& pause)
{
    NewestResultReader reader(connection);
    SharedTexts texts;
    qsizetype begin = 0;
    qsizetype end = 0;
    for (;;) {
        if (pause)
            pause();
        if (!claim(&begin, &end))
            break;
        qsizetype index = begin;
        for (; index < end && !m_stop; ++index) {
            const KeywordKeys& keyword = m_keywords.at(index);
            NewestResultRows& rows = m_rows[size_t(index)];
            const bool ok = SqlDb::keysHaveNewestRowProbes(keyword.keys)
                                ? reader.read(keyword.url, keyword.keyword, keyword.keys, texts, &rows)
                                : reader.readByWalkingHistory(keyword.url, keyword.keyword, keyword.keys, texts, &rows);
            m_read[size_t(index)] = ok;
            if (!ok) {
                // The loader reads every keyword again after a failure:
                // nothing more read here would be used.
                noteFailure(reader.lastErrorCode());
                m_stop = true;
            }
        }
        publish(begin, index);
    }
    // The statement goes before its connection.
    reader.finalize();
    endReader();
}

void NewestResultPrefetch::setSecondReaderPause(std::function<void()> pause)
{
    secondReaderPause() = std::move(pause);
}

bool NewestResultPrefetch::claim(qsizetype* begin, qsizetype* end)
{
    // Both readers take the next keywords in order: the GUI thread follows
    // them closely, with nothing left to make once the last row is read.
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stop || m_unclaimed >= m_keywords.size())
        return false;
    *begin = m_unclaimed;
    *end = std::min(m_unclaimed + kKeywordsPerClaim, m_keywords.size());
    m_unclaimed = *end;
    return true;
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

void NewestResultPrefetch::publishList(bool withSecondReader)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const qsizetype size = m_keywords.size();
        m_rows.resize(size_t(size));
        m_read.assign(size_t(size), 0);
        m_there.assign(size_t(size), 0);
        m_unclaimed = 0;
        m_readersLeft = withSecondReader ? 2 : 1;
        m_listKnown = true;
    }
    m_published.notify_all();
}

void NewestResultPrefetch::publishEnd()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_finished = true;
    }
    m_published.notify_all();
}

void NewestResultPrefetch::noteFailure(int sqliteCode)
{
    int none = 0;
    m_failureCode.compare_exchange_strong(none, sqliteCode != SQLITE_OK ? sqliteCode : SQLITE_ERROR);
}

bool NewestResultPrefetch::metDamage() const
{
    const int primary = failureCode() & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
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

void NewestResultPrefetch::publish(qsizetype begin, qsizetype end)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::fill(m_there.begin() + begin, m_there.begin() + end, char(1));
    }
    m_published.notify_all();
}

void NewestResultPrefetch::endReader()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_finished = --m_readersLeft == 0;
    }
    m_published.notify_all();
}

NewestResultPrefetch::Outcome NewestResultPrefetch::take(qsizetype index, QDeadlineTimer deadline,
                                                         NewestResultRows* rows)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto known = [&] { return m_listKnown && index >= 0 && index < qsizetype(m_there.size()); };
    const auto isThere = [&] { return m_finished || (known() && m_there[size_t(index)]); };
    if (deadline.isForever())
        m_published.wait(lock, isThere);
    else if (!m_published.wait_for(lock, std::chrono::milliseconds(deadline.remainingTime()), isThere))
        return Outcome::NotYet;
    // Rows the readers never came to (a failure, a stop) are not there.
    if (!known() || !m_there[size_t(index)] || !m_read[size_t(index)])
        return Outcome::NotRead;
    *rows = std::move(m_rows[size_t(index)]);
    m_read[size_t(index)] = 0;
    return Outcome::Taken;
}
