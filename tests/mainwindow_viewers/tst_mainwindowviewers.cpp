// The main window's commands that open the history, the notes manager and
// the profile overview.
#include "app/MainWindow.h"
#include "tests/support/ProfileTreeRows.h"
#include "charts/ChartScene.h"
#include "charts/KeywordLine.h"
#include "core/ProgramClock.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "dialogs/storereads/BackgroundReads.h"
#include "gui/ModalSeam.h"
#include "tests/support/TemporaryHome.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLoggingCategory>
#include <QPointer>
#include <QProgressDialog>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// The program clock is started at noon of this day in initTestCase, so stored times and chart
// ranges are reckoned from it and not from the machine's date.
const QDate kToday(2024, 1, 31);

// Runs trigger, which should open one modal window, lets look at it and
// closes it; answers the window's class name ("" when none showed).
QString runModal(const std::function<void()>& trigger, const std::function<void(QWidget*)>& look = {})
{
    // Stays empty when no modal window shows before the deadline; callers compare the returned
    // class name to tell which dialog opened.
    QString seen;
    QTimer timer;
    timer.setInterval(5);
    // Polling gives up after twenty seconds without a modal window, so a command that opens
    // nothing does not leave the timer running for the rest of the test.
    QDeadlineTimer deadline(20000);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            if (deadline.hasExpired())
                timer.stop();
            return;
        }
        // The timer is stopped before looking and closing, so the handler runs once for the one
        // dialog found.
        timer.stop();
        seen = QString::fromLatin1(modal->metaObject()->className());
        if (look)
            look(modal);
        // Rejecting ends the dialog's own event loop, which lets trigger, and then runModal,
        // return.
        qobject_cast<QDialog*>(modal)->reject();
    });
    // The timer must run before trigger: a modal dialog's exec() does not return until the dialog
    // closes, so only a timer firing inside that nested loop can find and close it.
    timer.start();
    trigger();
    return seen;
}

// Engine titles in the scene's line order, such as "Google_USA_English"; the tests compare this
// order as well as the names.
QStringList lineTitles(const ChartScene* scene)
{
    QStringList titles;
    for (const KeywordLine* line : scene->getLines())
        titles.append(line->engineTitle());
    return titles;
}

} // namespace

class TestMainWindowViewers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void historyShowsTheLoadedProfilesAndRestoresTheWindow();
    void profileManagerOpensOnTheFirstProfile();
    void closingTheNoteManagerRedrawsTheChart();

private:
    // Actions are found by object name; a name the window does not use yields a null pointer.
    QAction* action(const char* name) const { return m_window->findChild<QAction*>(QLatin1String(name)); }

    // Made in initTestCase before the options and the store are loaded, and released last in
    // cleanupTestCase.
    std::unique_ptr<TemporaryHome> m_home;
    // Each test function gets a new window from init, and cleanup destroys it.
    std::unique_ptr<MainWindow> m_window;
};

void TestMainWindowViewers::initTestCase()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=false"));
    ProgramClock::startAt(QDateTime(kToday, QTime(12, 0)));
    ProgramOptions* options = ProgramOptions::instance();
    // The saved options turn off the update check, the schedule and the update on start-up before
    // any window is made.
    options->load();
    options->setCheckForUpdatesOnStartup(false);
    options->setScheduleEnabled(false);
    options->setAutoUpdateOnStartup(false);
    options->save();
    SqlDb* store = SqlDb::instance();
    // One profile with one keyword on two engine variants; the history and notes tests expect
    // exactly these two chart lines, in this order.
    QVERIFY(store->duplicateProfiles({QStringLiteral("a.com")}, {QStringLiteral("alpha")},
                                     {QStringLiteral("Google_USA_English"), QStringLiteral("Bing_USA_English")}));
    QSqlQuery query(store->database());
    // A single stored result (rank 4) for alpha's Google variant, so the keyword has something to
    // draw.
    QVERIFY(query.exec(QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, nup_rank, nup_url, "
                                      "nup_time, pro_url) VALUES('alpha', 'Google', 'USA_English', 4, 'http://a.com/', "
                                      "'2024-01-30 10:00:00', 'a.com')")));
}

void TestMainWindowViewers::init()
{
    ModalSeam::reset();
    // Strict mode for every test; the errors it collects are checked in cleanup.
    ModalSeam::setStrict(true);
    // Any warning matching "No matching signal" fails the running test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("No matching signal")));
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    // Loading counts as done once a progress dialog exists but is hidden and the window is
    // enabled; the tests act only after this.
    const auto loaded = [this] {
        const auto* progress = m_window->findChild<QProgressDialog*>();
        return progress && !progress->isVisible() && m_window->isEnabled();
    };
    QVERIFY(QTest::qWaitFor(loaded, 10000));
}

void TestMainWindowViewers::cleanup()
{
    // The window is destroyed first, and only then is the wait made for its background reads to
    // become idle.
    m_window.reset();
    QVERIFY(QTest::qWaitFor([] { return BackgroundReads::isIdle(); }, 10000));
    // The message lists each collected error, one per line.
    QVERIFY2(ModalSeam::errors().isEmpty(), qPrintable(ModalSeam::errors().join(QLatin1Char('\n'))));
    ModalSeam::reset();
}

void TestMainWindowViewers::cleanupTestCase()
{
    SqlDb::resetInstance();
    ProgramOptions::destroyInstance();
    ProgramClock::reset();
    m_home.reset();
}

void TestMainWindowViewers::historyShowsTheLoadedProfilesAndRestoresTheWindow()
{
    // The window is hidden first, so seeing it visible while the history is open shows that the
    // command itself brought it back.
    m_window->hide();
    bool windowShown = false;
    QStringList chartLines;
    QString firstProfile;
    const QString opened = runModal([this] { action("action_History")->trigger(); },
                                    [&](QWidget* history) {
                                        windowShown = m_window->isVisible();
                                        firstProfile = history->findChild<QTreeWidget*>()->topLevelItem(0)->text(0);
                                        chartLines = lineTitles(history->findChild<ChartScene*>());
                                    });
    QCOMPARE(opened, QStringLiteral("DialogDetail"));
    QVERIFY(windowShown);
    QCOMPARE(firstProfile, QStringLiteral("a.com"));
    // Drawn from the main window's loaded keyword.
    QCOMPARE(chartLines, (QStringList{"Google_USA_English", "Bing_USA_English"}));
}

void TestMainWindowViewers::profileManagerOpensOnTheFirstProfile()
{
    QString current;
    const QString opened =
        runModal([this] { action("action_Profile_Manager")->trigger(); },
                 [&](QWidget* overview) { current = overview->findChild<QTreeWidget*>()->currentItem()->text(0); });
    QCOMPARE(opened, QStringLiteral("DialogProfileManager"));
    QCOMPARE(current, QStringLiteral("a.com"));
}

void TestMainWindowViewers::closingTheNoteManagerRedrawsTheChart()
{
    // The keyword row is searched for recursively under the profile rows, and only the first exact
    // match is taken.
    ProfileTreeView* tree = profileTreeOf(m_window.get());
    const QModelIndexList keyword = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("alpha"), 1,
                                                         Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!keyword.isEmpty());
    // Making alpha current fills the main chart with its lines before the notes manager is opened.
    makeCurrent(tree, TreeRow(tree, keyword.constFirst()));
    auto* chart = m_window->findChild<ChartScene*>();
    QVERIFY(!chart->getLines().isEmpty());
    // A QPointer becomes null when its object is deleted; below, this shows that the chart's lines
    // were made anew after the dialog closed.
    const QPointer<KeywordLine> before = chart->getLines().constFirst();

    QStringList listed;
    const QString opened = runModal([this] { action("action_Manage_Note")->trigger(); },
                                    [&](QWidget* manager) {
                                        auto* profiles =
                                            manager->findChild<QComboBox*>(QStringLiteral("comboBoxProfile"));
                                        // The profile combo box is read item by item; only "a.com"
                                        // is expected in it.
                                        for (int i = 0; i < profiles->count(); ++i)
                                            listed.append(profiles->itemText(i));
                                    });
    QCOMPARE(opened, QStringLiteral("DialogManageNote"));
    QCOMPARE(listed, QStringList{"a.com"});
    // The chart was made anew for the notes as they are now.
    QVERIFY(before.isNull());
    QCOMPARE(lineTitles(chart), (QStringList{"Google_USA_English", "Bing_USA_English"}));
}

QTEST_MAIN(TestMainWindowViewers)
#include "tst_mainwindowviewers.moc"
