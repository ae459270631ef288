// A check run while the program's own windows read the data file, through the
// whole program on a real X display: History shows a profile whose history
// is many pages long while the engines' answers arrive. Every result reaches
// data.db as it comes, none waits beside the file, and no text blames
// another program for a wait.

#include "JourneyHome.h"
#include "JourneyProgram.h"
#include "X11Session.h"

#include "core/catalog/EngineHosts.h"
#include "core/store/SqlDb.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/GrowingCount.h"
#include "tests/support/TemporaryHome.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLoggingCategory>
#include <QTest>

#include <memory>

namespace {

const QString mainWindowTitle = QStringLiteral("^Quorvane [0-9]");
const QString historyTitle = QStringLiteral("^History Data$");
const QString site = QStringLiteral("garden-tools.example");
const QString askKey = QStringLiteral("Ask_USA_English");
// A cause a wait must not name unless another program has the file open.
const QString otherProgram = QStringLiteral("another program");

} // namespace

class TestJourneysReads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void resultsReachTheFileWhileHistoryShowsManyPages();

private:
    QString dataFile() const { return m_home->path() + QStringLiteral("/.local/share/Quorvane/data.db"); }
    // Where results the data file cannot take yet are kept.
    QString keptResults() const { return dataFile() + QStringLiteral("-waiting"); }
    int storedToday() const;
    // A text of any window of the program that names another program.
    QString blameOfAnotherProgram() const;
    QString artefact(const QString& name) const { return QStringLiteral(QUORVANE_ARTEFACT_DIR "/") + name; }

    X11Session m_x11;
    FixtureHttpServer m_engines;
    std::unique_ptr<TemporaryHome> m_home;
};

void TestJourneysReads::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=false"));
    QString reason;
    if (!X11Session::hasTools(&reason))
        QSKIP(qPrintable(reason));
    QVERIFY2(m_x11.start(&reason), qPrintable(reason));
    QVERIFY(m_engines.start());
    QDir().mkpath(QStringLiteral(QUORVANE_ARTEFACT_DIR));
}

void TestJourneysReads::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
}

void TestJourneysReads::cleanup()
{
    m_home.reset();
    m_engines.clearRoutes();
    m_engines.clearRequests();
    const QStringList frames = m_x11.takeFrameFaults();
    QVERIFY2(frames.isEmpty(), qPrintable(frames.join(QLatin1Char('\n'))));
}

int TestJourneysReads::storedToday() const
{
    const QList<QVariantList> rows =
        StoreFixture::rows(dataFile(), QStringLiteral("SELECT COUNT(*) FROM engines WHERE pro_url=? AND nup_time>=?"),
                           {site, QDate::currentDate().toString(Qt::ISODate)});
    return rows.isEmpty() ? -1 : rows.first().value(0).toInt();
}

QString TestJourneysReads::blameOfAnotherProgram() const
{
    return m_x11.waitForMatching(QString(), QString(), otherProgram, 0).text;
}

// The session's first result comes while History holds the first of many
// pages of the profile's history: the engines' answers are held back until
// then. Each result is in the file as it comes (the count grows while History
// stays open), nothing is kept in data.db-waiting, and neither a window nor
// the program's warnings say that another program holds the file.
void TestJourneysReads::resultsReachTheFileWhileHistoryShowsManyPages()
{
    QStringList keywords;
    for (int i = 1; i <= 60; ++i)
        keywords.append(QStringLiteral("garden tools model %1").arg(i, 3, 10, QLatin1Char('0')));
    // Eight days of history: 480 rows, some pages of History.
    QList<QDateTime> days;
    for (int day = 8; day >= 1; --day)
        days.append(QDateTime(QDate::currentDate().addDays(-day), QTime(9, 0)));
    prepareJourneyHome([](ProgramOptions&) {},
                       [&](SqlDb& store) {
                           QVERIFY(store.duplicateProfiles({site}, keywords, {askKey}));
                           storeJourneyResults(store, site, keywords, {askKey}, days);
                       });
    const FixtureRoute ask = FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web"));
    m_engines.addRoute(ask, FixtureResponse::stall());

    JourneyProgram program(*m_home, m_x11, m_engines.proxy().port());
    program.shortenWaits(0.1);
    const QString mainWindow = program.startAndWaitForLoadedWindow(m_x11, mainWindowTitle);
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(program.errors()));

    // Update Profile: the first questions reach the engines, which hold them.
    QVERIFY(m_x11.click(m_x11.waitForText(mainWindowTitle, QStringLiteral("QTreeViewRow"), site)));
    m_x11.key(QStringLiteral("ctrl+u"));
    QVERIFY2(m_engines.waitForRequests(1, 30000), qPrintable(program.errors()));
    QCOMPARE(storedToday(), 0);

    // History, on the profile: its newest rows show, and more pages wait.
    m_x11.focus(mainWindow);
    m_x11.key(QStringLiteral("ctrl+h"));
    const QString history = m_x11.waitForWindow(historyTitle);
    QVERIFY(!history.isEmpty());
    QVERIFY(m_x11.click(m_x11.waitForText(historyTitle, QStringLiteral("QTreeWidgetItem"), site)));
    // The window opens on the first keyword; the profile shows the others too.
    QVERIFY(m_x11.waitForMatching(historyTitle, QStringLiteral("QTableCell"),
                                  QStringLiteral("^garden tools model 0([1-6][0-9]|0[2-9])$"), 20000)
                .isValid());

    // The engines answer now, and go on answering at once.
    m_engines.clearRoutes();
    const FixtureResponse page = FixtureResponse::file(QStringLiteral("checking/ask_page0.html"));
    m_engines.addRoute(ask, page);
    m_engines.answerStalled(ask, page);

    // Every result reaches the file while History stays open; a count that
    // stands still for 15 s means results wait.
    QString blame;
    const auto lookForBlame = [&] {
        if (blame.isEmpty())
            blame = blameOfAnotherProgram();
        return false;
    };
    const int stored = waitForGrowingCount([&] { return storedToday(); }, int(keywords.size()), 15000, lookForBlame);
    m_x11.screenshot(artefact(QStringLiteral("history-during-run.png")));
    QVERIFY2(stored == keywords.size(), qPrintable(QStringLiteral("%1 of %2 results stored with History open; %3")
                                                       .arg(stored)
                                                       .arg(keywords.size())
                                                       .arg(program.errors())));
    QVERIFY2(blame.isEmpty(), qPrintable(blame));
    QVERIFY(!m_x11.waitForWindow(historyTitle, 0).isEmpty());
    QVERIFY(!QFile::exists(keptResults()));

    // The run ends as usual.
    QVERIFY(m_x11
                .waitForMatching(mainWindowTitle, QStringLiteral("ElidingLabel"), QStringLiteral("^Last updated on "),
                                 60000)
                .isValid());
    m_x11.focus(history);
    m_x11.key(QStringLiteral("Escape"));
    QVERIFY(m_x11.waitForWindowGone(historyTitle));
    QVERIFY2(program.quit(m_x11, mainWindow), qPrintable(program.errors()));
    QVERIFY2(!program.errors().contains(otherProgram) && !program.errors().contains(QLatin1String("kept")),
             qPrintable(program.errors()));
    QVERIFY(!QFile::exists(keptResults()));
    QCOMPARE(storedToday(), int(keywords.size()));
}

QTEST_GUILESS_MAIN(TestJourneysReads)
#include "tst_journeys_reads.moc"
