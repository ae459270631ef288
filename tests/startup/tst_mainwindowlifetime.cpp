// The main window's construction and teardown in process: stored profiles
// and keywords reach the tree and the start-up load ends with the window
// usable; closing while a check runs ends within a bounded time, keeps what
// was stored and saves the options.

#include "app/MainWindow.h"
#include "tests/support/ProfileTreeRows.h"
#include "core/checking/KeywordCheckService.h"
#include "core/model/EngineItem.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "gui/ModalSeam.h"
#include "tests/support/TemporaryHome.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

bool run(const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query(SqlDb::instance()->database());
    if (!query.prepare(sql))
        return false;
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec();
}

int count(const QString& sql)
{
    QSqlQuery query(SqlDb::instance()->database());
    return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
}

QString text(const QString& sql)
{
    QSqlQuery query(SqlDb::instance()->database());
    return query.exec(sql) && query.next() ? query.value(0).toString() : QStringLiteral("<no row>");
}

} // namespace

class TestMainWindowLifetime : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void storedProfilesReachTheTree();
    void closingDuringACheckEndsSoonAndKeepsStoredResults();

private:
    std::unique_ptr<TemporaryHome> m_home;
};

void TestMainWindowLifetime::initTestCase()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    ModalSeam::setStrict(true);
    ProgramOptions::instance()->load();
    QVERIFY(SqlDb::instance()->isOpen());
    QVERIFY(
        run(QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count, engines) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("example.com"), QStringLiteral("2026-01-01 10:00:00"), 2,
             QStringLiteral("Google_USA_English")}));
    for (const char* keyword : {"alpha", "beta"})
        QVERIFY(
            run(QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES (?, ?, ?)"),
                {QStringLiteral("example.com"), QStringLiteral("2026-01-01 10:00:00"), QString::fromLatin1(keyword)}));
    // A profile whose engine list was never stored, and one without keywords.
    QVERIFY(run(QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count) VALUES (?, ?, ?)"),
                {QStringLiteral("second.org"), QStringLiteral("2026-01-01 11:00:00"), 1}));
    QVERIFY(run(QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES (?, ?, ?)"),
                {QStringLiteral("second.org"), QStringLiteral("2026-01-01 11:00:00"), QStringLiteral("gamma")}));
    QVERIFY(run(QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, nup_rank, nup_url, "
                               "nup_time, pro_url) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("gamma"), QStringLiteral("Bing"), QStringLiteral("Canada_French"), 0, 7, QString(),
                 QStringLiteral("2026-01-02 10:00:00"), QStringLiteral("second.org")}));
    QVERIFY(run(QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count) VALUES (?, ?, ?)"),
                {QStringLiteral("empty.net"), QStringLiteral("2026-01-01 12:00:00"), 0}));
    QVERIFY(run(QStringLiteral("INSERT INTO category(category) VALUES (?)"), {QStringLiteral("Shops")}));
    ProgramOptions::instance()->isLoadLastCategory = true;
    ProgramOptions::instance()->lastCategory = QStringLiteral("Shops");
    ProgramOptions::instance()->save();

    QVERIFY(run(QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, nup_rank, nup_url, "
                               "nup_time, pro_url) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("alpha"), QStringLiteral("Google"), QStringLiteral("USA_English"), 0, 4,
                 QStringLiteral("http://example.com/"), QStringLiteral("2026-01-02 10:00:00"),
                 QStringLiteral("example.com")}));
}

void TestMainWindowLifetime::cleanupTestCase()
{
    QVERIFY(ModalSeam::errors().isEmpty());
    ProgramOptions::destroyInstance();
    SqlDb::resetInstance();
    m_home.reset();
}

void TestMainWindowLifetime::storedProfilesReachTheTree()
{
    auto window = std::make_unique<MainWindow>();
    window->show();
    const ProfileTreeView* tree = profileTreeOf(window.get());
    QCOMPARE(topLevelRowCount(tree), 3);
    TreeRow profile = topLevelRow(tree, 0);
    QCOMPARE(profile->text(0), QStringLiteral("example.com"));
    QCOMPARE(profile->data(0, Qt::UserRole).toString(), QStringLiteral("profile"));
    QCOMPARE(profile->childCount(), 2);
    QCOMPARE(profile->child(0)->text(0), QStringLiteral("alpha"));
    QCOMPARE(profile->child(1)->data(0, Qt::UserRole).toString(), QStringLiteral("keyword"));
    // The last category is chosen again at once; it holds no profile, so the
    // profiles with keywords are hidden and no item is current.
    QCOMPARE(currentRowOf(tree), TreeRow());
    QVERIFY(profile->isHidden());
    QVERIFY(!topLevelRow(tree, 2)->isHidden());

    // The start-up load runs 200 ms after construction and leaves the window usable.
    QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QProgressDialog*>() != nullptr, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(window->isEnabled() && !window->findChild<QProgressDialog*>()->isVisible(), 5000);

    // The stored categories follow "All Profiles"; the last one is chosen again.
    auto* categories = window->findChild<QComboBox*>(QStringLiteral("comboBoxProfileCategory"));
    QCOMPARE(categories->count(), 2);
    QCOMPARE(categories->itemText(0), QStringLiteral("All Profiles"));
    QCOMPARE(categories->currentText(), QStringLiteral("Shops"));

    // Closing stores the engine list a profile lacks, from its first keyword;
    // a stored list and a profile without keywords stay as they are.
    window->close();
    QCOMPARE(text(QStringLiteral("SELECT engines FROM projects WHERE pro_url='second.org'")),
             QStringLiteral("Bing_Canada_French"));
    QCOMPARE(text(QStringLiteral("SELECT engines FROM projects WHERE pro_url='example.com'")),
             QStringLiteral("Google_USA_English"));
    QVERIFY(text(QStringLiteral("SELECT engines FROM projects WHERE pro_url='empty.net'")).isNull());
}

void TestMainWindowLifetime::closingDuringACheckEndsSoonAndKeepsStoredResults()
{
    // Long waits before every request: the check is still running at the close.
    ProgramOptions* options = ProgramOptions::instance();
    options->setCheckKeywordDelay(60);
    options->setApplyDelayIndex(1);
    options->save();

    auto* window = new MainWindow;
    window->show();
    auto* service = window->findChild<KeywordCheckService*>();
    QVERIFY(service);

    std::vector<std::unique_ptr<EngineItem>> owned;
    QList<EngineItem*> items;
    for (int i = 0; i < 6; ++i) {
        owned.push_back(std::make_unique<EngineItem>());
        EngineItem* item = owned.back().get();
        item->engineName = QStringLiteral("Google");
        item->language = QStringLiteral("USA_English");
        item->keywordId = QStringLiteral("alpha");
        item->proUrl = QStringLiteral("example.com");
        items << item;
    }
    service->checkEngineItems(items);
    QVERIFY(service->isServiceRunning());
    // The workers, in their long waits, are on the service's own pool: Qt's
    // painting shares the global one and would wait behind them.
    QTRY_VERIFY_WITH_TIMEOUT(service->activeWorkerCount() > 0, 30000);
    QVERIFY(service->isServiceRunning());

    // The waits end at once: the window does not wait for its bound on the
    // workers (a hung worker would hold it that long).
    QElapsedTimer timer;
    timer.start();
    window->close();
    delete window;
    QVERIFY2(timer.elapsed() < MainWindow::workerShutdownTimeoutMs, qPrintable(QString::number(timer.elapsed())));

    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM engines WHERE keyword_id='alpha' AND nup_rank=4")), 1);
    // The teardown saved the options; a new set reads them back.
    ProgramOptions::instance()->load();
    QCOMPARE(ProgramOptions::instance()->getCheckKeywordDelay(), 60);
}

QTEST_MAIN(TestMainWindowLifetime)
#include "tst_mainwindowlifetime.moc"
