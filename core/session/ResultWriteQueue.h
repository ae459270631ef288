#pragma once

#include "core/StoreProblem.h"
#include "core/session/KeptResultsFile.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

class EngineItem;
class SqlDb;

// The way check results reach the data file. A result the file cannot take
// now (another program holds its lock, the disk is full) is not lost: a copy
// is kept and written again every few moments, and at the end of a run,
// until the file takes it. Results are written in the order they came: once
// one is kept, the next ones queue behind it. The window never waits for the
// lock meanwhile: each try waits only a moment (SqlDb::updateEngine).
//
// What is kept is also in a file beside the data file (KeptResultsFile),
// synced before the result is announced, so that an end that cannot wait
// for the data file (a logout, a kill) loses none of it: the next start
// takes it over (takeEarlierResults()) and stores it. Room for that file is
// held on its disk while a run goes on (reserveRoomFor()), so that a disk
// that fills keeps the results out of the data file only. Where even that
// fails, they are in memory only, and keptInMemoryOnly() says so.
// GUI thread only; one queue for a data file.
class ResultWriteQueue : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        Written,
        // Kept for a later try: the data file cannot take it now.
        Kept,
        // Refused for good (not a lock, not a full disk).
        Failed,
    };

    // What became of the results an earlier run of the program left waiting.
    struct EarlierResults
    {
        // How the file of kept results was found; results are taken only
        // from a file that was Read.
        // A file that could not be taken stays where it is until
        // setAsideUntakenFile().
        KeptResultsFile::Status fileStatus = KeptResultsFile::Status::None;
        QString filePath;
        int found = 0;
        // In the data file now (or superseded there by a later result of
        // their day).
        int stored = 0;
        // Refused for good: the keyword is no longer in the data file, or the
        // file refuses the row.
        int refused = 0;
        // Of the refused: their keyword is no longer in the data file.
        int keywordGone = 0;
        // Kept still: the data file cannot take them yet (problem says why).
        int waiting = 0;
        StoreProblem::Kind problem = StoreProblem::None;
    };

    explicit ResultWriteQueue(SqlDb* store, QObject* parent = nullptr);
    // A last try for what is kept (waiting a few seconds for a lock to
    // free, less once the system has asked the program to end); what still
    // cannot be written stays in the file for the next start.
    ~ResultWriteQueue() override;

    // Writes the result's values now, or keeps a copy of them.
    Outcome write(EngineItem* item);
    // Writes results that came together in one commit, or, when the file
    // cannot take them all so, each on its own as write() does (kept,
    // refused or written); an outcome for each, in their order.
    QList<Outcome> writeAll(const QList<EngineItem*>& items);
    // Tries now to write what is kept, in order; true when nothing is kept
    // any more.
    bool flush();
    int pendingCount() const { return int(m_pending.size()); }
    // Why results are kept; None when none are.
    StoreProblem::Kind problem() const { return m_problem; }
    // Kept results the data file refused for good when they were written
    // at last, since the queue was made.
    int refusedCount() const { return m_refusedTotal; }
    // Results wait, and the file beside the data file does not hold them:
    // they are lost if the program ends.
    bool keptInMemoryOnly() const { return !m_pending.empty() && !m_fileHoldsPending; }

    // A run that brings up to this many results starts: room for them in
    // the file beside the data file is held on its disk from now on.
    void reserveRoomFor(int results);
    // The run ended: the room goes once no result waits.
    void runEnded();

    // Takes over the results an earlier run left in the file beside the data
    // file and stores them now, before the ones of this run; what the data
    // file cannot take yet stays kept, in the file as well. Once a run: the
    // start calls it before anything is loaded.
    EarlierResults takeEarlierResults();
    // Moves a file of kept results that could not be taken (its status in
    // takeEarlierResults()) out of the way, under a name of its own beside
    // it, so that the results kept from now on start a file of their own;
    // where it went, empty when it could not be moved (it is then left
    // alone, and what is kept lives in memory only) or there is none. The
    // window calls it as it tells the user, not before: a start that ends
    // first (its data file refused) leaves the file where it was. A result
    // kept before then moves it too.
    QString setAsideUntakenFile();

    // What the box that refuses the data file at path at the start says of
    // the results kept beside it, which the refusal leaves as they are, and
    // of what the user can do to have them stored; empty when none are kept.
    static QString noteForRefusedDataFile(const QString& dataFilePath);

    // Kept results of profiles or keywords that are gone must not come back
    // as rows; a renamed profile's kept results follow its new address.
    void discardProfile(const QString& url);
    // The user chose to quit without the kept results: they go from the
    // file beside the data file too, and no later start stores them.
    void discardAll();
    void discardKeywords(const QString& url, const QStringList& keywords);
    void renameProfile(const QString& oldUrl, const QString& newUrl);

    // How often kept results are tried again; tests shorten it.
    static void setRetryInterval(int ms);

signals:
    // The first result was kept, naming why: the user is told once for each
    // stretch of time the file cannot be written.
    void writesDelayed(StoreProblem::Kind problem);
    // Whether the kept results are in memory only changed (see
    // keptInMemoryOnly()).
    void keptInMemoryOnlyChanged(bool inMemoryOnly);
    // No result is kept any more: written of them reached the data file,
    // refused were refused for good (and dropped) when they were written at
    // last, keywordGone of those because their keyword was no longer in the
    // data file, since writesDelayed (or since the start, when results an
    // earlier run left waited then).
    void delayedWritesDone(int written, int refused, int keywordGone);
    // How many results are kept, why, or whether only in memory changed:
    // a text that counts them reads them again.
    void keptResultsChanged();
    // A kept result of this item was refused for good when it was written
    // at last (not a lock, not a full disk) and is dropped; no later result
    // of the item waits behind it.
    void keptResultRefused(const QString& url, const QString& keyword, const QString& engineName,
                           const QString& language);
    // A result an earlier run left waiting reached the data file, and no
    // later result of the item waits behind it: the item shows what the
    // file holds now.
    void earlierResultStored(const QString& url, const QString& keyword, const QString& engineName,
                             const QString& language);

private:
    struct Kept
    {
        std::unique_ptr<EngineItem> result;
        // Left by an earlier run: stored as SqlDb::storeEarlierResult() does.
        bool earlier = false;
    };
    enum class Step { Written, Refused, Waits };

    // Writes the item now, or keeps it (added to newlyKept as well).
    Outcome writeOrKeep(EngineItem* item, QList<const EngineItem*>* newlyKept);
    // The newly kept results go into the file beside the data file.
    void keepInFile(const QList<const EngineItem*>& newlyKept);
    // Writes the first kept result; Waits when the file cannot take it now.
    Step writeFirst();
    // Drops the first kept result, which the data file refused for good.
    void dropRefused(bool keywordGone);
    // Tells when the kept results come to live in memory only, or no longer.
    void noteWhereKept();
    void releaseRoomWhenIdle();
    // Whether a result of the same item as the first kept one waits behind it.
    bool sameItemWaitsBehindFirst() const;
    void discardWhere(const std::function<bool(const EngineItem&)>& doomed);
    void finishIfEmpty();
    // Reads what an earlier run left in the file, once, before this run
    // keeps anything there; a file that cannot be taken is left for
    // setAsideUntakenFile().
    void examineFile();
    // Emits keptResultsChanged() when what it tells of changed.
    void announceChange();
    // The file holds what is kept now, exactly.
    void rewriteFile();
    void startRetries();

    SqlDb* m_store = nullptr;
    std::deque<Kept> m_pending;
    StoreProblem::Kind m_problem = StoreProblem::None;
    int m_writtenSinceDelay = 0;
    int m_refusedSinceDelay = 0;
    int m_keywordGoneSinceDelay = 0;
    int m_refusedTotal = 0;
    int m_keywordGoneTotal = 0;
    // The first result of a stretch was kept: told once it is in the file.
    bool m_delayToTell = false;
    bool m_toldInMemoryOnly = false;
    bool m_runGoing = false;
    QTimer m_retry;

    KeptResultsFile m_file;
    bool m_fileExamined = false;
    // The file holds exactly what is kept, in its order.
    bool m_fileHoldsPending = false;
    // A file that could be neither taken nor moved lies there: it is left
    // alone, and what is kept lives in memory only.
    bool m_fileBlocked = false;
    // A file that cannot be taken lies there, not moved aside yet.
    bool m_fileUntaken = false;
    QString m_setAsidePath;
    bool m_toldFileUnwritable = false;
    // What keptResultsChanged() last told of.
    int m_announcedCount = 0;
    StoreProblem::Kind m_announcedProblem = StoreProblem::None;
    bool m_announcedInMemoryOnly = false;
    EarlierResults m_earlier;
};
