#pragma once

#include "core/store/ListRowReader.h"
#include "core/store/NewestResultRow.h"

#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QThread;
class TwinReadConnection;
struct sqlite3;

// Reads the newest result rows of many keywords on a thread of its own, with
// a read-only connection of that thread, while the GUI thread builds the
// window; the GUI thread then takes the rows keyword by keyword, in order,
// and makes its items from them. All rows come from one read transaction,
// so they are the data file as it was at one moment, whatever another
// program commits meanwhile.
//
// Over many keywords a second thread reads at the same time, through a
// connection that sees the file as the first one does (TwinReadConnection):
// each reader takes the next few keywords in turn, and what one of them
// has not taken on the other reads. When the second cannot read, the first
// thread reads them all.
//
// Only plain values cross the threads: the loaded objects are made on the
// GUI thread, which owns them.
//
// A reading may also list the profiles and keywords itself, as the store's
// loaders list them, with each keyword's keys, in the same read as the rows:
// the loader then takes lists, keys and rows of one moment of the file.
//
// When no thread can read the file, readNow() reads the same on the caller's
// connection at once, in one read transaction as well.
class NewestResultPrefetch
{
public:
    struct KeywordKeys
    {
        QString url;
        QString keyword;
        // The keys in the order the keyword's items follow.
        QStringList keys;

        bool operator==(const KeywordKeys& other) const
        {
            return url == other.url && keyword == other.keyword && keys == other.keys;
        }
    };

    // Starts reading the keywords' rows, in their order, from the data file.
    NewestResultPrefetch(const QString& dataFilePath, QList<KeywordKeys> keywords);
    // Starts reading the stored profiles and keywords in order, each
    // keyword with the keys the store's loaders give it, then their rows.
    NewestResultPrefetch(const QString& dataFilePath, KeywordListOrder order);
    // The same readings done at once on connection (the caller's, used on
    // the calling thread), within one read transaction of their own or
    // within the one the connection holds.
    static std::unique_ptr<NewestResultPrefetch> readNow(sqlite3* connection, KeywordListOrder order);
    static std::unique_ptr<NewestResultPrefetch> readNow(sqlite3* connection, QList<KeywordKeys> keywords);
    // Stops the reading (after the keyword being read) and waits for it.
    ~NewestResultPrefetch();
    NewestResultPrefetch(const NewestResultPrefetch&) = delete;
    NewestResultPrefetch& operator=(const NewestResultPrefetch&) = delete;

    // Returns once every row is read (or the reading failed or stopped).
    void waitUntilFinished();
    // The profiles and keywords rows the thread read its list from (when it
    // read the list itself), moved out once; waits for them until deadline.
    // False when they are not there.
    bool takeListRows(QDeadlineTimer deadline, QList<ProfileRow>* profiles, QList<KeywordRow>* keywords);
    // Valid once the list is known (given, or takeListRows() took it).
    qsizetype size() const { return m_keywords.size(); }
    const KeywordKeys& keywordAt(qsizetype index) const { return m_keywords.at(index); }
    // The keywords and keys read, once the list is known.
    const QList<KeywordKeys>& keywords() const { return m_keywords; }

    enum class Outcome {
        Taken,
        // The rows could not be read: the file could not be opened or a read
        // failed (failureCode() tells why), or the reading was stopped.
        NotRead,
        // The deadline passed first; ask again.
        NotYet
    };
    // The rows of the keyword at index, moved to rows; waits for them until
    // deadline. Each index is taken once.
    Outcome take(qsizetype index, QDeadlineTimer deadline, NewestResultRows* rows);
    // The SQLite result code of the first read that failed (the beginning,
    // the lists or rows); 0 while none did.
    int failureCode() const { return m_failureCode.load(); }
    // Whether that failure is damage SQLite found in the file.
    bool metDamage() const;

    // Called by a second reader before it takes on more keywords: tests
    // hold it up there. Set only while no reading runs.
    static void setSecondReaderPause(std::function<void()> pause);

private:
    // A reading done by readNow().
    NewestResultPrefetch() = default;

    void start(const QString& dataFilePath);
    // Waits, holding lock, until the list is known or the reading ended;
    // false when deadline passed first.
    bool waitForList(std::unique_lock<std::mutex>& lock, QDeadlineTimer deadline);
    void readAll(const QString& dataFilePath);
    // Reads everything on connection within one read; the second reader,
    // when given, reads on its own connection meanwhile.
    void readOn(sqlite3* connection, std::unique_ptr<TwinReadConnection> twin);
    // A connection for a second reader, ready to begin its read once the
    // first one's began; null when one reader serves.
    std::unique_ptr<TwinReadConnection> twinForSecondReader(const QString& dataFilePath) const;
    // The keywords as the store's loaders list them, on the reading thread.
    bool readKeywordList(sqlite3* connection);
    // Publishes the list, and how many readers will read it.
    void publishList(bool withSecondReader);
    // Tells the waiting GUI thread that nothing (more) will be read.
    void publishEnd();
    // Remembers the first failure.
    void noteFailure(int sqliteCode);
    // Reads the keywords it claims on connection until none are left, and
    // publishes each claim's rows as they come; pause, when given, runs
    // before each claim.
    void readClaims(sqlite3* connection, const std::function<void()>& pause);
    // The next keywords, from begin to end, that no reader took yet; false
    // once none are left or the reading stops.
    bool claim(qsizetype* begin, qsizetype* end);
    // Marks the rows from begin to end as there, waking a waiting take().
    void publish(qsizetype begin, qsizetype end);
    // A reader is done; the last one ends the reading.
    void endReader();

    QList<KeywordKeys> m_keywords;
    // Set when the thread reads the list itself.
    std::optional<KeywordListOrder> m_order;
    bool m_listKnown = false;
    // What the list was read from; taken by takeListRows().
    bool m_hasListRows = false;
    QList<ProfileRow> m_profileRows;
    QList<KeywordRow> m_keywordRows;
    std::vector<NewestResultRows> m_rows;
    // Per keyword: whether a reader came to it, and whether its rows were read.
    std::vector<char> m_there;
    std::vector<char> m_read;
    // The first keyword no reader claimed yet.
    qsizetype m_unclaimed = 0;
    int m_readersLeft = 0;
    std::mutex m_mutex;
    std::condition_variable m_published;
    // No more rows will come.
    bool m_finished = false;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_failureCode{0};
    std::unique_ptr<QThread> m_thread;
    // The second reader and its connection, started by the first reader
    // once the list is known.
    std::unique_ptr<QThread> m_secondThread;
    std::unique_ptr<TwinReadConnection> m_twin;
};
