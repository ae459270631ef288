// A user's journeys through the whole program on a real X display, driven
// through its menus, keys and dialogs, with a loopback proxy answering as the
// search engines. Each journey starts from a home of its own and checks what
// a user would: windows, files on disk and the data file.

#include "JourneyProgram.h"
#include "X11Session.h"

#include "core/catalog/EngineHosts.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/TemporaryHome.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QString mainWindowTitle = QStringLiteral("^Quorvane [0-9]");
const QString askKey = QStringLiteral("Ask_USA_English");

// Rows of a query on the data file, read through a connection of our own.
QList<QVariantList> rowsOf(const QString& dataFile, const QString& sql)
{
    QList<QVariantList> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("journey"));
        db.setDatabaseName(dataFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=3000"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql)) {
                while (query.next()) {
                    QVariantList row;
                    for (int column = 0; column < query.record().count(); ++column)
                        row.append(query.value(column));
                    rows.append(row);
                }
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("journey"));
    return rows;
}

} // namespace

class TestJourneys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void scheduleFallsDueAndExportsReports();

private:
    // Options and data of a home, written with the program's own store
    // before the program starts.
    void prepareHome(const std::function<void(ProgramOptions&)>& options,
                     const std::function<void(SqlDb&)>& data = {});
    QString dataFile() const { return m_home->path() + QStringLiteral("/.local/share/Quorvane/data.db"); }
    QString artefact(const QString& name) const { return QStringLiteral(QUORVANE_ARTEFACT_DIR "/") + name; }

    X11Session m_x11;
    FixtureHttpServer m_engines;
    std::unique_ptr<TemporaryHome> m_home;
};

void TestJourneys::initTestCase()
{
    QString reason;
    if (!m_x11.start(&reason))
        QSKIP(qPrintable(reason));
    QVERIFY(m_engines.start());
    // widgets-shop.com is first on this page, bluewidget.net third.
    m_engines.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web")),
                       FixtureResponse::file(QStringLiteral("checking/ask_page0.html")).withDelay(100));
    QDir().mkpath(QStringLiteral(QUORVANE_ARTEFACT_DIR));
}

void TestJourneys::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
}

void TestJourneys::cleanup()
{
    m_home.reset();
}

void TestJourneys::prepareHome(const std::function<void(ProgramOptions&)>& options,
                               const std::function<void(SqlDb&)>& data)
{
    ProgramOptions* set = ProgramOptions::instance();
    set->load();
    set->setCheckForUpdatesOnStartup(false);
    set->setAutoUpdateOnStartup(false);
    set->setScheduleEnabled(false);
    set->setShowPopupAfterProfilesAutoUpdated(false);
    set->setResultDepth(10);
    set->setApplyDelayIndex(0);
    options(*set);
    set->save();
    SqlDb* store = SqlDb::instance();
    if (data)
        data(*store);
    SqlDb::resetInstance();
    ProgramOptions::destroyInstance();
}

// Journey 4: the schedule falls due on the program's clock, checks every
// profile through the engines and writes the automatic reports.
void TestJourneys::scheduleFallsDueAndExportsReports()
{
    QTemporaryDir reports;
    prepareHome(
        [&](ProgramOptions& o) {
            o.setScheduleEnabled(true);
            o.setCheckForScheduleEvery(1);
            o.setLastScheduleTime(QStringLiteral("2027-03-01T10:00:00"));
            o.setAutoExportProfilesDataBySchedule(true);
            o.setAutoExportLocation(reports.path());
            o.setAutoExportFormat(QStringLiteral("CSV"));
        },
        [](SqlDb& store) {
            QVERIFY(store.duplicateProfiles({QStringLiteral("widgets-shop.com")},
                                            {QStringLiteral("blue widgets"), QStringLiteral("red widgets")}, {askKey}));
            QVERIFY(store.duplicateProfiles({QStringLiteral("bluewidget.net")}, {QStringLiteral("widgets")}, {askKey}));
        });

    JourneyProgram program(*m_home, m_x11, m_engines.proxy().port());
    // A few seconds before the schedule's time.
    program.setClockStart(QStringLiteral("2027-03-01T09:59:55"));
    QVERIFY(program.start());
    const QString mainWindow = m_x11.waitForWindow(mainWindowTitle);
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(program.errors()));

    // The run ends with the automatic reports and their box.
    const QString box = m_x11.waitForWindow(QStringLiteral("^Auto Export$"), 60000);
    QVERIFY2(!box.isEmpty(), qPrintable(program.errors()));
    m_x11.screenshot(artefact(QStringLiteral("journey4-schedule.png")));
    const QStringList files = QDir(reports.path()).entryList({QStringLiteral("*.csv")}, QDir::Files);
    QCOMPARE(files.size(), 2);
    QVERIFY2(files.filter(QStringLiteral("widgets-shop.com")).size() == 1, qPrintable(files.join(QLatin1Char(' '))));
    QVERIFY2(files.filter(QStringLiteral("bluewidget.net")).size() == 1, qPrintable(files.join(QLatin1Char(' '))));

    // The ranks are stored on the schedule's day, the program's today.
    const QList<QVariantList> ranks = rowsOf(
        dataFile(), QStringLiteral("SELECT pro_url, keyword_id, nup_rank FROM engines WHERE substr(nup_time,1,10)="
                                   "'2027-03-01' ORDER BY pro_url, keyword_id"));
    QCOMPARE(ranks, (QList<QVariantList>{{QStringLiteral("bluewidget.net"), QStringLiteral("widgets"), 3},
                                         {QStringLiteral("widgets-shop.com"), QStringLiteral("blue widgets"), 1},
                                         {QStringLiteral("widgets-shop.com"), QStringLiteral("red widgets"), 1}}));

    // "No": the folder is not opened. Then the user quits.
    m_x11.focus(box);
    m_x11.key(QStringLiteral("Escape"));
    QVERIFY(m_x11.waitForWindowGone(QStringLiteral("^Auto Export$")));
    QVERIFY2(program.quit(m_x11, mainWindow), qPrintable(program.errors()));
    const QList<QVariantList> next = rowsOf(m_home->path() + QStringLiteral("/.config/Quorvane/settings.db"),
                                            QStringLiteral("SELECT value FROM settings WHERE "
                                                           "key='configuration/lastScheduleTime'"));
    QCOMPARE(next, (QList<QVariantList>{{QStringLiteral("2027-03-02T10:00:00")}}));
}

QTEST_GUILESS_MAIN(TestJourneys)
#include "tst_journeys.moc"
