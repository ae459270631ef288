// The start-up load reads the results ahead on a thread of its own, begun by
// the session or, at the program's start, by the store as soon as the file
// is open: the session it gives must hold exactly what reading each keyword's
// newest rows one by one gives (NULL and '' apart, odd texts, missing rows,
// several days), a change the program stored after the reading began must
// still show, and what another program commits meanwhile must not mix with
// what the reading read: the load shows the file at one moment.

#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/NewestResultPrefetch.h"
#include "core/store/SqlDb.h"
#include "core/store/SqliteHandle.h"
#include "tests/store/StoreFixture.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QSet>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

// Three profiles: stored keys with one listed twice and one without rows; no
// stored keys (the keys come from the rows); keys that only a walk over the
// history matches. Several days per variant, the newest not always the last
// inserted; NULL beside '' in every text; ranks stored as texts and NULL;
// texts with quotes, commas, line breaks and letters outside Latin-1.
const char* const kFixture =
    "INSERT INTO projects(pro_url, engines) VALUES('shop.example', "
    "'Google_USA_English,Bing_Canada_French,Yahoo_USA_English,Google_USA_English');\n"
    "INSERT INTO projects(pro_url, engines) VALUES('blog.example', NULL);\n"
    "INSERT INTO projects(pro_url, engines) VALUES('m\xc3\xbcller.example/\xc3\xa4', "
    "'Google_,Ask_Deutschland_Deutsch,Bing');\n"
    "INSERT INTO keywords(pro_id, keyword_name, groupname) VALUES('shop.example', 'blue widgets', 'colours');\n"
    "INSERT INTO keywords(pro_id, keyword_name) VALUES('shop.example', 'it''s \"red\", cheap');\n"
    "INSERT INTO keywords(pro_id, keyword_name) VALUES('shop.example', '\xe6\x9d\xb1\xe4\xba\xac \xf0\x9f\x8d\x9c');\n"
    "INSERT INTO keywords(pro_id, keyword_name) VALUES('blog.example', 'notes');\n"
    "INSERT INTO keywords(pro_id, keyword_name) VALUES('blog.example', 'never checked');\n"
    "INSERT INTO keywords(pro_id, keyword_name) VALUES('m\xc3\xbcller.example/\xc3\xa4', 'k');\n"
    "UPDATE keywords SET groupname='none listed' WHERE keyword_name='it''s \"red\", cheap';\n"
    "UPDATE keywords SET groupname='colours' WHERE keyword_name='notes';\n"
    // Of a group listed twice the first row counts; an empty list means the
    // profile's keys; each profile has its own groups.
    "INSERT INTO groups(group_name, pro_url, engines) VALUES('colours', 'shop.example', "
    "'Bing_Canada_French,Ask_USA_English'), ('colours', 'shop.example', 'Yahoo_USA_English'), "
    "('none listed', 'shop.example', ''), ('colours', 'blog.example', 'Google_UK_English');\n"
    "INSERT INTO engines(keyword_id, engine_name, language, lup_rank, lup_url, lup_time, nup_rank, nup_url, "
    "nup_time, pro_url, note, compe) VALUES"
    "('blue widgets', 'Google', 'USA_English', 4, 'http://shop.example/a', '2024-05-01 10:00:00', 3, "
    "'http://shop.example/a', '2024-05-02 10:00:00', 'shop.example', NULL, 'r.com( # )2,,s.com( # )0'),"
    "('blue widgets', 'Google', 'USA_English', 9, NULL, NULL, 4, 'http://shop.example/old', "
    "'2024-04-30 10:00:00', 'shop.example', 'old', NULL),"
    "('blue widgets', 'Bing', 'Canada_French', '', '', '', '7', '', '2024-05-02 10:00:01', 'shop.example', '', ''),"
    "('blue widgets', 'Ask', 'USA_English', NULL, NULL, NULL, NULL, NULL, '2024-05-02 10:00:02', 'shop.example', "
    "'a note\nwith two lines', 'x.com( # )1'),"
    "('it''s \"red\", cheap', 'Google', 'USA_English', 0, 'http://shop.example/\xc3\xa9', '2024-05-01 10:00:00', -1, "
    "NULL, '2024-05-03 09:00:00', 'shop.example', 'd\xc3\xa9j\xc3\xa0 vu', NULL),"
    "('it''s \"red\", cheap', 'Google', 'USA_English', 1, 'x', 'y', 2, 'z', '2024-05-01 09:00:00', 'shop.example', "
    "NULL, NULL),"
    "('\xe6\x9d\xb1\xe4\xba\xac \xf0\x9f\x8d\x9c', 'Yahoo', 'USA_English', 12, '\xe6\x9d\xb1', '2024-05-01 10:00:00', "
    "11, "
    "'\xf0\x9f\x8d\x9c', '2024-05-02 10:00:00', 'shop.example', NULL, NULL),"
    "('notes', 'Google', 'UK_English', 5, 'http://blog.example/', '2024-05-01 10:00:00', 6, "
    "'http://blog.example/', '2024-05-02 10:00:00', 'blog.example', NULL, NULL),"
    "('notes', 'Bing', 'UK_English', 8, NULL, NULL, 8, NULL, '2024-05-02 10:00:00', 'blog.example', NULL, NULL),"
    "('k', 'Google', '', 4, NULL, NULL, 4, 'http://m.example/', '2024-05-02 10:00:00', "
    "'m\xc3\xbcller.example/\xc3\xa4', NULL, NULL),"
    "('k', 'Ask', 'Deutschland_Deutsch', 2, NULL, NULL, 1, 'http://m.example/de', '2024-05-02 10:00:00', "
    "'m\xc3\xbcller.example/\xc3\xa4', NULL, NULL)";

// Every value of an item that a view shows or a check takes over, with a
// marker for null texts, so that NULL and '' never compare equal.
QString textOf(const QString& text)
{
    return text.isNull() ? QStringLiteral("<null>") : QLatin1Char('"') + text + QLatin1Char('"');
}

QStringList valuesOf(const EngineItem* item)
{
    return {textOf(item->proUrl),
            textOf(item->keywordId),
            textOf(item->engineName),
            textOf(item->language),
            QString::number(item->lupRank),
            textOf(item->lupUrl),
            textOf(item->lupTime),
            QString::number(item->nupRank),
            textOf(item->nupUrl),
            textOf(item->nupTime),
            textOf(item->note),
            item->compe.join(QLatin1Char('|')),
            QStringLiteral("at %1/%2/%3").arg(item->projectIndex).arg(item->keywordIndex).arg(item->engineIndex)};
}

} // namespace

class TestSessionLoading : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readAheadLoadEqualsReadingRowByRow_data();
    void readAheadLoadEqualsReadingRowByRow();
    void newestRowsAreTheRowsOfTheLatestDay();
    void changesStoredAfterTheReadingBeganShow_data();
    void changesStoredAfterTheReadingBeganShow();
    void commitsOfAnotherProgramWaitForTheNextLoad_data();
    void commitsOfAnotherProgramWaitForTheNextLoad();
    void startReadingServesOnlyWhatTheLoadWouldRead_data();
    void startReadingServesOnlyWhatTheLoadWouldRead();
    void readingOnTheStoreConnectionIsOneMoment();
    void manyKeywordsAreTakenWholeAndInOrder_data();
    void manyKeywordsAreTakenWholeAndInOrder();
    void abandonedLoadsLeaveNothingBehind();
    void heldUpSecondReaderLeavesItsKeywordsToTheFirst();
    void keywordExtrasOfTheListingServeUntilAWrite_data();
    void keywordExtrasOfTheListingServeUntilAWrite();

private:
    // 700 keywords more for shop.example, each with rows of its own ranks.
    void addManyKeywords();
    void loadAll();
    void finishLoad();
    // What the keyword-by-keyword loader (the one a profile's reload uses)
    // makes of every loaded keyword, as values.
    QList<QStringList> readRowByRow();
    QList<QStringList> loadedValues() const;
    // What a row of the change tests names: the notes keyword's Google rank
    // stored as 1 on the program's own connection ("own connection") or
    // another one ("other connection"), the group-engine option switched on
    // ("group option"), the keywords listed by name ("keyword order").
    void makeChange(const QString& change);
    const EngineItem* notesOnGoogle() const;

    std::unique_ptr<StoreFixture> m_fixture;
    QString m_path;
    SqlDb* m_store = nullptr;
    std::unique_ptr<ProfileSession> m_session;
};

void TestSessionLoading::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    m_path = m_fixture->defaultDataFile();
    m_store = m_fixture->openStore(m_path);
    QVERIFY(m_store);
    QVERIFY(StoreFixture::execute(m_path, QString::fromUtf8(kFixture)));
    ProgramOptions* options = ProgramOptions::instance();
    options->setSortProfileListBy(0);
    options->sortKeywordsBy = 0;
    options->isEnableGroupEngineMode = false;
    m_session = std::make_unique<ProfileSession>(m_store);
}

void TestSessionLoading::cleanup()
{
    m_session.reset();
    SqlDb::resetInstance();
    m_fixture.reset();
}

void TestSessionLoading::loadAll()
{
    m_session->loadProfiles();
    finishLoad();
}

void TestSessionLoading::finishLoad()
{
    while (!m_session->resultsLoaded())
        m_session->loadResultsSlice(50);
}

QList<QStringList> TestSessionLoading::loadedValues() const
{
    QList<QStringList> values;
    for (const KeywordProject* profile : m_session->profiles()) {
        // The items in the order the load gave them to their keyword.
        for (const Keyword* keyword : profile->keywords()) {
            for (const EngineItem* item : keyword->findChildren<EngineItem*>(Qt::FindDirectChildrenOnly))
                values.append(valuesOf(item));
        }
    }
    return values;
}

QList<QStringList> TestSessionLoading::readRowByRow()
{
    QList<QStringList> values;
    for (int row = 0; row < m_session->profileCount(); ++row) {
        const KeywordProject* profile = m_session->profileAt(row);
        const QStringList profileKeys = m_store->engineKeysOfProfile(profile->url());
        const QList<Keyword*> keywords = profile->keywords();
        for (int position = 0; position < keywords.size(); ++position) {
            const QString& name = keywords.at(position)->name();
            const QStringList keys = m_store->engineKeysOfKeyword(profile->url(), name, profileKeys);
            // A key listed twice gives the same item twice; a keyword holds it once.
            QList<EngineItem*> items;
            for (EngineItem* item : m_store->enginesInKeyword(profile->url(), row, name, position, keys)) {
                if (!items.contains(item))
                    items.append(item);
            }
            for (const EngineItem* item : items)
                values.append(valuesOf(item));
            qDeleteAll(items);
        }
    }
    return values;
}

void TestSessionLoading::makeChange(const QString& change)
{
    const QString update =
        QStringLiteral("UPDATE engines SET nup_rank=1 WHERE keyword_id='notes' AND engine_name='Google'");
    if (change == QLatin1String("own connection"))
        QVERIFY(QSqlQuery(m_store->database()).exec(update));
    else if (change == QLatin1String("other connection"))
        QVERIFY(StoreFixture::execute(m_path, update));
    else if (change == QLatin1String("group option"))
        ProgramOptions::instance()->isEnableGroupEngineMode = true;
    else if (change == QLatin1String("keyword order"))
        ProgramOptions::instance()->sortKeywordsBy = 99;
}

const EngineItem* TestSessionLoading::notesOnGoogle() const
{
    return m_session->engineItem(QStringLiteral("blog.example"), QStringLiteral("notes"), QStringLiteral("Google"),
                                 QStringLiteral("UK_English"));
}

void TestSessionLoading::readAheadLoadEqualsReadingRowByRow_data()
{
    QTest::addColumn<bool>("groupMode");
    QTest::addColumn<bool>("atStart");
    QTest::newRow("profile keys") << false << false;
    QTest::newRow("group engine mode") << true << false;
    QTest::newRow("profile keys, read from the start") << false << true;
    QTest::newRow("group engine mode, read from the start") << true << true;
}

void TestSessionLoading::readAheadLoadEqualsReadingRowByRow()
{
    QFETCH(bool, groupMode);
    QFETCH(bool, atStart);
    ProgramOptions::instance()->isEnableGroupEngineMode = groupMode;
    if (atStart)
        QVERIFY(m_store->startResultsReadAhead());
    loadAll();
    QCOMPARE(m_session->tookStartReadAhead(), atStart);
    QCOMPARE(m_session->keywordTotal(), 6);
    // The walk-over-the-history keyword too is read ahead.
    QCOMPARE(m_session->keywordsReadAhead(), 6);
    const QList<QStringList> loaded = loadedValues();
    QCOMPARE(loaded.size(), groupMode ? 14 : 16);
    QCOMPARE(loaded, readRowByRow());
}

void TestSessionLoading::newestRowsAreTheRowsOfTheLatestDay()
{
    // The loaded values against the newest row as the database layer reads
    // it: NULL a null text, '' an empty one, ranks as numbers.
    loadAll();
    int compared = 0;
    for (const QStringList& values : loadedValues()) {
        const QString url = values.at(0).mid(1).chopped(1);
        const QString keyword = values.at(1).mid(1).chopped(1);
        const QString engineName = values.at(2).mid(1).chopped(1);
        const QString language = values.at(3).mid(1).chopped(1);
        const QList<QVariantList> rows = StoreFixture::rows(
            m_path,
            QStringLiteral("SELECT lup_rank, lup_url, lup_time, nup_rank, nup_url, nup_time, note, compe FROM engines "
                           "WHERE pro_url=? AND keyword_id=? AND engine_name=? AND language=? "
                           "ORDER BY nup_time DESC LIMIT 1"),
            {url, keyword, engineName, language});
        if (rows.isEmpty()) {
            // Not checked yet.
            QCOMPARE(values.mid(4, 7), (QStringList{"0", "\"\"", "\"\"", "0", "\"\"", "\"\"", "\"\""}));
            continue;
        }
        const QVariantList& row = rows.first();
        const QStringList expected{
            QString::number(row.at(0).toInt()),
            textOf(row.at(1).toString()),
            textOf(row.at(2).toString()),
            QString::number(row.at(3).toInt()),
            textOf(row.at(4).toString()),
            textOf(row.at(5).toString()),
            textOf(row.at(6).toString()),
            row.at(7).toString().split(QLatin1Char(','), Qt::SkipEmptyParts).join(QLatin1Char('|'))};
        QCOMPARE(values.mid(4, 8), expected);
        ++compared;
    }
    QCOMPARE(compared, 8);
}

void TestSessionLoading::changesStoredAfterTheReadingBeganShow_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("atStart");
    QTest::newRow("a row, on the program's own connection") << "own connection" << false;
    QTest::newRow("a row, on the program's own connection, read from the start") << "own connection" << true;
    // The option chooses which keys a keyword's items follow.
    QTest::newRow("the group-engine option") << "group option" << false;
}

void TestSessionLoading::changesStoredAfterTheReadingBeganShow()
{
    QFETCH(QString, change);
    QFETCH(bool, atStart);
    if (atStart)
        QVERIFY(m_store->startResultsReadAhead());
    m_session->loadProfiles();
    QCOMPARE(m_session->tookStartReadAhead(), atStart);
    // Time for the reading thread to read the rows as they were.
    QThread::msleep(200);
    makeChange(change);
    finishLoad();
    const EngineItem* item = notesOnGoogle();
    QVERIFY(item);
    QCOMPARE(item->nupRank, change == QLatin1String("group option") ? 6 : 1);
    QCOMPARE(loadedValues(), readRowByRow());
}

void TestSessionLoading::commitsOfAnotherProgramWaitForTheNextLoad_data()
{
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<int>("slicesBefore");
    QTest::newRow("before the first slice") << false << 0;
    QTest::newRow("between slices") << false << 1;
    QTest::newRow("read from the start, between slices") << true << 1;
}

void TestSessionLoading::commitsOfAnotherProgramWaitForTheNextLoad()
{
    // Another program moves every rank while the load runs: the load shows
    // every keyword as the file was when its reading began, none as after.
    QFETCH(bool, atStart);
    QFETCH(int, slicesBefore);
    addManyKeywords();
    if (atStart)
        QVERIFY(m_store->startResultsReadAhead());
    m_session->loadProfiles();
    QCOMPARE(m_session->tookStartReadAhead(), atStart);
    const QList<QStringList> asItWas = readRowByRow();
    for (int slice = 0; slice < slicesBefore; ++slice)
        m_session->loadResultsSlice(0);
    QVERIFY(StoreFixture::execute(m_path, QStringLiteral("UPDATE engines SET nup_rank = nup_rank + 1000")));
    finishLoad();
    QCOMPARE(m_session->readFailure(), 0);
    QCOMPARE(m_session->keywordsReadAhead(), m_session->keywordTotal());
    QCOMPARE(loadedValues(), asItWas);
    // The next load shows the commit.
    m_session->restartResults();
    finishLoad();
    QCOMPARE(loadedValues(), readRowByRow());
    QVERIFY(loadedValues() != asItWas);
}

void TestSessionLoading::startReadingServesOnlyWhatTheLoadWouldRead_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("nothing") << "";
    QTest::newRow("a row, on the program's own connection") << "own connection";
    QTest::newRow("a row, on another connection") << "other connection";
    QTest::newRow("the group-engine option") << "group option";
    // The keywords come in another order.
    QTest::newRow("the keyword order") << "keyword order";
}

void TestSessionLoading::startReadingServesOnlyWhatTheLoadWouldRead()
{
    QFETCH(QString, change);
    // The reading the program begins at start has read every row before the
    // change, so that it holds the rows as they were.
    NewestResultPrefetch* reading = m_store->startResultsReadAhead();
    QVERIFY(reading);
    reading->waitUntilFinished();
    makeChange(change);
    loadAll();
    QCOMPARE(m_session->tookStartReadAhead(), change.isEmpty());
    const EngineItem* item = notesOnGoogle();
    QVERIFY(item);
    QCOMPARE(item->nupRank, change.endsWith(QLatin1String("connection")) ? 1 : 6);
    QCOMPARE(loadedValues(), readRowByRow());
}

void TestSessionLoading::readingOnTheStoreConnectionIsOneMoment()
{
    // When no thread can read the file, the store's own connection reads
    // the lists and rows at once, within one read: another program that
    // moves every rank all the while shows in none of them or in all.
    addManyKeywords();
    std::atomic<bool> stop{false};
    std::atomic<int> commits{0};
    const auto stopped = [&stop](QThread* thread) {
        stop = true;
        thread->wait();
        delete thread;
    };
    const std::unique_ptr<QThread, decltype(stopped)> otherProgram(
        QThread::create([&] {
            while (!stop) {
                if (StoreFixture::execute(m_path, QStringLiteral("UPDATE engines SET nup_rank = nup_rank + 1 "
                                                                 "WHERE keyword_id LIKE 'many %'")))
                    ++commits;
            }
        }),
        stopped);
    otherProgram->start();
    const KeywordListOrder order = m_store->keywordListOrder();
    int readingsMeetingCommits = 0;
    for (int reading = 0; reading < 50 && readingsMeetingCommits < 5; ++reading) {
        const int before = commits;
        const std::unique_ptr<NewestResultPrefetch> read =
            NewestResultPrefetch::readNow(SqliteHandle::of(m_store->database()), order);
        if (commits != before)
            ++readingsMeetingCommits;
        QCOMPARE(read->failureCode(), 0);
        QCOMPARE(read->size(), 706);
        // Each "many" keyword's Google rank, less its number: one value for all.
        QSet<int> moves;
        for (qsizetype index = 0; index < read->size(); ++index) {
            const NewestResultPrefetch::KeywordKeys keyword = read->keywordAt(index);
            NewestResultRows rows;
            QCOMPARE(read->take(index, QDeadlineTimer(0), &rows), NewestResultPrefetch::Outcome::Taken);
            if (keyword.keyword.startsWith(QLatin1String("many ")))
                moves.insert(rows.at(keyword.keys.indexOf(QStringLiteral("Google_USA_English"))).nupRank -
                             keyword.keyword.mid(5).toInt());
        }
        QCOMPARE(moves.size(), 1);
    }
    QVERIFY(readingsMeetingCommits > 0);
}

void TestSessionLoading::manyKeywordsAreTakenWholeAndInOrder_data()
{
    QTest::addColumn<bool>("atStart");
    QTest::newRow("read by the session") << false;
    QTest::newRow("read from the start") << true;
}

void TestSessionLoading::manyKeywordsAreTakenWholeAndInOrder()
{
    QFETCH(bool, atStart);
    addManyKeywords();
    if (atStart)
        QVERIFY(m_store->startResultsReadAhead());
    loadAll();
    QCOMPARE(m_session->tookStartReadAhead(), atStart);
    QCOMPARE(m_session->keywordTotal(), 706);
    QCOMPARE(m_session->keywordsReadAhead(), 706);
    const QList<QStringList> loaded = loadedValues();
    QCOMPARE(loaded.size(), 16 + 700 * 3);
    QCOMPARE(loaded, readRowByRow());
}

void TestSessionLoading::abandonedLoadsLeaveNothingBehind()
{
    // A load started again before the last one ended, and a session that
    // goes while its reading thread still runs.
    m_session->loadProfiles();
    m_session->loadResultsSlice(0);
    loadAll();
    QCOMPARE(loadedValues(), readRowByRow());
    m_session->restartResults();
    m_session->loadResultsSlice(0);
    m_session->loadProfiles();
    m_session.reset();
    m_session = std::make_unique<ProfileSession>(m_store);
    loadAll();
    QCOMPARE(m_session->keywordsReadAhead(), 6);
    QCOMPARE(loadedValues(), readRowByRow());
}

void TestSessionLoading::heldUpSecondReaderLeavesItsKeywordsToTheFirst()
{
    // The second reader may get no time at all (a busy machine): the
    // keywords it has not taken on yet are read by the first one, and every
    // keyword comes whole and in its place.
    if (QThread::idealThreadCount() < 2)
        QSKIP("One core reads with one thread.");
    addManyKeywords();
    const KeywordListOrder order = m_store->keywordListOrder();
    const std::unique_ptr<NewestResultPrefetch> expected =
        NewestResultPrefetch::readNow(SqliteHandle::of(m_store->database()), order);
    QCOMPARE(expected->size(), 706);
    QSemaphore heldUp;
    QSemaphore letGo;
    int pauses = 0;
    NewestResultPrefetch::setSecondReaderPause([&] {
        // Held up before it takes on any keyword.
        if (++pauses == 1) {
            heldUp.release();
            letGo.acquire();
        }
    });
    auto reading = std::make_unique<NewestResultPrefetch>(m_path, order);
    // Let go also when a check fails: the reading ends before the test does.
    const auto letGoAtTheEnd = qScopeGuard([&] {
        letGo.release();
        reading.reset();
        NewestResultPrefetch::setSecondReaderPause({});
    });
    // A fault shows as a failure rather than a test that never ends.
    const auto bounded = [] { return QDeadlineTimer(60000); };
    QList<ProfileRow> profiles;
    QList<KeywordRow> keywords;
    QVERIFY(reading->takeListRows(bounded(), &profiles, &keywords));
    QVERIFY(heldUp.tryAcquire(1, 60000));
    QCOMPARE(reading->keywords(), expected->keywords());
    for (qsizetype index = 0; index < reading->size(); ++index) {
        NewestResultRows rows;
        NewestResultRows expectedRows;
        QCOMPARE(reading->take(index, bounded(), &rows), NewestResultPrefetch::Outcome::Taken);
        QCOMPARE(expected->take(index, QDeadlineTimer(0), &expectedRows), NewestResultPrefetch::Outcome::Taken);
        QCOMPARE(rows.size(), expectedRows.size());
        for (qsizetype key = 0; key < rows.size(); ++key) {
            QCOMPARE(rows.at(key).found, expectedRows.at(key).found);
            QCOMPARE(rows.at(key).nupRank, expectedRows.at(key).nupRank);
            QCOMPARE(rows.at(key).nupTime, expectedRows.at(key).nupTime);
        }
    }
}

void TestSessionLoading::keywordExtrasOfTheListingServeUntilAWrite_data()
{
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<QString>("change");
    QTest::newRow("nothing") << false << "";
    QTest::newRow("nothing, read from the start") << true << "";
    QTest::newRow("a write on the program's own connection") << false << "own connection";
    QTest::newRow("a write of another program") << true << "other connection";
}

void TestSessionLoading::keywordExtrasOfTheListingServeUntilAWrite()
{
    // The tree takes the keywords' extra information from the listing the
    // load read, unless the file changed since: then from the file.
    QFETCH(bool, atStart);
    QFETCH(QString, change);
    QVERIFY(StoreFixture::execute(m_path, QStringLiteral("UPDATE keywords SET extra='listed' WHERE keyword_name='notes';\n"
                                                         "UPDATE keywords SET extra='' WHERE keyword_name='k'")));
    if (atStart)
        QVERIFY(m_store->startResultsReadAhead());
    m_session->loadProfiles();
    QCOMPARE(m_session->tookStartReadAhead(), atStart);
    const QString update = QStringLiteral("UPDATE keywords SET extra='changed' WHERE keyword_name='notes'");
    if (change == QLatin1String("own connection"))
        QVERIFY(QSqlQuery(m_store->database()).exec(update));
    else if (change == QLatin1String("other connection"))
        QVERIFY(StoreFixture::execute(m_path, update));
    const QHash<QString, QString> blog = m_store->extraInfoOfKeywords(QStringLiteral("blog.example"));
    QCOMPARE(blog.value(QStringLiteral("notes")), change.isEmpty() ? QStringLiteral("listed") : QStringLiteral("changed"));
    QVERIFY(blog.contains(QStringLiteral("never checked")));
    QVERIFY(blog.value(QStringLiteral("never checked")).isNull());
    // NULL and '' stay apart, as the file's own reading keeps them.
    const QHash<QString, QString> other = m_store->extraInfoOfKeywords(QString::fromUtf8("m\xc3\xbcller.example/\xc3\xa4"));
    QVERIFY(!other.value(QStringLiteral("k")).isNull());
    QCOMPARE(other.value(QStringLiteral("k")), QString(""));
    // Once given, a profile's extras come from the file again.
    QCOMPARE(m_store->extraInfoOfKeywords(QStringLiteral("blog.example")), blog);
}

void TestSessionLoading::addManyKeywords()
{
    // Enough keywords for the reading to be split between two threads where
    // the machine has the cores, each with rows of its own ranks, so that
    // rows given to the wrong keyword or left out show.
    const QString keywords = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
        "INSERT INTO keywords(pro_id, keyword_name) SELECT 'shop.example', printf('many %04d', i) FROM n;\n"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
        "INSERT INTO engines(keyword_id, engine_name, language, nup_rank, nup_time, pro_url) "
        "SELECT printf('many %04d', i), 'Google', 'USA_English', i, '2024-05-02 10:00:00', 'shop.example' FROM n "
        "UNION ALL SELECT printf('many %04d', i), 'Bing', 'Canada_French', 1000 + i, '2024-05-02 10:00:00', "
        "'shop.example' FROM n WHERE i % 3 = 0");
    QVERIFY(StoreFixture::execute(m_path, keywords));
}

QTEST_GUILESS_MAIN(TestSessionLoading)
#include "tst_sessionloading.moc"
