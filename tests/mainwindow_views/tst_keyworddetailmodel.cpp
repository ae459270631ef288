// The keyword view's detail model over a session, without a window: Qt's
// model tester finds nothing wrong with the way it announces a change, a
// stored result changes its own row only, the keyword's profile read again
// shows the keyword again by name (what a table built afresh shows), the
// keyword or its profile gone leaves an empty table, and changes of other
// keywords and profiles announce nothing at all.

#include "app/KeywordDetailModel.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "tests/mainwindow_views/ViewsFixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace views;

namespace {

using Column = KeywordDetailModel::Column;
const QString google = QStringLiteral("Google_USA_English");
const QString blue = QStringLiteral("blue");

// Every row's texts as "Google|...|http://...".
QStringList rowsOf(const QAbstractItemModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(row, column).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// A check's finished result for a loaded variant, stored now.
bool storeResult(ProfileSession* session, const QString& url, const QString& keyword, const QString& engine,
                 const QString& language, int rank)
{
    EngineItem result;
    result.proUrl = url;
    result.keywordId = keyword;
    result.engineName = engine;
    result.language = language;
    result.nupRank = rank;
    result.nupUrl = rank > 0 ? QStringLiteral("http://%1/%2-now").arg(url, keyword) : QString();
    result.nupTime = ProgramClock::nowText();
    return session->recordResult(result);
}

// Every signal by which a model tells its views that something changed.
struct Announcements
{
    QSignalSpy resets;
    QSignalSpy changes;
    QSignalSpy inserts;
    QSignalSpy removals;
    QSignalSpy layouts;

    explicit Announcements(const QAbstractItemModel* model)
        : resets(model, &QAbstractItemModel::modelReset), changes(model, &QAbstractItemModel::dataChanged),
          inserts(model, &QAbstractItemModel::rowsInserted), removals(model, &QAbstractItemModel::rowsRemoved),
          layouts(model, &QAbstractItemModel::layoutChanged)
    {
    }
    int count() const
    {
        return int(resets.count() + changes.count() + inserts.count() + removals.count() + layouts.count());
    }
    QList<int> changedRows() const
    {
        QList<int> rows;
        for (const QList<QVariant>& change : changes) {
            for (int row = change.at(0).toModelIndex().row(); row <= change.at(1).toModelIndex().row(); ++row)
                rows << row;
        }
        return rows;
    }
};

using Change = std::function<bool(ProfileSession*)>;

} // namespace

Q_DECLARE_METATYPE(Change)

class TestKeywordDetailModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsOneRowPerVariant();
    void followsTheSession_data();
    void followsTheSession();
    void storedResultChangesItsRowOnly_data();
    void storedResultChangesItsRowOnly();
    void renamedProfileKeepsItsRows();

private:
    void loadResults();
    // The model shows the keyword and gets stored results as the window hands them over.
    void showBlue(KeywordDetailModel& model);

    ViewsBench m_bench;
    std::unique_ptr<ProfileSession> m_session;
};

void TestKeywordDetailModel::init()
{
    QVERIFY(m_bench.start());
    m_session = std::make_unique<ProfileSession>(SqlDb::instance());
    m_session->loadProfiles();
    loadResults();
}

void TestKeywordDetailModel::cleanup()
{
    m_session.reset();
    m_bench.stop();
}

void TestKeywordDetailModel::loadResults()
{
    while (!m_session->resultsLoaded())
        m_session->loadResultsSlice(50);
}

void TestKeywordDetailModel::showBlue(KeywordDetailModel& model)
{
    connect(m_session.get(), &ProfileSession::resultStored, &model,
            [&model](EngineItem* item) { model.showStoredResults({item}); });
    model.show(m_session->keyword(shop, blue));
}

void TestKeywordDetailModel::showsOneRowPerVariant()
{
    KeywordDetailModel model(m_session.get(), ProgramOptions::instance());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.columnCount(), 8);
    QCOMPARE(model.rowCount(), 0);
    showBlue(model);
    const QString time = dayText(0) + QStringLiteral(" 09:00:00");
    QCOMPARE(rowsOf(model), (QStringList{"Google||7|9|2|4|" + time + "|http://shop.com/blue",
                                         "Bing||25|20|5|25|" + time + "|file:///etc/passwd",
                                         "Yahoo||45|45|0|45|" + time + "|"}));
    QCOMPARE(model.keyword(), m_session->keyword(shop, blue));
    // Nothing shown: no rows, and no keyword either.
    model.show(nullptr);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.keyword());
}

void TestKeywordDetailModel::followsTheSession_data()
{
    QTest::addColumn<Change>("change");
    // Whether blue still shows afterwards: its rows are then those of a
    // table built afresh; otherwise the table is empty.
    QTest::addColumn<bool>("shown");
    // Whether the model must tell its views nothing: the change is none of
    // the keyword's.
    QTest::addColumn<bool>("quiet");

    QTest::newRow("result of another keyword stored") << Change([](ProfileSession* session) {
        return storeResult(session, shop, QStringLiteral("red"), QStringLiteral("Google"),
                           QStringLiteral("USA_English"), 2);
    }) << true << true;
    QTest::newRow("result of another profile stored") << Change([](ProfileSession* session) {
        return storeResult(session, lonely, QStringLiteral("lonely keyword"), QStringLiteral("Google"),
                           QStringLiteral("USA_English"), 2);
    }) << true << true;
    QTest::newRow("another profile read again") << Change([](ProfileSession* session) {
        session->reloadProfile(lonely);
        return true;
    }) << true << true;
    QTest::newRow("another profile gets keywords") << Change([](ProfileSession* session) {
        return session->addKeywords(lonely, {"blue"}, {google});
    }) << true << true;
    QTest::newRow("another profile removed")
        << Change([](ProfileSession* session) { return session->removeProfile(emptyProfile); }) << true << true;
    QTest::newRow("the profile gets keywords")
        << Change([](ProfileSession* session) { return session->addKeywords(shop, {"green"}, {google}); }) << true
        << false;
    QTest::newRow("another keyword of the profile removed")
        << Change([](ProfileSession* session) { return session->removeKeywords(shop, {"red"}); }) << true << false;
    QTest::newRow("the profile read again after a change behind the session's back")
        << Change([](ProfileSession* session) {
               const bool ok = runSql(QStringLiteral("UPDATE engines SET nup_rank=3 WHERE keyword_id='blue' AND "
                                                     "engine_name='Bing'"));
               session->reloadProfile(shop);
               return ok;
           })
        << true << false;
    QTest::newRow("the profile's results read again") << Change([](ProfileSession* session) {
        session->restartResults();
        while (!session->resultsLoaded())
            session->loadResultsSlice(50);
        return true;
    }) << true << false;
    QTest::newRow("the keyword removed")
        << Change([](ProfileSession* session) { return session->removeKeywords(shop, {"blue"}); }) << false << false;
    QTest::newRow("the profile removed")
        << Change([](ProfileSession* session) { return session->removeProfile(shop); }) << false << false;
    QTest::newRow("everything loaded again") << Change([](ProfileSession* session) {
        session->loadProfiles();
        return true;
    }) << false << false;
}

void TestKeywordDetailModel::followsTheSession()
{
    QFETCH(Change, change);
    QFETCH(bool, shown);
    QFETCH(bool, quiet);
    KeywordDetailModel model(m_session.get(), ProgramOptions::instance());
    showBlue(model);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QStringList before = rowsOf(model);
    const Announcements announcements(&model);

    QVERIFY(change(m_session.get()));

    if (quiet)
        QCOMPARE(announcements.count(), 0);
    if (!shown) {
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.keyword());
        return;
    }
    // The keyword the session holds now, whatever object it is.
    QCOMPARE(model.keyword(), m_session->keyword(shop, blue));
    KeywordDetailModel afresh(m_session.get(), ProgramOptions::instance());
    afresh.show(m_session->keyword(shop, blue));
    QCOMPARE(rowsOf(model), rowsOf(afresh));
    if (quiet)
        QCOMPARE(rowsOf(model), before);
}

void TestKeywordDetailModel::storedResultChangesItsRowOnly_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("row");
    // Current rank, previous rank, change, best.
    QTest::addColumn<QStringList>("ranks");

    // Checked again on the day of the last check: the previous rank stays.
    QTest::newRow("better") << "Google" << "USA_English" << 1 << 0 << QStringList{"1", "9", "8", "1"};
    QTest::newRow("worse, in an area") << "Bing" << "United Kingdom_English" << 30 << 1
                                       << QStringList{"30", "20", "10", "30"};
    QTest::newRow("not found") << "Yahoo" << "USA_English" << 0 << 2 << QStringList{"Not in 100", "45", "55", ""};
    QTest::newRow("failed") << "Yahoo" << "USA_English" << -1 << 2 << QStringList{"Update Failed", "45", "0", ""};
}

void TestKeywordDetailModel::storedResultChangesItsRowOnly()
{
    QFETCH(QString, engine);
    QFETCH(QString, language);
    QFETCH(int, rank);
    QFETCH(int, row);
    QFETCH(QStringList, ranks);
    KeywordDetailModel model(m_session.get(), ProgramOptions::instance());
    showBlue(model);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList expected = rowsOf(model);
    const Announcements announcements(&model);

    QVERIFY(storeResult(m_session.get(), shop, blue, engine, language, rank));

    QCOMPARE(announcements.changedRows(), QList<int>{row});
    QCOMPARE(announcements.count(), 1);
    QStringList cells = expected.at(row).split(QLatin1Char('|'));
    for (int column = 0; column < ranks.size(); ++column)
        cells[Column::CurrentRankColumn + column] = ranks.at(column);
    cells[Column::UpdateTimeColumn] = ProgramClock::nowText();
    cells[Column::UrlColumn] = rank > 0 ? QStringLiteral("http://shop.com/blue-now") : QString();
    expected[row] = cells.join(QLatin1Char('|'));
    QCOMPARE(rowsOf(model), expected);
    // The failed check's cell offers the reasons, as the table always did.
    const QModelIndex current = model.index(row, Column::CurrentRankColumn);
    QCOMPARE(current.data(Qt::DecorationRole).isValid(), rank == -1);
}

void TestKeywordDetailModel::renamedProfileKeepsItsRows()
{
    KeywordDetailModel model(m_session.get(), ProgramOptions::instance());
    showBlue(model);
    const QString renamed = QStringLiteral("shop.org");
    QVERIFY(m_session->renameProfile(shop, renamed));
    QCOMPARE(model.rowCount(), 3);
    // Its results still reach their row under the new address.
    const Announcements announcements(&model);
    QVERIFY(storeResult(m_session.get(), renamed, blue, QStringLiteral("Google"), QStringLiteral("USA_English"), 2));
    QCOMPARE(announcements.changedRows(), QList<int>{0});
    QCOMPARE(model.index(0, Column::CurrentRankColumn).data().toString(), QStringLiteral("2"));
    // And its removal under the new address empties the table.
    QVERIFY(m_session->removeProfile(renamed));
    QCOMPARE(model.rowCount(), 0);
}

QTEST_MAIN(TestKeywordDetailModel)
#include "tst_keyworddetailmodel.moc"
