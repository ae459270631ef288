#pragma once

#include "core/store/NewestResultRow.h"

#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class QThread;

// Reads the newest result rows of many keywords on a thread of its own, with
// a read-only connection of that thread, while the GUI thread builds the
// window; the GUI thread then takes the rows keyword by keyword, in order,
// and makes its items from them. All rows come from one read transaction,
// so they are the data file as it was at one moment.
//
// Only plain values cross the threads: the loaded objects are made on the
// GUI thread, which owns them.
class NewestResultPrefetch
{
public:
    struct KeywordKeys
    {
        QString url;
        QString keyword;
        // The keys in the order the keyword's items follow.
        QStringList keys;
    };

    // Starts reading the keywords' rows, in their order, from the data file.
    NewestResultPrefetch(const QString& dataFilePath, QList<KeywordKeys> keywords);
    // Stops the reading (after the keyword being read) and waits for it.
    ~NewestResultPrefetch();
    NewestResultPrefetch(const NewestResultPrefetch&) = delete;
    NewestResultPrefetch& operator=(const NewestResultPrefetch&) = delete;

    qsizetype size() const { return m_keywords.size(); }
    const KeywordKeys& keywordAt(qsizetype index) const { return m_keywords.at(index); }

    enum class Outcome {
        Taken,
        // The rows could not be read here (the file could not be opened or
        // a read failed, or the keys need a walk over the history): the
        // caller reads them itself.
        NotRead,
        // The deadline passed first; ask again.
        NotYet
    };
    // The rows of the keyword at index, moved to rows; waits for them until
    // deadline. Each index is taken once.
    Outcome take(qsizetype index, QDeadlineTimer deadline, NewestResultRows* rows);

private:
    void readAll(const QString& dataFilePath);
    // Marks the rows up to index as done, waking a waiting take().
    void publish(qsizetype done, bool finished);

    const QList<KeywordKeys> m_keywords;
    std::vector<NewestResultRows> m_rows;
    // Per keyword: whether its rows were read.
    std::vector<char> m_read;
    std::mutex m_mutex;
    std::condition_variable m_published;
    qsizetype m_done = 0;
    bool m_finished = false;
    std::atomic<bool> m_stop{false};
    std::unique_ptr<QThread> m_thread;
};
