// The owner of what is loaded: loading, reloading and removing free what they
// replace; a check result is applied to its loaded item with the day's
// roll-over exactly once, also across midnight.

#include "core/ProgramClock.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/session/ResultWriteQueue.h"
#include "core/store/SqlDb.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/FileTrouble.h"
#include "tests/support/SmallDisk.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <memory>
#include <thread>

namespace {

const QString shop = QStringLiteral("shop.example");
const QString blog = QStringLiteral("blog.example");
const QString googleKey = QStringLiteral("Google_USA_English");
const QString bingKey = QStringLiteral("Bing_Canada_French");

QList<bool> recordedFlags(const QList<ProfileSession::RecordedResult>& results)
{
    QList<bool> flags;
    for (const ProfileSession::RecordedResult& result : results)
        flags.append(result.recorded);
    return flags;
}

int liveItems(const QObject* root)
{
    return int(root->findChildren<EngineItem*>().size());
}

} // namespace

class TestProfileSession : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init() before and cleanup() after every slot below, so each slot starts from a
    // freshly seeded data file, store and session.
    void init();
    void cleanup();

    void loadsProfilesKeywordsAndNewestResults();
    void loadingAgainFreesWhatWasLoaded();
    void removingAProfileFreesItsObjects();
    void renamedProfileKeepsItsItemsFindable();
    void resultOfAnUnknownItemIsRefused();
    void resultRollsOverOnceAcrossMidnight();
    void dayOfACheckTimeReadsAsQtsParsingDid_data();
    void dayOfACheckTimeReadsAsQtsParsingDid();
    void checkTimeTextFollowsTheClock();
    void refusedResultLeavesItsItemAsTheFileHasIt_data();
    void refusedResultLeavesItsItemAsTheFileHasIt();
    void resultsTheFileCannotTakeAreKeptAndWrittenInOrder_data();
    void resultsTheFileCannotTakeAreKeptAndWrittenInOrder();
    void resultsThatComeTogetherAreStoredTogether_data();
    void resultsThatComeTogetherAreStoredTogether();
    void keptResultsOfARemovedProfileStayOut();
    void keptResultsGetALastTryAtTheEnd();
    void groupsChangeStoreMemoryAndTellViews();
    void refusedGroupNameChangesNothing_data();
    void refusedGroupNameChangesNothing();
    void movingKeywordsIsAllOrNothing();
    void extraInformationIsStoredAndTold();
    void customOrderSurvivesANewSession();
    void listsAreReadFromWhatIsLoaded_data();
    void listsAreReadFromWhatIsLoaded();

private:
    // Splits the store's group list for a profile on '#' and drops empty pieces, so a profile with
    // no groups gives an empty list rather than one empty name.
    QStringList storedGroupsOf(const QString& url) const;
    // A worker's copy of the blog's one item, checked with rank at time.
    std::unique_ptr<EngineItem> blogResult(int rank, const QString& time) const;
    // The session is created in init() but nothing is loaded until a slot calls this.
    void loadAll();

    // m_fixture owns the temporary home and data file. m_store is opened through the fixture and
    // is not deleted here. m_session is owned and is rebuilt whenever a slot needs a session on a
    // different store.
    std::unique_ptr<StoreFixture> m_fixture;
    SqlDb* m_store = nullptr;
    std::unique_ptr<ProfileSession> m_session;
};

void TestProfileSession::init()
{
    // The views' signals carry the loaded objects.
    qRegisterMetaType<KeywordProject*>();
    qRegisterMetaType<EngineItem*>();
    // Resets the program clock so that a time set by an earlier slot cannot shift the day of this
    // slot's results.
    ProgramClock::reset();
    m_fixture = std::make_unique<StoreFixture>();
    m_store = m_fixture->openStore(m_fixture->defaultDataFile());
    QVERIFY(m_store);
    // Seeds shop with two keywords on two engines (4 items) and blog with one keyword on one
    // engine (1 item). That gives the 5 items and 3 keywords that later slots count.
    QVERIFY(m_store->duplicateProfiles({shop}, {QStringLiteral("blue widgets"), QStringLiteral("red widgets")},
                                       {googleKey, bingKey}));
    QVERIFY(m_store->duplicateProfiles({blog}, {QStringLiteral("it's a blog")}, {googleKey}));
    // A result of an earlier day for one item.
    QVERIFY(StoreFixture::execute(m_fixture->defaultDataFile(),
                                  "UPDATE engines SET nup_rank=3, nup_time='2026-03-01 08:00:00' WHERE "
                                  "keyword_id='blue widgets' AND engine_name='Google'"));
    // Built only after the seed rows exist, so the first load sees all of them.
    m_session = std::make_unique<ProfileSession>(m_store);
}

void TestProfileSession::cleanup()
{
    // The session goes first because it was built on m_store. The store's shared instance is reset
    // before the fixture removes the files it points at.
    m_session.reset();
    SqlDb::resetInstance();
    m_fixture.reset();
    ProgramClock::reset();
}

// Loads profiles in one call, then newest results in slices of 50 until the session reports them
// loaded. Five seeded items fit in one slice, but the loop serves any count.
void TestProfileSession::loadAll()
{
    m_session->loadProfiles();
    while (!m_session->resultsLoaded())
        m_session->loadResultsSlice(50);
}

// profilesReset and resultsReady must each fire once per load. The expected rank 3 is the one
// written by the UPDATE in init(). profileAt(2) is one past the two profiles and must give null.
void TestProfileSession::loadsProfilesKeywordsAndNewestResults()
{
    QSignalSpy reset(m_session.get(), &ProfileSession::profilesReset);
    QSignalSpy ready(m_session.get(), &ProfileSession::resultsReady);
    loadAll();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(ready.count(), 1);
    QCOMPARE(m_session->profileCount(), 2);
    QCOMPARE(m_session->keywordTotal(), 3);
    QCOMPARE(m_session->profileAt(0)->url(), shop);
    QCOMPARE(m_session->rowOfProfile(blog), 1);
    QVERIFY(!m_session->profileAt(2));
    const EngineItem* item = m_session->engineItem(shop, QStringLiteral("blue widgets"), QStringLiteral("Google"),
                                                   QStringLiteral("USA_English"));
    QVERIFY(item);
    QCOMPARE(item->nupRank, 3);
    QVERIFY(m_session->engineItem(blog, QStringLiteral("it's a blog"), QStringLiteral("Google"),
                                  QStringLiteral("USA_English")));
    QCOMPARE(m_session->keyword(shop, QStringLiteral("red widgets"))->engines().size(), 2);
}

void TestProfileSession::loadingAgainFreesWhatWasLoaded()
{
    loadAll();
    // Measured after a first load, so the count already includes whatever the store parents to
    // itself. Any object left behind by the 50 rounds below would raise it.
    const int storeChildren = int(m_store->children().size());
    const int items = liveItems(m_session.get());
    QCOMPARE(items, 5);
    // A QPointer turns null once its object is deleted, so this proves the first load's profile
    // was freed and not merely replaced in a list.
    QPointer<KeywordProject> firstProfile = m_session->profileAt(0);
    // Each round reloads everything, reloads shop alone, then restarts and reloads the results.
    // Leaking even one object per round would leave 50 extra children.
    for (int i = 0; i < 50; ++i) {
        loadAll();
        m_session->reloadProfile(shop);
        m_session->restartResults();
        while (!m_session->resultsLoaded())
            m_session->loadResultsSlice(50);
    }
    QVERIFY(firstProfile.isNull());
    QCOMPARE(int(m_store->children().size()), storeChildren);
    QCOMPARE(liveItems(m_session.get()), items);
    QCOMPARE(int(m_session->findChildren<Keyword*>().size()), 3);
}

void TestProfileSession::removingAProfileFreesItsObjects()
{
    loadAll();
    // QPointers to the profile, a keyword and an item, each checked for deletion after removal.
    QPointer<KeywordProject> profile = m_session->profileByUrl(shop);
    QPointer<Keyword> keyword = m_session->keyword(shop, QStringLiteral("blue widgets"));
    QPointer<EngineItem> item = keyword->engines().first();
    QSignalSpy aboutToGo(m_session.get(), &ProfileSession::profileAboutToBeRemoved);
    QSignalSpy gone(m_session.get(), &ProfileSession::profileRemoved);
    QVERIFY(m_session->removeProfile(shop));
    QCOMPARE(aboutToGo.count(), 1);
    QCOMPARE(gone.count(), 1);
    QVERIFY(profile.isNull());
    QVERIFY(keyword.isNull());
    QVERIFY(item.isNull());
    // Only blog is left: 1 profile with 1 keyword.
    QCOMPARE(m_session->profileCount(), 1);
    QCOMPARE(m_session->keywordTotal(), 1);
    QVERIFY(!m_session->engineItem(shop, QStringLiteral("blue widgets"), QStringLiteral("Google"),
                                   QStringLiteral("USA_English")));
    // The blog moved up a row; its items say so.
    EngineItem* blogItem = m_session->engineItem(blog, QStringLiteral("it's a blog"), QStringLiteral("Google"),
                                                 QStringLiteral("USA_English"));
    // Blog was at row 1 before shop was removed, so its item's projectIndex must drop from 1 to 0.
    QCOMPARE(blogItem->projectIndex, 0);
    // Removal also deletes the profile's rows from the engines table, not just the objects in
    // memory.
    QCOMPARE(StoreFixture::rows(m_fixture->defaultDataFile(), "SELECT COUNT(*) FROM engines WHERE pro_url=?", {shop})
                 .first()
                 .first()
                 .toInt(),
             0);
}

void TestProfileSession::renamedProfileKeepsItsItemsFindable()
{
    loadAll();
    // After renaming, lookups by the new URL must reach the existing items, e.g. the Bing
    // Canada_French item of red widgets.
    QVERIFY(m_session->renameProfile(shop, QStringLiteral("new-shop.example")));
    QVERIFY(m_session->engineItem(QStringLiteral("new-shop.example"), QStringLiteral("red widgets"),
                                  QStringLiteral("Bing"), QStringLiteral("Canada_French")));
    // Renaming onto an URL already loaded (blog) is refused.
    QVERIFY(!m_session->renameProfile(QStringLiteral("new-shop.example"), blog));
}

void TestProfileSession::resultOfAnUnknownItemIsRefused()
{
    loadAll();
    // The row count is taken before the call so the comparison below shows nothing was inserted.
    const QVariant before =
        StoreFixture::rows(m_fixture->defaultDataFile(), "SELECT COUNT(*) FROM engines").first().first();
    // "green widgets" was never seeded, so no loaded item matches these four keys.
    EngineItem stranger;
    stranger.proUrl = shop;
    stranger.keywordId = QStringLiteral("green widgets");
    stranger.engineName = QStringLiteral("Google");
    stranger.language = QStringLiteral("USA_English");
    stranger.nupRank = 2;
    QSignalSpy stored(m_session.get(), &ProfileSession::resultStored);
    QVERIFY(!m_session->recordResult(stranger));
    QCOMPARE(stored.count(), 0);
    QCOMPARE(StoreFixture::rows(m_fixture->defaultDataFile(), "SELECT COUNT(*) FROM engines").first().first(), before);
}

void TestProfileSession::resultRollsOverOnceAcrossMidnight()
{
    // The clock starts 10 seconds before midnight on 1 March, the same day as the rank-3 result
    // seeded in init().
    ProgramClock::startAt(QDateTime(QDate(2026, 3, 1), QTime(23, 59, 50)));
    loadAll();
    EngineItem* stored = m_session->engineItem(shop, QStringLiteral("blue widgets"), QStringLiteral("Google"),
                                               QStringLiteral("USA_English"));
    // A detached copy stands in for a worker's result; changing it must not touch the loaded item.
    std::unique_ptr<EngineItem> result(stored->detachedCopy());

    // The run crosses midnight: the first result of the new day rolls over...
    result->nupRank = 9;
    result->nupTime = QStringLiteral("2026-03-02 00:00:05");
    QList<EngineItem*> signalled;
    // Collects the pointer each resultStored carries; it must be the loaded item, never the copy
    // passed in.
    connect(m_session.get(), &ProfileSession::resultStored, this, [&](EngineItem* item) { signalled.append(item); });
    QVERIFY(m_session->recordResult(*result));
    QCOMPARE(signalled, QList<EngineItem*>{stored});
    // The result at 00:00:05 on 2 March is of a new day. The previous newest (rank 3 at 08:00 on 1
    // March) becomes the last rank, and 9 becomes the newest.
    QCOMPARE(stored->lupRank, 3);
    QCOMPARE(stored->nupRank, 9);
    // ...and a later result of the same day does not roll again.
    result->nupRank = 11;
    result->nupTime = QStringLiteral("2026-03-02 00:10:00");
    // The 00:10 result is of the same day, so the last rank stays 3. Only the newest rank changes,
    // from 9 to 11.
    QVERIFY(m_session->recordResult(*result));
    QCOMPARE(stored->lupRank, 3);
    QCOMPARE(stored->lupTime, QStringLiteral("2026-03-01 08:00:00"));
    QCOMPARE(stored->nupRank, 11);

    const QList<QVariantList> rows = StoreFixture::rows(
        m_fixture->defaultDataFile(),
        "SELECT substr(nup_time,1,10), nup_rank, lup_rank FROM engines WHERE keyword_id='blue widgets' AND "
        "engine_name='Google' AND nup_time<>'' ORDER BY nup_time");
    // Two rows with a check time: the 1 March row and one 2 March row holding 11. The second
    // result of the day replaced the first row's rank instead of adding a third row.
    QCOMPARE(rows.size(), 2);
    // The third value is taken from the row itself, so only the day and rank of the earlier row
    // are checked.
    QCOMPARE(rows.at(0), (QVariantList{QStringLiteral("2026-03-01"), 3, rows.at(0).at(2)}));
    QCOMPARE(rows.at(1), (QVariantList{QStringLiteral("2026-03-02"), 11, 3}));
}

// The roll-over, charts and reports read the day of a check time digit by
// digit; it must be the day Qt's date-time parsing of the same text gave, a
// null date for every text it refused.
void TestProfileSession::dayOfACheckTimeReadsAsQtsParsingDid_data()
{
    // Each row's expected day is computed by Qt in the test slot, so valid, impossible and badly
    // shaped texts all set the standard the same way.
    QTest::addColumn<QString>("time");
    QTest::newRow("stored time") << QStringLiteral("2026-03-02 00:00:05");
    QTest::newRow("last second of a year") << QStringLiteral("2025-12-31 23:59:59");
    QTest::newRow("leap day") << QStringLiteral("2024-02-29 12:00:00");
    // 2026 is not a leap year, so 29 February does not exist and Qt yields a null date.
    QTest::newRow("no such day") << QStringLiteral("2026-02-29 12:00:00");
    QTest::newRow("month 13") << QStringLiteral("2026-13-01 12:00:00");
    QTest::newRow("hour 24") << QStringLiteral("2026-03-02 24:00:00");
    QTest::newRow("minute 60") << QStringLiteral("2026-03-02 10:60:00");
    QTest::newRow("one-digit hour") << QStringLiteral("2026-03-02 1:00:00");
    QTest::newRow("ISO T") << QStringLiteral("2026-03-02T10:00:00");
    QTest::newRow("date alone") << QStringLiteral("2026-03-02");
    QTest::newRow("trailing text") << QStringLiteral("2026-03-02 10:00:00x");
    // The hour holds a digit character outside ASCII. Whatever Qt's parse makes of it, the
    // digit-by-digit reader must agree.
    QTest::newRow("other digits") << QStringLiteral("2026-03-02 1\u0661:00:00");
    // A null QString gives an invalid QDateTime, whose date() is null.
    QTest::newRow("empty") << QString();
}

void TestProfileSession::dayOfACheckTimeReadsAsQtsParsingDid()
{
    QFETCH(QString, time);
    // date() of an invalid QDateTime is a null QDate, which is what every refused text must map
    // to.
    const QDate parsed = QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd hh:mm:ss")).date();
    QCOMPARE(ProgramClock::dayOfTimeText(time), parsed);
}

// The time a result carries is written once a second per thread: it must
// still follow the program's clock when that is set or moved meanwhile.
void TestProfileSession::checkTimeTextFollowsTheClock()
{
    const QDateTime start(QDate(2026, 3, 1), QTime(23, 59, 58));
    ProgramClock::startAt(start);
    // A second may tick between startAt and nowText, so either 23:59:58 or 23:59:59 is accepted.
    const QString first = ProgramClock::nowText();
    QVERIFY(first == start.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) ||
            first == start.addSecs(1).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // 23:59:58 plus 3 seconds is 00:00:01 on 2 March. A text still held from before the move would
    // read 1 March.
    ProgramClock::advance(3);
    QCOMPARE(ProgramClock::dayOfTimeText(ProgramClock::nowText()), QDate(2026, 3, 2));
    ProgramClock::startAt(QDateTime(QDate(1999, 12, 31), QTime(12, 0, 0)));
    // Moving the clock backwards must show too. Only the last seconds digit is left open, for the
    // seconds that may pass.
    QVERIFY(ProgramClock::nowText().startsWith(QLatin1String("1999-12-31 12:00:0")));
    ProgramClock::reset();
    // After a reset, the text follows the wall clock again; only the date part is compared.
    QCOMPARE(ProgramClock::nowText().left(10), QDate::currentDate().toString(Qt::ISODate));
}

void TestProfileSession::refusedResultLeavesItsItemAsTheFileHasIt_data()
{
    // keptFirst picks the path: refused outright, or kept during a lock and refused only when the
    // kept write is retried.
    QTest::addColumn<bool>("keptFirst");
    QTest::newRow("refused at once") << false;
    QTest::newRow("kept under a lock, refused once it frees") << true;
}

// A result the data file refuses for good (not a lock, not a full disk) is
// reported as not stored, and its item keeps, or takes back, what the file
// holds: the summary never shows a rank the file lacks.
void TestProfileSession::refusedResultLeavesItsItemAsTheFileHasIt()
{
    QFETCH(bool, keptFirst);
    loadAll();
    EngineItem* blue = m_session->engineItem(shop, QStringLiteral("blue widgets"), QStringLiteral("Google"),
                                             QStringLiteral("USA_English"));
    QVERIFY(blue);
    // Snapshots the six newest and last fields the summary shows, for comparison before and after.
    const auto shown = [blue] {
        return QVariantList{blue->nupRank, blue->nupTime, blue->nupUrl, blue->lupRank, blue->lupTime, blue->lupUrl};
    };
    const QVariantList before = shown();
    QCOMPARE(before.first().toInt(), 3);
    // A later day's result: applied, it would also make rank 3 the previous one.
    std::unique_ptr<EngineItem> result(blue->detachedCopy());
    result->nupRank = 4;
    result->nupTime = QStringLiteral("2030-01-01 10:00:00");
    result->nupUrl = QStringLiteral("http://shop.example/four");
    QSignalSpy announced(m_session.get(), &ProfileSession::resultStored);
    // A TEMP trigger lives only on this connection and aborts every INSERT into engines. That is a
    // lasting refusal, unlike the lock or full disk that lead to keeping.
    const auto refuseEveryWrite = [this] {
        QSqlQuery trigger(m_store->database());
        return trigger.exec(QStringLiteral(
            "CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.engines BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    };

    if (keptFirst) {
        {
            // FileTrouble with no disk holds the data file. recordResult then reports success
            // because the result is kept for later.
            FileTrouble lock(m_fixture->defaultDataFile(), nullptr);
            QVERIFY(lock.isOn());
            QVERIFY(m_session->recordResult(*result));
            // Kept for the file, and shown meanwhile.
            QCOMPARE(blue->nupRank, 4);
        }
        QVERIFY(refuseEveryWrite());
        // The kept write is tried again with the trigger in place. The outcome is checked through
        // the item and the signal below, not through flush's return value.
        QVERIFY(m_session->resultWrites()->flush());
    } else {
        QVERIFY(refuseEveryWrite());
        QVERIFY(!m_session->recordResult(*result));
    }
    // In both paths the item ends with exactly what it had before; in the kept path that means
    // taking back the rank 4 it showed.
    QCOMPARE(shown(), before);
    // The views follow the item back.
    QVERIFY(!announced.isEmpty());
    // The last resultStored carries blue, so the views redraw the item after it is restored.
    QCOMPARE(announced.constLast().first().value<EngineItem*>(), blue);
    QVERIFY(StoreFixture::rows(m_fixture->defaultDataFile(), "SELECT id FROM engines WHERE nup_time LIKE '2030%'")
                .isEmpty());
}

void TestProfileSession::resultsTheFileCannotTakeAreKeptAndWrittenInOrder_data()
{
    // trouble chooses a held file or a full disk. problem is the StoreProblem kind the delay
    // signal must carry. together sends the three results in one recordResults call.
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<int>("problem");
    QTest::addColumn<bool>("together");
    QTest::newRow("held by another program") << "locked" << int(StoreProblem::FileInUse) << false;
    QTest::newRow("disk full") << "full" << int(StoreProblem::DiskFull) << false;
    QTest::newRow("held, results together") << "locked" << int(StoreProblem::FileInUse) << true;
    QTest::newRow("disk full, results together") << "full" << int(StoreProblem::DiskFull) << true;
}

// While the data file cannot take results they are kept, each kept at once
// (no wait for the lock), the user is told once why, and once the file frees
// they are written in the order they came: the later result of a day wins.
void TestProfileSession::resultsTheFileCannotTakeAreKeptAndWrittenInOrder()
{
    QFETCH(QString, trouble);
    QFETCH(int, problem);
    QFETCH(bool, together);
    QString dataFile = m_fixture->defaultDataFile();
    std::unique_ptr<SmallDisk> disk;
    if (trouble == QLatin1String("full")) {
        // The same data file, moved onto a small disk of its own.
        m_session.reset();
        m_store->closeAtExit();
        SqlDb::resetInstance();
        disk = std::make_unique<SmallDisk>(m_fixture->homePath() + QStringLiteral("/small"), 4096);
        // Mounting needs rights the runner may lack; the row is skipped rather than failed.
        if (!disk->isMounted())
            QSKIP("no right to mount a small file system here");
        const QString moved = m_fixture->homePath() + QStringLiteral("/small/data.db");
        QVERIFY(QFile::copy(dataFile, moved));
        dataFile = moved;
        m_store = m_fixture->openStore(dataFile);
        m_session = std::make_unique<ProfileSession>(m_store);
    }
    loadAll();
    // Shortened so several retries run within the 300 ms wait below. The default of 1000 is set
    // back at the end.
    ResultWriteQueue::setRetryInterval(50);
    ResultWriteQueue* writes = m_session->resultWrites();
    QSignalSpy delayed(writes, &ResultWriteQueue::writesDelayed);
    QSignalSpy done(writes, &ResultWriteQueue::delayedWritesDone);
    EngineItem* blue = m_session->engineItem(shop, QStringLiteral("blue widgets"), QStringLiteral("Google"),
                                             QStringLiteral("USA_English"));
    EngineItem* red = m_session->engineItem(shop, QStringLiteral("red widgets"), QStringLiteral("Bing"),
                                            QStringLiteral("Canada_French"));
    // Blue is reported twice on the same day. Written in arrival order, the 10:05 result with rank
    // 7 must be what its row ends with.
    const QList<std::tuple<EngineItem*, int, QString>> results = {
        {blue, 4, QStringLiteral("2030-01-01 10:00:00")},
        {red, 5, QStringLiteral("2030-01-01 10:01:00")},
        {blue, 7, QStringLiteral("2030-01-01 10:05:00")},
    };

    {
        // With disk set, the trouble fills the small disk; with null, it holds the file.
        FileTrouble fileTrouble(dataFile, disk.get());
        QVERIFY(fileTrouble.isOn());
        std::vector<std::unique_ptr<EngineItem>> reported;
        for (const auto& [item, rank, time] : results) {
            reported.emplace_back(item->detachedCopy());
            reported.back()->nupRank = rank;
            reported.back()->nupTime = time;
        }
        QElapsedTimer taken;
        taken.start();
        if (together) {
            QCOMPARE(recordedFlags(m_session->recordResults({reported[0].get(), reported[1].get(), reported[2].get()})),
                     QList<bool>(3, true));
        } else {
            for (const auto& result : reported)
                QVERIFY(m_session->recordResult(*result));
        }
        // All three calls must return well within 3000 ms in total, showing none waits for the
        // file to free.
        QVERIFY2(taken.elapsed() < 3000, qPrintable(QStringLiteral("%1 ms").arg(taken.elapsed())));
        // One writesDelayed for three kept results, so the user is told once, with the kind of
        // trouble.
        QCOMPARE(delayed.count(), 1);
        QCOMPARE(int(delayed.first().first().value<StoreProblem::Kind>()), problem);
        // About six retries fall in this wait and all must fail. Pending stays 3, so blue's two
        // results are kept apart, not merged.
        QTest::qWait(300);
        QCOMPARE(writes->pendingCount(), 3);
        QCOMPARE(done.count(), 0);
    }

    // The trouble ends with the scope. QTRY_COMPARE polls until the retry writes everything and
    // delayedWritesDone fires once, carrying 3.
    QTRY_COMPARE(done.count(), 1);
    QCOMPARE(done.first().first().toInt(), 3);
    QCOMPARE(writes->pendingCount(), 0);
    // Still one delay notice: the successful retry does not announce a new one.
    QCOMPARE(delayed.count(), 1);
    const QList<QVariantList> rows = StoreFixture::rows(
        dataFile, "SELECT keyword_id, nup_rank, nup_time FROM engines WHERE nup_time LIKE '2030-01-01%' ORDER BY id");
    // Ordered by id: blue's row holds its later result (7 at 10:05), then red's 5.
    QCOMPARE(rows, (QList<QVariantList>{
                       {QStringLiteral("blue widgets"), 7, QStringLiteral("2030-01-01 10:05:00")},
                       {QStringLiteral("red widgets"), 5, QStringLiteral("2030-01-01 10:01:00")},
                   }));
    ResultWriteQueue::setRetryInterval(1000);
}

// A profile removed while its results wait must not come back as rows.
void TestProfileSession::keptResultsOfARemovedProfileStayOut()
{
    loadAll();
    ResultWriteQueue* writes = m_session->resultWrites();
    QSignalSpy done(writes, &ResultWriteQueue::delayedWritesDone);
    std::unique_ptr<EngineItem> reported = blogResult(2, QStringLiteral("2030-01-01 10:00:00"));
    {
        FileTrouble lock(m_fixture->defaultDataFile(), nullptr);
        QVERIFY(lock.isOn());
        // Kept while the file is held, so one write is pending once the lock is gone.
        QVERIFY(m_session->recordResult(*reported));
    }
    QCOMPARE(writes->pendingCount(), 1);
    // Removing blog drops its pending result; the drop still ends the delay with one
    // delayedWritesDone.
    QVERIFY(m_session->removeProfile(blog));
    QCOMPARE(writes->pendingCount(), 0);
    QCOMPARE(done.count(), 1);
    // Nothing for blog reaches the file, neither its old rows nor the kept result.
    QVERIFY(
        StoreFixture::rows(m_fixture->defaultDataFile(), "SELECT id FROM engines WHERE pro_url=?", {blog}).isEmpty());
}

// The program ends while another program holds the file for a moment more:
// the end waits for it rather than dropping what is kept.
void TestProfileSession::keptResultsGetALastTryAtTheEnd()
{
    loadAll();
    std::unique_ptr<EngineItem> reported = blogResult(6, QStringLiteral("2030-01-01 10:00:00"));
    const QString dataFile = m_fixture->defaultDataFile();
    QSemaphore locked;
    // Another thread holds the file for 1.5 s. The semaphore makes the main thread wait until the
    // lock is on before recording.
    std::thread otherProgram([&] {
        FileTrouble lock(dataFile, nullptr);
        locked.release();
        QThread::msleep(1500);
    });
    locked.acquire();
    // Recorded while held, so the result is kept rather than written.
    QVERIFY(m_session->recordResult(*reported));
    QCOMPARE(m_session->resultWrites()->pendingCount(), 1);
    // The session is destroyed while the other thread still holds the file. Its end must retry
    // until the lock frees instead of dropping the pending write.
    m_session.reset();
    otherProgram.join();
    // After the join the file is free again, and the kept rank 6 must be in it.
    QCOMPARE(StoreFixture::rows(dataFile, "SELECT nup_rank FROM engines WHERE nup_time=?", {reported->nupTime}),
             (QList<QVariantList>{{6}}));
}

void TestProfileSession::resultsThatComeTogetherAreStoredTogether_data()
{
    // refusedKeyword names the keyword whose insert a trigger aborts (empty means none).
    // insideAnotherWrite opens a transaction on the same connection around the call.
    QTest::addColumn<QString>("refusedKeyword");
    QTest::addColumn<bool>("insideAnotherWrite");
    QTest::newRow("all taken") << QString() << false;
    QTest::newRow("one refused, the others stored") << "red widgets" << false;
    QTest::newRow("inside another write's transaction") << QString() << true;
}

// Results that arrive together share a commit; one the file refuses for
// good costs the others nothing, and each is announced once.
void TestProfileSession::resultsThatComeTogetherAreStoredTogether()
{
    QFETCH(QString, refusedKeyword);
    QFETCH(bool, insideAnotherWrite);
    loadAll();
    if (!refusedKeyword.isEmpty()) {
        QSqlQuery trigger(m_store->database());
        // The trigger fires only for rows of refusedKeyword, so exactly one of the three results
        // is refused.
        QVERIFY(trigger.exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.engines WHEN "
                                            "NEW.keyword_id='%1' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                 .arg(refusedKeyword)));
    }
    const QList<EngineItem*> items = {m_session->engineItem(shop, QStringLiteral("blue widgets"),
                                                            QStringLiteral("Google"), QStringLiteral("USA_English")),
                                      m_session->engineItem(shop, QStringLiteral("red widgets"), QStringLiteral("Bing"),
                                                            QStringLiteral("Canada_French")),
                                      m_session->engineItem(blog, QStringLiteral("it's a blog"),
                                                            QStringLiteral("Google"), QStringLiteral("USA_English"))};
    std::vector<std::unique_ptr<EngineItem>> copies;
    QList<const EngineItem*> reported;
    QList<bool> expected;
    QList<int> ranksBefore;
    for (int i = 0; i < items.size(); ++i) {
        QVERIFY(items.at(i));
        ranksBefore.append(items.at(i)->nupRank);
        copies.emplace_back(items.at(i)->detachedCopy());
        copies.back()->nupRank = 10 + i;
        // For i from 0 to 2 this gives ranks 10, 11 and 12 at 10:00, 10:01 and 10:02, so ordering
        // by nup_time follows item order.
        copies.back()->nupTime = QStringLiteral("2030-01-01 10:0%1:00").arg(i);
        reported.append(copies.back().get());
        // A result is expected to be recorded unless its keyword is the refused one; with none
        // refused, all three are.
        expected.append(items.at(i)->keywordId != refusedKeyword);
    }
    QSignalSpy stored(m_session.get(), &ProfileSession::resultStored);
    QSqlQuery transaction(m_store->database());
    // BEGIN before recordResults means the batch runs inside a transaction it did not open; the
    // COMMIT comes after.
    if (insideAnotherWrite)
        QVERIFY(transaction.exec(QStringLiteral("BEGIN")));

    const QList<ProfileSession::RecordedResult> results = m_session->recordResults(reported);
    QCOMPARE(recordedFlags(results), expected);
    // Each outcome names the loaded item of its result, in input order.
    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(results.at(i).item, items.at(i));
    if (insideAnotherWrite)
        QVERIFY(transaction.exec(QStringLiteral("COMMIT")));

    // Three announcements even when one is refused: the refused item is announced too so views
    // follow it back.
    QCOMPARE(stored.count(), 3);
    // A lasting refusal is not kept for retry.
    QCOMPARE(m_session->resultWrites()->pendingCount(), 0);
    QList<QVariantList> storedRows;
    for (int i = 0; i < items.size(); ++i) {
        // The refused result is not shown: its item keeps what the file holds.
        QCOMPARE(items.at(i)->nupRank, expected.at(i) ? 10 + i : ranksBefore.at(i));
        if (expected.at(i))
            storedRows.append({items.at(i)->keywordId, 10 + i});
    }
    // The file holds only the accepted results, e.g. blue 10 and blog 12 when red widgets is
    // refused.
    QCOMPARE(StoreFixture::rows(m_fixture->defaultDataFile(),
                                "SELECT keyword_id, nup_rank FROM engines WHERE nup_time LIKE '2030-01-01%' ORDER BY "
                                "nup_time"),
             storedRows);
}

// Returns a detached copy of blog's one loaded item with rank and time set; the caller owns it,
// and the loaded item is unchanged.
std::unique_ptr<EngineItem> TestProfileSession::blogResult(int rank, const QString& time) const
{
    const EngineItem* stored = m_session->engineItem(blog, QStringLiteral("it's a blog"), QStringLiteral("Google"),
                                                     QStringLiteral("USA_English"));
    std::unique_ptr<EngineItem> result(stored->detachedCopy());
    result->nupRank = rank;
    result->nupTime = time;
    return result;
}

QStringList TestProfileSession::storedGroupsOf(const QString& url) const
{
    return m_store->groupListFromProfile(url).split(QLatin1Char('#'), Qt::SkipEmptyParts);
}

void TestProfileSession::groupsChangeStoreMemoryAndTellViews()
{
    loadAll();
    QSignalSpy added(m_session.get(), &ProfileSession::groupAdded);
    QSignalSpy regrouped(m_session.get(), &ProfileSession::keywordsRegrouped);
    QSignalSpy removed(m_session.get(), &ProfileSession::groupRemoved);
    const QString colours = QStringLiteral("Colours");
    // Groups are stored in the order added. groupAdded carries the group name as its second
    // argument.
    QVERIFY(m_session->addGroup(shop, colours));
    QVERIFY(m_session->addGroup(shop, QStringLiteral("Sizes")));
    QCOMPARE(storedGroupsOf(shop), (QStringList{colours, QStringLiteral("Sizes")}));
    QCOMPARE(added.count(), 2);
    QCOMPARE(added.at(0).at(1).toString(), colours);

    const QStringList both{QStringLiteral("red widgets"), QStringLiteral("blue widgets")};
    QVERIFY(m_session->moveKeywordsToGroup(shop, both, colours));
    // The store lists the group's keywords as blue then red, though they were given as red then
    // blue.
    QCOMPARE(m_store->keywordsListInGroup(shop, colours), (QStringList{"blue widgets", "red widgets"}));
    QCOMPARE(m_session->keyword(shop, QStringLiteral("red widgets"))->group(), colours);
    // The views get the names in the order given.
    QCOMPARE(regrouped.count(), 1);
    QCOMPARE(regrouped.at(0).at(1).toStringList(), both);

    // Gives the group an engine so that removing the group can be seen to clear its engines too.
    QVERIFY(m_store->setEngineForGroup(shop, colours, {googleKey}));
    QVERIFY(m_session->removeGroup(shop, colours));
    QCOMPARE(storedGroupsOf(shop), QStringList{QStringLiteral("Sizes")});
    // Removing the group leaves its keywords in no group, in the store and in memory.
    QCOMPARE(m_store->keywordsListNotInGroup(shop), (QStringList{"blue widgets", "red widgets"}));
    QVERIFY(m_store->engineListOfGroup(shop, colours).isEmpty());
    QCOMPARE(m_session->keyword(shop, QStringLiteral("blue widgets"))->group(), QString());
    QCOMPARE(removed.count(), 1);
    // Another profile's keywords are not touched.
    QCOMPARE(m_session->keyword(blog, QStringLiteral("it's a blog"))->group(), QString());
}

void TestProfileSession::refusedGroupNameChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    // Refused names: an empty one, and one containing '#', which the stored group list uses to
    // separate names.
    QTest::newRow("empty") << QString();
    QTest::newRow("separator") << QStringLiteral("Red#Blue");
}

void TestProfileSession::refusedGroupNameChangesNothing()
{
    QFETCH(QString, name);
    loadAll();
    // QTest fails the row unless a warning matching "group refused" is logged, and does not print
    // it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("group refused")));
    QSignalSpy added(m_session.get(), &ProfileSession::groupAdded);
    QVERIFY(!m_session->addGroup(shop, name));
    QVERIFY(storedGroupsOf(shop).isEmpty());
    QCOMPARE(added.count(), 0);
}

void TestProfileSession::movingKeywordsIsAllOrNothing()
{
    loadAll();
    QVERIFY(m_session->addGroup(shop, QStringLiteral("Colours")));
    // The second keyword's row refuses to change: the first stays ungrouped too.
    QSqlQuery trigger(m_store->database());
    // The trigger aborts only the update of red widgets' groupname, after blue's may already have
    // been applied.
    QVERIFY(trigger.exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE OF groupname ON main.keywords WHEN "
                                        "new.keyword_name='red widgets' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    QSignalSpy regrouped(m_session.get(), &ProfileSession::keywordsRegrouped);
    QVERIFY(!m_session->moveKeywordsToGroup(shop, {QStringLiteral("blue widgets"), QStringLiteral("red widgets")},
                                            QStringLiteral("Colours")));
    // Both keywords stay ungrouped in the store, so blue's change was undone with red's refusal.
    QCOMPARE(m_store->keywordsListNotInGroup(shop), (QStringList{"blue widgets", "red widgets"}));
    QCOMPARE(m_session->keyword(shop, QStringLiteral("blue widgets"))->group(), QString());
    // No regrouping reaches the views when the move fails.
    QCOMPARE(regrouped.count(), 0);
}

void TestProfileSession::extraInformationIsStoredAndTold()
{
    loadAll();
    QSignalSpy changed(m_session.get(), &ProfileSession::extraInfoChanged);
    // An empty keyword name addresses the profile's own extra information.
    QVERIFY(m_session->setExtraInfo(shop, QString(), QStringLiteral("main shop")));
    QVERIFY(m_session->setExtraInfo(shop, QStringLiteral("red widgets"), QStringLiteral("summer; sale")));
    QCOMPARE(m_store->extraInfoOfProfile(shop), QStringLiteral("main shop"));
    QCOMPARE(m_store->extraInfoOfKeyword(shop, QStringLiteral("red widgets")), QStringLiteral("summer; sale"));
    QCOMPARE(m_store->extraInfoOfKeyword(shop, QStringLiteral("blue widgets")), QString());
    QCOMPARE(changed.count(), 2);
    // extraInfoChanged carries the keyword name as its second argument.
    QCOMPARE(changed.at(1).at(1).toString(), QStringLiteral("red widgets"));
    // An empty text clears it.
    QVERIFY(m_session->setExtraInfo(shop, QStringLiteral("red widgets"), QString()));
    QCOMPARE(m_store->extraInfoOfKeyword(shop, QStringLiteral("red widgets")), QString());
    // A profile that is not loaded has nothing to change.
    QVERIFY(!m_session->setExtraInfo(QStringLiteral("unknown.example"), QString(), QStringLiteral("x")));
}

void TestProfileSession::customOrderSurvivesANewSession()
{
    // A third profile, so the stored order (blog, shop2, shop) differs from the load order.
    QVERIFY(m_store->duplicateProfiles({QStringLiteral("shop2.example")}, {QStringLiteral("zebra")}, {googleKey}));
    // This sort option value is set before loading and set back to 0 at the end.
    ProgramOptions::instance()->setSortProfileListBy(2);
    loadAll();
    const QStringList profiles{blog, QStringLiteral("shop2.example"), shop};
    QHash<QString, QStringList> keywordOrders;
    keywordOrders.insert(shop, {QStringLiteral("red widgets"), QStringLiteral("blue widgets")});
    QVERIFY(m_session->storeCustomOrder(profiles, keywordOrders));
    // The loaded lists keep their order until the next load...
    QCOMPARE(m_session->profileAt(0)->url(), shop);

    // ...which follows the stored one, also in a session of its own.
    ProfileSession again(m_store);
    again.loadProfiles();
    QStringList loaded;
    for (const KeywordProject* profile : again.profiles())
        loaded.append(profile->url());
    QCOMPARE(loaded, profiles);
    QCOMPARE(again.profileByUrl(shop)->keywordList(), (QStringList{"red widgets", "blue widgets"}));
    // The keyword order reaches the store itself, not only a fresh session's memory.
    QCOMPARE(m_store->keywordsListInProfile(shop), (QStringList{"red widgets", "blue widgets"}));
    ProgramOptions::instance()->setSortProfileListBy(0);
}

void TestProfileSession::listsAreReadFromWhatIsLoaded_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("profiles") << "profiles" << QStringList{shop, blog};
    // After setup, shop holds "blue widgets", "red widgets" and "Red widgets"; names differing
    // only in case are separate keywords.
    QTest::newRow("keywords") << "keywords" << QStringList{"blue widgets", "Red widgets", "red widgets"};
    // Group names are compared exactly: "colours" is another group.
    QTest::newRow("group") << "Colours" << QStringList{"red widgets"};
    QTest::newRow("group of another case") << "colours" << QStringList{"Red widgets"};
    // The empty group name reads as no group; only blue widgets is left ungrouped in shop.
    QTest::newRow("no group") << "" << QStringList{"blue widgets"};
    QTest::newRow("groups") << "groups" << QStringList{"Colours", "colours"};
    // Blog also gets blue widgets in the setup, so both profiles have it.
    QTest::newRow("profiles with a keyword") << "with" << QStringList{shop, blog};
    QTest::newRow("unknown profile") << "unknown" << QStringList();
}

void TestProfileSession::listsAreReadFromWhatIsLoaded()
{
    QFETCH(QString, list);
    QFETCH(QStringList, expected);
    loadAll();
    QVERIFY(m_session->addKeywords(shop, {QStringLiteral("Red widgets")}, {googleKey}));
    QVERIFY(m_session->addKeywords(blog, {QStringLiteral("blue widgets")}, {googleKey}));
    QVERIFY(m_session->addGroup(shop, QStringLiteral("Colours")));
    QVERIFY(m_session->addGroup(shop, QStringLiteral("colours")));
    QVERIFY(m_session->moveKeywordsToGroup(shop, {QStringLiteral("red widgets")}, QStringLiteral("Colours")));
    QVERIFY(m_session->moveKeywordsToGroup(shop, {QStringLiteral("Red widgets")}, QStringLiteral("colours")));
    QStringList answer;
    // Any list value other than the five named ones is read as a group name of shop, with ""
    // meaning ungrouped.
    if (list == QLatin1String("profiles"))
        answer = m_session->profileUrls();
    else if (list == QLatin1String("keywords"))
        answer = m_session->keywordNames(shop);
    else if (list == QLatin1String("groups"))
        answer = m_session->groupsOf(shop);
    else if (list == QLatin1String("with"))
        answer = m_session->profilesWithKeyword(QStringLiteral("blue widgets"));
    else if (list == QLatin1String("unknown"))
        answer = m_session->keywordNames(QStringLiteral("nowhere.example"));
    else
        answer = m_session->keywordsInGroup(shop, list);
    // Both sides are sorted, so only membership is compared, not order.
    answer.sort();
    expected.sort();
    QCOMPARE(answer, expected);
}

// Runs the slots with a QCoreApplication and no GUI. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestProfileSession)
#include "tst_profilesession.moc"
