// Every change of stored data goes through the core: the session or the
// service beside it writes it, announces it once, and leaves what is loaded
// agreeing with the data file; a change the data file refuses changes
// nothing, neither in the file nor in memory, and is not announced.

#include "core/ProgramClock.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/model/ProxyItem.h"
#include "core/session/CategoryService.h"
#include "core/session/NewProfilesBatch.h"
#include "core/session/ProfileNoteService.h"
#include "core/session/ProfileSession.h"
#include "core/session/ProxyService.h"
#include "core/store/OwnedObjects.h"
#include "core/store/SqlDb.h"
#include "tests/store/StoreFixture.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// shop and blog are the two profiles init stores, both on googleKey; bingKey and yahooKey are the
// keys newKeys switches to. checkedAt equals the nup_time init writes for blue widgets, so
// setResultNote addresses that stored result row.
const QString shop = QStringLiteral("shop.example");
const QString blog = QStringLiteral("blog.example");
const QString googleKey = QStringLiteral("Google_USA_English");
const QString bingKey = QStringLiteral("Bing_Canada_French");
const QString yahooKey = QStringLiteral("Yahoo_USA_English");
const QString checkedAt = QStringLiteral("2026-03-01 08:00:00");

// One change through the core: who announces it and how often, what the data
// file holds afterwards, and a trigger that makes the file refuse it.
struct Change
{
    // Becomes the data row's tag in both data-driven tests that walk this table.
    const char* name;
    // Returns the object the spy watches, either the session itself or one of its services.
    std::function<QObject*(ProfileSession&)> announcer;
    // A SIGNAL() string that QSignalSpy resolves on the announcer's object; announcements is the
    // exact emission count expected when the write succeeds.
    const char* signal;
    int announcements;
    // Returns true when the change was stored, and must return false once the refusal trigger is
    // installed.
    std::function<bool(ProfileSession&)> write;
    // Reads straight from SqlDb, not through the session, and flattens the result to a string
    // compared with expected.
    std::function<QString(SqlDb&)> stored;
    QString expected;
    // The timing, event and table of a CREATE TEMP TRIGGER, spliced into refuse() to make the data
    // file reject this row's write.
    const char* refusal;
    // Every profile's items follow new keys once the results are read again.
    bool readResultsAgain = false;
};

// Announcer for the rows whose signals the session itself emits.
QObject* sessionItself(ProfileSession& session)
{
    return &session;
}

// Joins with '|' so a list compares as one string; an empty list gives an empty string.
QString joined(const QStringList& list)
{
    return list.join(QLatin1Char('|'));
}

// Replaces the keys with Bing and Yahoo and sets a colour. With everyProfile false only shop's
// keys change and blog keeps Google_USA_English; with true the table expects one
// engineListsChanged and a second read of results.
ProfileSession::EngineSettings newKeys(bool everyProfile)
{
    ProfileSession::EngineSettings settings;
    settings.keysChanged = true;
    settings.keys = {bingKey, yahooKey};
    settings.keysForEveryProfile = everyProfile;
    settings.colors = QStringLiteral("Bing_Canada_French:#00ff00");
    return settings;
}

const QList<Change>& changes()
{
    // A function-local static, so the data functions and the tests index the same rows in the same
    // order; a row's index is its data column.
    static const QList<Change> table{
        {"new profile", sessionItself, SIGNAL(profileAdded(KeywordProject*, int)), 1,
         [](ProfileSession& s) {
             return s.addNewProfile(QStringLiteral("new.example"), {"a", "b"}, {googleKey});
         },
         [](SqlDb& db) { return joined(db.keywordsForProfile(QStringLiteral("new.example"))); }, QStringLiteral("a|b"),
         "BEFORE INSERT ON main.projects"},
        {"duplicates", sessionItself, SIGNAL(profileAdded(KeywordProject*, int)), 2,
         [](ProfileSession& s) {
             // Of four names, " two.example " is added as two.example, shop already exists and
             // one.example repeats, so two profiles are added: two profileAdded signals and a list
             // of shop, blog, one, two.
             return s.duplicateProfiles(
                 {QStringLiteral("one.example"), QStringLiteral(" two.example "), shop, QStringLiteral("one.example")},
                 {"copied"}, {googleKey});
         },
         [](SqlDb& db) { return joined(db.profilesList()); },
         QStringLiteral("shop.example|blog.example|one.example|two.example"), "BEFORE INSERT ON main.projects"},
        {"keywords for several profiles", sessionItself, SIGNAL(profileReloaded(KeywordProject*)), 2,
         [](ProfileSession& s) {
             // One keyword for two profiles gives one profileReloaded per profile; blog's keywords
             // then read "it's a blog|green widgets".
             return s.addKeywordsToProfiles({"green widgets"}, {shop, blog});
         },
         [](SqlDb& db) { return joined(db.keywordsForProfile(blog)); }, QStringLiteral("it's a blog|green widgets"),
         "BEFORE INSERT ON main.keywords"},
        {"engine keys of a profile", sessionItself, SIGNAL(profileReloaded(KeywordProject*)), 1,
         [](ProfileSession& s) { return s.storeEngineSettings(shop, newKeys(false)); },
         [](SqlDb& db) { return db.enginesForProfile(shop) + db.engineColor(shop) + db.enginesForProfile(blog); },
         QStringLiteral("Bing_Canada_French,Yahoo_USA_EnglishBing_Canada_French:#00ff00Google_USA_English"),
         "BEFORE UPDATE OF engines ON main.projects"},
        {"engine keys of every profile", sessionItself, SIGNAL(engineListsChanged()), 1,
         [](ProfileSession& s) { return s.storeEngineSettings(shop, newKeys(true)); },
         [](SqlDb& db) { return db.enginesForProfile(blog) + db.engineColor(blog); },
         QStringLiteral("Bing_Canada_French,Yahoo_USA_English"), "BEFORE INSERT ON main.engines", true},
        {"engine colours alone", sessionItself, SIGNAL(profileReloaded(KeywordProject*)), 0,
         [](ProfileSession& s) {
             // Only colours, for every profile, with no key change: no profileReloaded is
             // expected, yet blog's stored colour becomes the new one.
             ProfileSession::EngineSettings settings;
             settings.colors = QStringLiteral("Google_USA_English:#ff0000");
             settings.colorsForEveryProfile = true;
             return s.storeEngineSettings(shop, settings);
         },
         [](SqlDb& db) { return db.engineColor(blog); }, QStringLiteral("Google_USA_English:#ff0000"),
         "BEFORE UPDATE OF color ON main.projects"},
        {"engine keys of a group", sessionItself, SIGNAL(profileReloaded(KeywordProject*)), 1,
         [](ProfileSession& s) { return s.setGroupEngines(shop, QStringLiteral("Colours"), {bingKey}); },
         [](SqlDb& db) { return joined(db.engineListOfGroup(shop, QStringLiteral("Colours"))); }, bingKey,
         "BEFORE INSERT ON main.groups"},
        {"note of a result row", sessionItself,
         SIGNAL(resultNoteChanged(QString, QString, QString, QString, QString, QString)), 1,
         [](ProfileSession& s) {
             // The date in checkedAt is the one noteForKeyword looks up as QDate(2026, 3, 1).
             return s.setResultNote(shop, QStringLiteral("blue widgets"), QStringLiteral("Google"),
                                    QStringLiteral("USA_English"), checkedAt, QStringLiteral("new page; title"));
         },
         [](SqlDb& db) { return db.noteForKeyword(shop, QStringLiteral("blue widgets"), QDate(2026, 3, 1)); },
         QStringLiteral("new page; title"), "BEFORE UPDATE OF note ON main.engines"},
        {"competitor added", sessionItself, SIGNAL(competitorsChanged(QString)), 1,
         [](ProfileSession& s) { return s.addCompetitor(shop, QStringLiteral("rival.example")); },
         [](SqlDb& db) { return joined(db.competitorListOfProfile(shop)); }, QStringLiteral("rival.example"),
         "BEFORE UPDATE OF compe ON main.projects"},
        {"proxy added", [](ProfileSession& s) -> QObject* { return s.proxies(); }, SIGNAL(changed()), 1,
         [](ProfileSession& s) {
             // The stored check reads only the first proxy loadProxies returns, or an empty string
             // when there is none.
             return s.proxies()->add(QStringLiteral("10.0.0.1"), 8080, QStringLiteral("Canada"), QStringLiteral("HTTP"),
                                     QStringLiteral("Not Checked"), QString(), QString(), QStringLiteral("Customize"));
         },
         [](SqlDb& db) {
             const OwnedObjects<ProxyItem> proxies(db.loadProxies());
             return proxies.list().isEmpty() ? QString() : proxies.list().constFirst()->address;
         },
         QStringLiteral("10.0.0.1"), "BEFORE INSERT ON main.proxy"},
        {"category added", [](ProfileSession& s) -> QObject* { return s.categories(); }, SIGNAL(changed()), 1,
         [](ProfileSession& s) { return s.categories()->add(QStringLiteral("Shops")); },
         [](SqlDb& db) { return joined(db.categoryList()); }, QStringLiteral("Shops"),
         "BEFORE INSERT ON main.category"},
        {"profile note added", [](ProfileSession& s) -> QObject* { return s.notes(); },
         SIGNAL(changed(QString, QString)), 1,
         [](ProfileSession& s) { return s.notes()->add(shop, QStringLiteral("2026-03-02"), QStringLiteral("sale")); },
         [](SqlDb& db) { return db.noteForProfile(shop, QStringLiteral("2026-03-02")); }, QStringLiteral("sale"),
         "BEFORE INSERT ON main.note"},
    };
    return table;
}

// What is loaded, in a form two sessions can be compared by: each keyword
// with its group and each item's engine key, rank and note.
QStringList snapshot(const ProfileSession& session)
{
    // Builds one line per keyword, such as "shop.example/red widgets/Colours/" followed by its
    // items; items and lines are both sorted, so load order never affects a comparison.
    QStringList lines;
    for (const KeywordProject* profile : session.profiles()) {
        for (const Keyword* keyword : profile->keywords()) {
            QStringList items;
            for (const EngineItem* item : keyword->engines())
                items.append(QStringLiteral("%1_%2 %3 %4")
                                 .arg(item->engineName, item->language)
                                 .arg(item->nupRank)
                                 .arg(item->note));
            items.sort();
            lines.append(profile->url() + QLatin1Char('/') + keyword->name() + QLatin1Char('/') + keyword->group() +
                         QLatin1Char('/') + items.join(QLatin1Char(',')));
        }
    }
    lines.sort();
    return lines;
}

void readResults(ProfileSession& session)
{
    // Loads results 50 at a time until the session reports them all loaded; a session that never
    // does keeps this loop running.
    while (!session.resultsLoaded())
        session.loadResultsSlice(50);
}

} // namespace

class TestSessionWrites : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every data row, so each row starts from the same freshly seeded data file.
    void init();
    void cleanup();

    void changeIsStoredAnnouncedAndLoaded_data();
    void changeIsStoredAnnouncedAndLoaded();
    void refusedChangeChangesNothing_data();
    void refusedChangeChangesNothing();
    void batchOfNewProfilesIsAllOrNothing_data();
    void batchOfNewProfilesIsAllOrNothing();

private:
    // The profiles as a session over the data file loads them now.
    QStringList loadedAfresh();
    void refuse(const char* trigger);

    // The fixture owns the data file; m_store is released through SqlDb::resetInstance in cleanup,
    // not deleted here.
    std::unique_ptr<StoreFixture> m_fixture;
    SqlDb* m_store = nullptr;
    std::unique_ptr<ProfileSession> m_session;
};

void TestSessionWrites::init()
{
    // QSignalSpy can record profileAdded and profileReloaded only once KeywordProject* is a
    // registered meta type.
    qRegisterMetaType<KeywordProject*>();
    ProgramClock::reset();
    m_fixture = std::make_unique<StoreFixture>();
    m_store = m_fixture->openStore(m_fixture->defaultDataFile());
    QVERIFY(m_store);
    // Seeds shop with blue and red widgets and blog with one keyword, all on googleKey.
    QVERIFY(m_store->duplicateProfiles({shop}, {QStringLiteral("blue widgets"), QStringLiteral("red widgets")},
                                       {googleKey}));
    QVERIFY(m_store->duplicateProfiles({blog}, {QStringLiteral("it's a blog")}, {googleKey}));
    // Red widgets joins group Colours, the group the group-engine row changes.
    QVERIFY(m_store->appendGroupForProfile(shop, QStringLiteral("Colours")));
    QVERIFY(m_store->setGroupForKeyword(shop, QStringLiteral("red widgets"), QStringLiteral("Colours")));
    // Gives blue widgets a rank and check time by writing the file directly, so the result-note
    // row has a stored result to address.
    QVERIFY(StoreFixture::execute(m_fixture->defaultDataFile(),
                                  "UPDATE engines SET nup_rank=3, nup_time='2026-03-01 08:00:00' WHERE "
                                  "keyword_id='blue widgets'"));
    // The session is created after seeding so its load sees the seed; reading every result lets
    // snapshot include items.
    m_session = std::make_unique<ProfileSession>(m_store);
    m_session->loadProfiles();
    readResults(*m_session);
}

void TestSessionWrites::cleanup()
{
    // The session goes before the store instance it uses, and the fixture, which owns the file,
    // goes last.
    m_session.reset();
    SqlDb::resetInstance();
    m_fixture.reset();
}

QStringList TestSessionWrites::loadedAfresh()
{
    // A second session over the same store shows what the data file yields, for comparison with
    // the session under test.
    ProfileSession fresh(m_store);
    fresh.loadProfiles();
    readResults(fresh);
    return snapshot(fresh);
}

void TestSessionWrites::refuse(const char* trigger)
{
    // Uses the store's own connection: a TEMP trigger exists only there, so it refuses writes
    // through m_store and disappears with that connection.
    QSqlQuery query(m_store->database());
    // RAISE(ABORT) fails the statement that fired the trigger; with "BEFORE INSERT ON
    // main.projects" every new profile row fails.
    QVERIFY2(query.exec(QStringLiteral("CREATE TEMP TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                            .arg(QLatin1String(trigger))),
             trigger);
}

void TestSessionWrites::changeIsStoredAnnouncedAndLoaded_data()
{
    QTest::addColumn<int>("change");
    for (int index = 0; index < changes().size(); ++index)
        QTest::newRow(changes().at(index).name) << index;
}

void TestSessionWrites::changeIsStoredAnnouncedAndLoaded()
{
    QFETCH(int, change);
    const Change& row = changes().at(change);
    // The spy exists before the write, so every emission during the write is counted.
    QSignalSpy announced(row.announcer(*m_session), row.signal);
    QVERIFY(row.write(*m_session));
    QCOMPARE(announced.count(), row.announcements);
    QCOMPARE(row.stored(*m_store), row.expected);
    // Only rows that need it restart and reread results, so the session's items follow the new
    // keys before the comparison.
    if (row.readResultsAgain) {
        m_session->restartResults();
        readResults(*m_session);
    }
    // Memory must match what a fresh load of the file gives.
    QCOMPARE(snapshot(*m_session), loadedAfresh());
}

void TestSessionWrites::refusedChangeChangesNothing_data()
{
    changeIsStoredAnnouncedAndLoaded_data();
}

void TestSessionWrites::refusedChangeChangesNothing()
{
    QFETCH(int, change);
    const Change& row = changes().at(change);
    // Both baselines are taken before the trigger exists.
    const QString storedBefore = row.stored(*m_store);
    const QStringList loadedBefore = snapshot(*m_session);
    refuse(row.refusal);
    // Created after refuse, so only emissions from the refused write could count.
    QSignalSpy announced(row.announcer(*m_session), row.signal);
    QVERIFY(!row.write(*m_session));
    QCOMPARE(announced.count(), 0);
    QCOMPARE(row.stored(*m_store), storedBefore);
    QCOMPARE(snapshot(*m_session), loadedBefore);
    // A fresh load must also match the baseline, so the file holds no part of the refused change.
    QCOMPARE(loadedAfresh(), loadedBefore);
}

void TestSessionWrites::batchOfNewProfilesIsAllOrNothing_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QStringList>("profiles");
    // Shop already exists, so only one.example and two.example are added, listed after shop and
    // blog.
    QTest::newRow("stored") << false << QStringList{shop, blog, "one.example", "two.example"};
    // When two.example is refused, one.example, already added in the same batch, must be gone as
    // well.
    QTest::newRow("refused") << true << QStringList{shop, blog};
}

void TestSessionWrites::batchOfNewProfilesIsAllOrNothing()
{
    QFETCH(bool, refused);
    QFETCH(QStringList, profiles);
    QSignalSpy added(m_session.get(), &ProfileSession::profileAdded);
    bool ok = true;
    {
        // The batch is tied to the session and carries two engine keys; it must be active before
        // any add.
        NewProfilesBatch batch(m_session.get(), {googleKey, bingKey});
        QVERIFY(batch.isActive());
        // Adding shop, which already exists, still returns true, since ok must hold in the stored
        // row.
        ok = batch.add(QStringLiteral("one.example"), {"x", "y"}) && batch.add(shop, {"z"});
        if (refused)
            refuse("BEFORE INSERT ON main.projects WHEN new.pro_url='two.example'");
        ok = ok && batch.add(QStringLiteral("two.example"), {"x"});
        QCOMPARE(ok, !refused);
        // Nothing is loaded before the batch is committed.
        QCOMPARE(added.count(), 0);
        // finish receives whether every add succeeded and returns whether the batch was stored;
        // only new profiles count in added().
        QCOMPARE(batch.finish(ok), !refused);
        QCOMPARE(batch.added().size(), refused ? 0 : 2);
    }
    // Counted after the batch is destroyed: two profileAdded signals when stored, none when
    // refused.
    QCOMPARE(added.count(), refused ? 0 : 2);
    QStringList loaded;
    for (const KeywordProject* profile : m_session->profiles())
        loaded.append(profile->url());
    // The session's profiles and the file's list must match the expected order exactly.
    QCOMPARE(loaded, profiles);
    QCOMPARE(m_store->profilesList(), profiles);
    QCOMPARE(snapshot(*m_session), loadedAfresh());
}

QTEST_GUILESS_MAIN(TestSessionWrites)
#include "tst_sessionwrites.moc"
