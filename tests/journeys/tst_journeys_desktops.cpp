// Journeys on the desktops users have, with the keywords they have: question-
// style keywords of 85 and 300 Latin characters and one of 45 CJK characters
// on a profile of the catalog's 13 variants with the longest area names, on a
// laptop's screen (1366x768) under icewm and under openbox, each with its
// panel at the bottom and at the top. What is checked is what the X server
// shows (frames, the work area) and where the program's map of its widgets
// puts them.

#include "JourneyHome.h"
#include "JourneyProgram.h"
#include "X11Session.h"

#include "core/catalog/EngineList.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/TemporaryHome.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(X11Session::WindowManager)
Q_DECLARE_METATYPE(X11Session::PanelEdge)

namespace {

const QString mainWindowTitle = QStringLiteral("^Quorvane [0-9]");
const QString site = QStringLiteral("widgets-shop.com");
// An ordinary question of a keyword; one as long as a search box takes; and
// a CJK one as wide as the first.
const QString keyword85 =
    QStringLiteral("which waterproof hiking boots with wide toe boxes are best for long winter trails now");
const QString keyword300 = QStringLiteral(
    "how can we compare the monthly search rankings of an independent online shop that sells handmade leather "
    "wallets, belts and bags against the large marketplaces in several countries and languages at once, and which "
    "free or low cost tools report the changes every day without logging in to every engine");
const QString keywordCjk45 = QString::fromUtf8(
    "\xe5\x86\xac\xe5\xad\xa3\xe9\x95\xbf\xe8\xb7\x9d\xe7\xa6\xbb\xe5\xbe\x92\xe6\xad\xa5\xe6\x97\xb6\xe9\x80\x82"
    "\xe5\x90\x88\xe5\xae\xbd\xe8\x84\x9a\xe7\x9a\x84\xe9\x98\xb2\xe6\xb0\xb4\xe7\x99\xbb\xe5\xb1\xb1\xe9\x9d\xb4"
    "\xe5\xba\x94\xe8\xaf\xa5\xe5\xa6\x82\xe4\xbd\x95\xe6\x8c\x91\xe9\x80\x89\xe4\xbb\xa5\xe5\x8f\x8a\xe5\x9c\xa8"
    "\xe5\x93\xaa\xe9\x87\x8c\xe5\x8f\xaf\xe4\xbb\xa5\xe4\xb9\xb0\xe5\x88\xb0\xe4\xbb\xb7\xe6\xa0\xbc\xe5\xae\x9e"
    "\xe6\x83\xa0\xe5\x8f\x88\xe8\x80\x90\xe7\x94\xa8\xe7\x9a\x84\xe6\xad\xa3\xe5\x93\x81\xe8\xa1\x8c\xe8\xb4\xa7");

// The catalog's 13 variants whose area and language names are longest.
QStringList longestVariants()
{
    QStringList keys = allEngineList;
    std::stable_sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
        return a.section(QLatin1Char('_'), 1).size() > b.section(QLatin1Char('_'), 1).size();
    });
    return keys.mid(0, 13);
}

QString described(const QRect& rect)
{
    return rect.isValid()
               ? QStringLiteral("%1x%2 at %3,%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y())
               : QStringLiteral("unknown");
}

// Waits up to timeoutMs for a state, asking again every tenth of a second.
bool waitUntil(const std::function<bool()>& state, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!state()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(100);
    }
    return true;
}

} // namespace

class TestDesktopJourneys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dialogsOpenCentredOverTheMainWindow_data() { addDesktops(); }
    void dialogsOpenCentredOverTheMainWindow();
    void restoredLargerWindowKeepsItsTitleBarInTheWorkArea_data() { addDesktops(); }
    void restoredLargerWindowKeepsItsTitleBarInTheWorkArea();
    void screenFitFramesARestoredWindowEveryTime_data() { addDesktops(); }
    void screenFitFramesARestoredWindowEveryTime();
    void longKeywordsAndManyVariantsStayUsable_data() { addDesktops(); }
    void longKeywordsAndManyVariantsStayUsable();
    void menuWindowsFitSmallScreens_data();
    void menuWindowsFitSmallScreens();

private:
    // The table of desktops: each window manager with its panel at the
    // bottom and at the top.
    static void addDesktops();
    // The display of the current row, started (on the screen given, if
    // any, its programs drawn at scale); false when it was not (the row
    // skipped for tools not installed, failed otherwise).
    bool startDesktop(const QSize& screen = QSize(), int scale = 1);
    // A short name of the current row for the pictures' file names.
    QString desktopTag() const;
    QString artefact(const QString& name) const
    {
        return QStringLiteral(QUORVANE_ARTEFACT_DIR "/desktops-%1-%2").arg(desktopTag(), name);
    }
    // A home with the profile of long keywords on 13 long-named variants,
    // with results of the last six days and of today; its reports go to
    // reportFolder.
    void prepareLongKeywordsHome(const QString& reportFolder);
    // The program started on that home, its reports going to m_reports:
    // its main window, empty when it did not show.
    QString startOnLongKeywords();
    // How far a dialog's frame is from where it belongs, as the server
    // shows them: centred over the main window's frame, moved inside the
    // work area where it would pass an edge. Empty once it is there
    // (within the frame's own size, which QDialog's placing reckons only
    // roughly); what was seen when it does not get there.
    QString placementFault(const QString& dialog, const QString& mainWindow) const;
    // What keeps a table's rank columns from being seen: each must be
    // shown whole, beside the keywords' column, within the table (its
    // first at the table's start, every one once scrolled to).
    QStringList rankColumnFaults(const QString& titlePattern, const QString& what) const;
    // What keeps the named window from fitting the work area.
    QString widthFault(const QString& windowId, const QString& what) const;
    // What keeps the window manager from keeping the window inside the work
    // area whatever its kind: a smallest size that does not fit with the
    // frame, or a maximised window that does not offer maximising.
    QString sizeHintsFault(const QString& windowId, const QString& what) const;

    std::unique_ptr<X11Session> m_x11;
    FixtureHttpServer m_engines;
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<QTemporaryDir> m_reports;
    std::unique_ptr<JourneyProgram> m_program;
};

void TestDesktopJourneys::initTestCase()
{
    QCOMPARE(keyword85.size(), 85);
    QCOMPARE(keyword300.size(), 300);
    QCOMPARE(keywordCjk45.size(), 45);
    QVERIFY(m_engines.start());
    QDir().mkpath(QStringLiteral(QUORVANE_ARTEFACT_DIR));
}

void TestDesktopJourneys::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
}

void TestDesktopJourneys::cleanup()
{
    m_program.reset();
    m_reports.reset();
    m_home.reset();
    if (m_x11) {
        // Every window the journey met had its whole frame, title bar
        // included, inside the work area, as the server saw it.
        const QStringList frames = m_x11->takeFrameFaults();
        m_x11.reset();
        QVERIFY2(frames.isEmpty(), qPrintable(frames.join(QLatin1Char('\n'))));
    }
}

void TestDesktopJourneys::addDesktops()
{
    QTest::addColumn<X11Session::WindowManager>("manager");
    QTest::addColumn<X11Session::PanelEdge>("panel");
    using Manager = X11Session::WindowManager;
    using Edge = X11Session::PanelEdge;
    QTest::newRow("icewm, panel at the bottom") << Manager::IceWm << Edge::Bottom;
    QTest::newRow("icewm, panel at the top") << Manager::IceWm << Edge::Top;
    QTest::newRow("openbox, panel at the bottom") << Manager::Openbox << Edge::Bottom;
    QTest::newRow("openbox, panel at the top") << Manager::Openbox << Edge::Top;
}

bool TestDesktopJourneys::startDesktop(const QSize& screen, int scale)
{
    QFETCH(X11Session::WindowManager, manager);
    QFETCH(X11Session::PanelEdge, panel);
    QString reason;
    if (!X11Session::hasTools(&reason, manager)) {
        QTest::qSkip(qPrintable(reason), __FILE__, __LINE__);
        return false;
    }
    m_x11 = std::make_unique<X11Session>(manager, panel);
    if (screen.isValid())
        m_x11->setScreen(screen, scale);
    if (!m_x11->start(&reason)) {
        m_x11.reset();
        QTest::qFail(qPrintable(reason), __FILE__, __LINE__);
        return false;
    }
    return true;
}

QString TestDesktopJourneys::desktopTag() const
{
    if (!m_x11)
        return QStringLiteral("none");
    QString tag = QStringLiteral("%1-%2").arg(
        m_x11->windowManager() == X11Session::WindowManager::Openbox ? QStringLiteral("openbox")
                                                                     : QStringLiteral("icewm"),
        m_x11->panelEdge() == X11Session::PanelEdge::Top ? QStringLiteral("top") : QStringLiteral("bottom"));
    if (m_x11->screen().size() != QSize(1366, 768) || m_x11->scale() != 1)
        tag +=
            QStringLiteral("-%1x%2x%3").arg(m_x11->screen().width()).arg(m_x11->screen().height()).arg(m_x11->scale());
    return tag;
}

void TestDesktopJourneys::prepareLongKeywordsHome(const QString& reportFolder)
{
    const QStringList variants = longestVariants();
    prepareJourneyHome(
        [&](ProgramOptions& o) { o.setAutoExportLocation(reportFolder); },
        [&](SqlDb& store) {
            const QStringList keywords = {keyword85, keyword300, keywordCjk45, QStringLiteral("blue widgets")};
            QVERIFY(store.duplicateProfiles({site}, keywords, variants));
            // The Competitor Manager shows its table for a competitor of the profile.
            QVERIFY(store.appendCompetitorForProfile(QStringLiteral("bluewidget.net"), site));
            QList<QDateTime> times;
            for (int day = 6; day >= 1; --day)
                times.append(QDateTime::currentDateTime().addDays(-day));
            times.append(QDateTime::currentDateTime().addSecs(-60));
            storeJourneyResults(store, site, keywords, variants, times);
        });
}

QString TestDesktopJourneys::startOnLongKeywords()
{
    m_reports = std::make_unique<QTemporaryDir>();
    prepareLongKeywordsHome(m_reports->path());
    m_program = std::make_unique<JourneyProgram>(*m_home, *m_x11, m_engines.proxy().port());
    return m_program->startAndWaitForLoadedWindow(*m_x11, mainWindowTitle);
}

QString TestDesktopJourneys::placementFault(const QString& dialog, const QString& mainWindow) const
{
    QString seen;
    const bool placed = waitUntil(
        [&] {
            const QRect frame = m_x11->frameOf(dialog);
            const QRect inside = m_x11->placeOf(dialog);
            const QRect main = m_x11->frameOf(mainWindow);
            const QRect area = m_x11->workArea();
            if (!frame.isValid() || !inside.isValid() || !main.isValid() || !area.isValid()) {
                seen = QStringLiteral("frames not known yet");
                return false;
            }
            QRect wanted = frame;
            wanted.moveCenter(main.center());
            wanted.moveLeft(qMax(area.left(), qMin(wanted.left(), area.right() + 1 - wanted.width())));
            wanted.moveTop(qMax(area.top(), qMin(wanted.top(), area.bottom() + 1 - wanted.height())));
            const int slackX = frame.width() - inside.width() + 2;
            const int slackY = frame.height() - inside.height() + 2;
            seen = QStringLiteral("frame %1, over the main window's %2 it belongs at %3 (work area %4)")
                       .arg(described(frame), described(main), described(wanted), described(area));
            return qAbs(frame.left() - wanted.left()) <= slackX && qAbs(frame.top() - wanted.top()) <= slackY &&
                   area.contains(frame);
        },
        5000);
    return placed ? QString() : seen;
}

QString TestDesktopJourneys::widthFault(const QString& windowId, const QString& what) const
{
    // The inside: a maximised window's border may run past the screen's
    // edges (icewm), its frame is checked as every window's is.
    const QRect area = m_x11->workArea();
    const QRect inside = m_x11->placeOf(windowId);
    if (inside.isValid() && area.isValid() && inside.width() <= area.width())
        return QString();
    return QStringLiteral("%1 is %2 pixels wide in a work area of %3").arg(what).arg(inside.width()).arg(area.width());
}

QString TestDesktopJourneys::sizeHintsFault(const QString& windowId, const QString& what) const
{
    const X11Session::ManagerHints hints = m_x11->managerHintsOf(windowId);
    const QRect area = m_x11->workArea();
    QStringList faults;
    // The smallest size, which a window manager keeps to (xfwm4) or
    // squeezes the window below, cutting what does not fit (icewm, openbox).
    const QSize least =
        hints.minimum + QSize(hints.frame.left() + hints.frame.right(), hints.frame.top() + hints.frame.bottom());
    if (hints.minimum.isValid() && (least.width() > area.width() || least.height() > area.height()))
        faults.append(QStringLiteral("needs at least %1x%2 with its frame in a work area of %3x%4")
                          .arg(least.width())
                          .arg(least.height())
                          .arg(area.width())
                          .arg(area.height()));
    // icewm and openbox maximise what asks to be; xfwm4 only what also
    // offers it, and leaves the rest at the size of its form.
    if (hints.maximised && !hints.offersMaximising)
        faults.append(QStringLiteral("is maximised without offering it"));
    return faults.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(what, faults.join(QStringLiteral(", ")));
}

QStringList TestDesktopJourneys::rankColumnFaults(const QString& titlePattern, const QString& what) const
{
    // The keywords' table: the widest one whose first column is the
    // keywords; a view laid over that column (to keep it in place) starts
    // where the table does.
    X11Session::Table table;
    QList<X11Session::Table> tables;
    const bool shown = waitUntil([&] {
        tables = m_x11->tablesOf(titlePattern);
        table = X11Session::Table();
        for (const X11Session::Table& candidate : tables) {
            if (candidate.columns.size() > table.columns.size() && !candidate.columns.isEmpty() &&
                candidate.columns.first().text.startsWith(QLatin1String("Keyword")))
                table = candidate;
        }
        return table.columns.size() >= 2;
    });
    if (!shown)
        return {QStringLiteral("%1: no table of keywords and ranks is shown").arg(what)};
    // Where the ranks can show: right of the keywords' column as it is drawn.
    int keywordsRight = table.columns.first().rect.right();
    for (const X11Session::Table& over : tables) {
        if (over.name != table.name && !over.columns.isEmpty() &&
            over.columns.first().text == table.columns.first().text &&
            qAbs(over.viewport.left() - table.viewport.left()) <= 2)
            keywordsRight = qMax(keywordsRight, qMin(over.columns.first().rect.right(), over.viewport.right()));
    }
    const QRect room(QPoint(keywordsRight + 1, table.viewport.top()), table.viewport.bottomRight());
    QStringList faults;
    const QList<X11Session::Place> ranks = table.columns.mid(1);
    const QRect first = ranks.first().rect;
    if (!room.isValid() || first.left() < room.left() || first.right() > room.right())
        faults.append(QStringLiteral("%1: the first rank column \"%2\" (%3) is not whole in view right of the "
                                     "keywords, which end at x %4 of a table to x %5")
                          .arg(what, ranks.first().text, described(first))
                          .arg(keywordsRight)
                          .arg(table.viewport.right()));
    QStringList tooWide;
    for (const X11Session::Place& column : ranks) {
        if (column.rect.width() > room.width())
            tooWide.append(column.text);
    }
    if (!tooWide.isEmpty())
        faults.append(QStringLiteral("%1: %2 of %3 rank columns can never be seen whole beside the keywords "
                                     "(room %4 pixels)")
                          .arg(what)
                          .arg(tooWide.size())
                          .arg(ranks.size())
                          .arg(qMax(0, room.width())));
    return faults;
}

// Every dialog opened from the menus opens centred over the main window, its
// whole frame in the work area, also with the panel at the top, where the
// program once put each one into the work area's top-left corner.
void TestDesktopJourneys::dialogsOpenCentredOverTheMainWindow()
{
    if (!startDesktop())
        return;
    const QString mainWindow = startOnLongKeywords();
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(m_program->errors()));
    JourneyProgram& program = *m_program;
    QVERIFY(m_x11->click(m_x11->waitForText(mainWindowTitle, QStringLiteral("QTreeViewRow"), site)));

    struct Opened
    {
        QString menu;
        QString entry;
        QString title;
    };
    const QList<Opened> dialogs = {
        {QStringLiteral("Profile"), QStringLiteral("Set Search Engine"), QStringLiteral("^Set Search Engine$")},
        {QStringLiteral("Profile"), QStringLiteral("Duplicate Profiles"), QStringLiteral("^Duplicate Profiles$")},
        {QStringLiteral("Keyword"), QStringLiteral("Add New Keywords"),
         QStringLiteral("^Add New Keywords For Profile: ")},
        {QStringLiteral("Tools"), QStringLiteral("Manage Proxy"), QStringLiteral("^Manage Proxy$")},
        {QStringLiteral("Tools"), QStringLiteral("Manage Note"), QStringLiteral("^Manage Note$")},
        {QStringLiteral("Tools"), QStringLiteral("Keywords Combine"), QStringLiteral("^Keywords Combine$")},
        {QStringLiteral("Tools"), QStringLiteral("Manage Profiles and Keywords Order"),
         QStringLiteral("^Manage Profiles and Keywords Order$")},
        {QStringLiteral("Tools"), QStringLiteral("Options"), QStringLiteral("^Options$")},
        {QStringLiteral("Help"), QStringLiteral("About"), QStringLiteral("^About$")},
    };
    QStringList faults;
    for (const Opened& opened : dialogs) {
        m_x11->focus(mainWindow);
        QVERIFY2(m_x11->chooseMenu(mainWindowTitle, opened.menu, opened.entry), qPrintable(opened.entry));
        const QString dialog = m_x11->waitForWindow(opened.title);
        QVERIFY2(!dialog.isEmpty(), qPrintable(opened.title));
        const QString fault = placementFault(dialog, mainWindow);
        if (!fault.isEmpty())
            faults.append(QStringLiteral("%1: %2").arg(opened.entry, fault));
        const QString wide = widthFault(dialog, opened.entry);
        if (!wide.isEmpty())
            faults.append(wide);
        if (&opened == &dialogs.first())
            m_x11->screenshot(artefact(QStringLiteral("dialog.png")));
        m_x11->focus(dialog);
        m_x11->key(QStringLiteral("Escape"));
        QVERIFY2(m_x11->waitForWindowGone(opened.title), qPrintable(opened.title));
    }
    QVERIFY2(program.quit(*m_x11, mainWindow), qPrintable(program.errors()));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// The main window restored at the size a larger monitor left it keeps its
// whole frame, title bar included, in the work area, start after start: the
// window manager tells of the frame at a moment of its own.
void TestDesktopJourneys::restoredLargerWindowKeepsItsTitleBarInTheWorkArea()
{
    if (!startDesktop())
        return;
    prepareJourneyHome([](ProgramOptions&) {},
                       [](SqlDb& store) {
                           QVERIFY(store.duplicateProfiles({site}, {QStringLiteral("blue widgets")},
                                                           {QStringLiteral("Ask_USA_English")}));
                       });
    const int starts = 5;
    QStringList faults;
    for (int start = 1; start <= starts; ++start) {
        storeMainWindowPlace(m_home->path(), QPoint(40, 30), QSize(1880, 1140));
        JourneyProgram program(*m_home, *m_x11, m_engines.proxy().port());
        const QString mainWindow = program.startAndWaitForLoadedWindow(*m_x11, mainWindowTitle);
        QVERIFY2(!mainWindow.isEmpty(), qPrintable(program.errors()));
        QString seen;
        if (!m_x11->waitForFrameInWorkArea(mainWindow, &seen, 5000))
            faults.append(QStringLiteral("start %1, once loaded: %2").arg(start).arg(seen));
        for (const QString& fault : m_x11->takeFrameFaults())
            faults.append(QStringLiteral("start %1: %2").arg(start).arg(fault));
        const QString wide = widthFault(mainWindow, QStringLiteral("the main window"));
        if (!wide.isEmpty())
            faults.append(QStringLiteral("start %1: %2").arg(start).arg(wide));
        if (start == 1)
            m_x11->screenshot(artefact(QStringLiteral("restored.png")));
        QVERIFY2(program.quit(*m_x11, mainWindow), qPrintable(program.errors()));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// The screen fit alone, started many times over (the program's own start
// takes longer): a window restored at a larger monitor's size, opened after
// another window had been framed, gets its whole frame into the work area
// every time, however late the window manager tells of the frame.
void TestDesktopJourneys::screenFitFramesARestoredWindowEveryTime()
{
    if (!startDesktop())
        return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), m_x11->display());
    const int starts = 10;
    QStringList faults;
    for (int start = 1; start <= starts; ++start) {
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(QUORVANE_WINDOW_PROBE), {});
        QVERIFY(probe.waitForStarted(10000));
        const QString window = m_x11->waitForWindow(QStringLiteral("^Probe window$"));
        QVERIFY2(!window.isEmpty(), qPrintable(QString::fromLocal8Bit(probe.readAllStandardError())));
        for (const QString& fault : m_x11->takeFrameFaults())
            faults.append(QStringLiteral("start %1: %2").arg(start).arg(fault));
        if (start == 1)
            m_x11->screenshot(artefact(QStringLiteral("probe.png")));
        probe.terminate();
        QVERIFY(probe.waitForFinished(10000));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// The profile of long keywords on 13 variants: the summary shows ranks
// beside the keywords; a 300-character keyword selected leaves the window at
// the user's size and its chart's legend beside the lines; its quick print is
// made without a question; the Competitor Manager shows ranks, Compare Rank
// and Temp Results fit the screen, and the Profile Manager's rank bands show
// Rank whole.
void TestDesktopJourneys::longKeywordsAndManyVariantsStayUsable()
{
    if (!startDesktop())
        return;
    const QString mainWindow = startOnLongKeywords();
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(m_program->errors()));
    JourneyProgram& program = *m_program;
    const QString main = mainWindowTitle;
    QStringList faults;
    const QRect before = m_x11->frameOf(mainWindow);

    // The summary of the profile. The program selects a keyword of its own
    // once loaded: a click that came before is given again.
    bool summaryShown = false;
    for (int attempt = 0; attempt < 3 && !summaryShown; ++attempt) {
        QVERIFY(m_x11->click(m_x11->waitForText(main, QStringLiteral("QTreeViewRow"), site)));
        summaryShown = m_x11->waitForText(main, QStringLiteral("QTableCell"), keyword85, 3000).isValid();
    }
    m_x11->screenshot(artefact(QStringLiteral("summary.png")));
    QVERIFY(summaryShown);
    faults += rankColumnFaults(main, QStringLiteral("summary"));

    // The longest keyword: its chart and legend; the window keeps its size.
    QVERIFY(m_x11->click(m_x11->waitForText(main, QStringLiteral("QTreeViewRow"), keyword300)));
    QList<X11Session::Place> entries;
    waitUntil([&] {
        entries = m_x11->placesOf(main, QStringLiteral("QLegendEntry"));
        return entries.size() >= 13;
    });
    m_x11->screenshot(artefact(QStringLiteral("long-keyword.png")));
    const QRect after = m_x11->frameOf(mainWindow);
    if (after.width() != before.width())
        faults.append(QStringLiteral("the main window went from %1 to %2 with the long keyword selected")
                          .arg(described(before), described(after)));
    const QString wide = widthFault(mainWindow, QStringLiteral("the main window"));
    if (!wide.isEmpty())
        faults.append(wide);
    if (entries.size() != 13)
        faults.append(QStringLiteral("the legend shows %1 of 13 variants").arg(entries.size()));
    // The legend's text stays off the lines: outside the box that the
    // chart's points span.
    QRect points;
    for (const X11Session::Place& point : m_x11->placesOf(main, QStringLiteral("QGraphicsItem"))) {
        if (point.text.contains(QLatin1String("Rank")))
            points = points.united(point.rect);
    }
    for (const X11Session::Place& entry : entries) {
        if (points.isValid() && entry.rect.adjusted(1, 1, -1, -1).intersects(points)) {
            faults.append(QStringLiteral("the legend entry \"%1\" (%2) lies over the chart's lines (%3)")
                              .arg(entry.text, described(entry.rect), described(points)));
            break;
        }
    }

    // The quick print of that keyword: every keyword has today's results,
    // so nothing is asked, and the long name still makes a file.
    QVERIFY(m_x11->click(m_x11->waitForNamed(main, QStringLiteral("toolButtonQuickKeywordPrint"))));
    const QString generated = QStringLiteral("Report Generated!");
    // The boxes the quick print shows: the question, a box of trouble, or
    // the one that tells where the print is.
    X11Session::Place box;
    const auto nextBox = [&] {
        box = X11Session::Place();
        waitUntil(
            [&] {
                const QList<X11Session::Place> labels = m_x11->placesOf(QStringLiteral("."), QStringLiteral("QLabel"));
                for (const X11Session::Place& label : labels) {
                    if (label.name == QLatin1String("qt_msgbox_label"))
                        box = label;
                }
                return box.isValid();
            },
            30000);
    };
    nextBox();
    m_x11->screenshot(artefact(QStringLiteral("quick-print.png")));
    if (box.windowTitle == QLatin1String("Quick Print")) {
        faults.append(QStringLiteral("the quick print asked about keywords without today's data"));
        const QString title = QRegularExpression::escape(box.windowTitle);
        QVERIFY(m_x11->click(m_x11->waitForText(title, QStringLiteral("QPushButton"), QStringLiteral("Yes"))));
        QVERIFY(m_x11->waitForWindowGone(title));
        nextBox();
    }
    if (box.windowTitle != generated)
        faults.append(QStringLiteral("the quick print of the long keyword was not made: %1 %2")
                          .arg(box.windowTitle, box.text.left(200)));
    const QStringList pdfs = QDir(m_reports->path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    if (box.windowTitle == generated && pdfs.size() != 1)
        faults.append(QStringLiteral("the quick print wrote %1 files").arg(pdfs.size()));
    if (box.isValid()) {
        // Every box of the print has an OK; the one that tells where the
        // print is has Open beside it, and no button that Escape presses.
        // The box is gone once the program's map no longer shows its button.
        const QString title = QStringLiteral("^%1$").arg(QRegularExpression::escape(box.windowTitle));
        QVERIFY(m_x11->click(m_x11->waitForText(title, QStringLiteral("QPushButton"), QStringLiteral("OK"))));
        QVERIFY(waitUntil([&] { return m_x11->placesOf(title, QStringLiteral("QPushButton")).isEmpty(); }));
    }

    // The Competitor Manager, maximised, with the profile's keywords.
    m_x11->focus(mainWindow);
    QVERIFY(m_x11->click(m_x11->waitForText(main, QStringLiteral("QTreeViewRow"), site)));
    QVERIFY(m_x11->chooseMenu(main, QStringLiteral("Tools"), QStringLiteral("Competitor Manager")));
    const QString competitorsTitle = QStringLiteral("^Competitor Manager$");
    const QString competitors = m_x11->waitForWindow(competitorsTitle);
    QVERIFY(!competitors.isEmpty());
    m_x11->screenshot(artefact(QStringLiteral("competitor-manager.png")));
    faults += rankColumnFaults(competitorsTitle, QStringLiteral("Competitor Manager"));
    const QString competitorsWide = widthFault(competitors, QStringLiteral("the Competitor Manager"));
    if (!competitorsWide.isEmpty())
        faults.append(competitorsWide);
    m_x11->focus(competitors);
    m_x11->key(QStringLiteral("Escape"));
    QVERIFY(m_x11->waitForWindowGone(competitorsTitle));

    // Compare Rank and Temp Results offer the long keyword in a box: the
    // box does not make them wider than the screen.
    const QList<QPair<QString, QString>> maximised = {
        {QStringLiteral("Compare Rank"), QStringLiteral("^Compare Rank$")},
        {QStringLiteral("Temp Results"), QStringLiteral("^Get Temp Results$")}};
    for (const auto& [entry, title] : maximised) {
        m_x11->focus(mainWindow);
        QVERIFY(m_x11->chooseMenu(main, QStringLiteral("Tools"), entry));
        const QString window = m_x11->waitForWindow(title);
        QVERIFY2(!window.isEmpty(), qPrintable(title));
        m_x11->screenshot(
            artefact(entry.toLower().replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral(".png")));
        const QString fault = widthFault(window, entry);
        if (!fault.isEmpty())
            faults.append(fault);
        m_x11->focus(window);
        m_x11->key(QStringLiteral("Escape"));
        QVERIFY2(m_x11->waitForWindowGone(title), qPrintable(title));
    }

    // The Profile Manager's rank bands of a day of the profile's chart.
    m_x11->focus(mainWindow);
    m_x11->key(QStringLiteral("ctrl+p ctrl+m"));
    const QString managerTitle = QStringLiteral("^Profile Manager$");
    const QString manager = m_x11->waitForWindow(managerTitle);
    QVERIFY(!manager.isEmpty());
    QVERIFY(m_x11->click(m_x11->waitForText(managerTitle, QStringLiteral("QTreeWidgetItem"), site)));
    X11Session::Place point;
    waitUntil([&] {
        const QList<X11Session::Place> nodes = m_x11->placesOf(managerTitle, QStringLiteral("QGraphicsItem"));
        point = nodes.isEmpty() ? X11Session::Place() : nodes.last();
        return point.isValid();
    });
    QVERIFY(m_x11->rightClick(point));
    QVERIFY(m_x11->click(m_x11->waitForText(QStringLiteral("^$"), QStringLiteral("QAction"),
                                            QStringLiteral("Refresh Keywords By Rank Range"))));
    QList<X11Session::Table> bands;
    waitUntil([&] {
        bands.clear();
        for (const X11Session::Table& table : m_x11->tablesOf(managerTitle)) {
            for (const X11Session::Place& column : table.columns) {
                if (column.text == QLatin1String("Rank"))
                    bands.append(table);
            }
        }
        return !bands.isEmpty();
    });
    m_x11->screenshot(artefact(QStringLiteral("rank-bands.png")));
    if (bands.isEmpty())
        faults.append(QStringLiteral("the Profile Manager shows no table with a Rank column"));
    for (const X11Session::Table& table : bands) {
        for (const X11Session::Place& column : table.columns) {
            const bool whole =
                column.rect.left() >= table.viewport.left() && column.rect.right() <= table.viewport.right();
            if (column.text == QLatin1String("Rank") && !whole)
                faults.append(
                    QStringLiteral("the Profile Manager's Rank column (%1) is cut by its table's edge at x %2")
                        .arg(described(column.rect))
                        .arg(table.viewport.right()));
        }
    }
    m_x11->focus(manager);
    m_x11->key(QStringLiteral("Escape"));
    QVERIFY(m_x11->waitForWindowGone(managerTitle));

    QVERIFY2(program.quit(*m_x11, mainWindow), qPrintable(program.errors()));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestDesktopJourneys::menuWindowsFitSmallScreens_data()
{
    QTest::addColumn<X11Session::WindowManager>("manager");
    QTest::addColumn<X11Session::PanelEdge>("panel");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("scale");
    using Manager = X11Session::WindowManager;
    const X11Session::PanelEdge bottom = X11Session::PanelEdge::Bottom;
    for (const Manager manager : {Manager::IceWm, Manager::Openbox}) {
        const char* name = manager == Manager::IceWm ? "icewm" : "openbox";
        QTest::addRow("%s, 1024x600", name) << manager << bottom << QSize(1024, 600) << 1;
        QTest::addRow("%s, 1920x1080 at twice the scale", name) << manager << bottom << QSize(1920, 1080) << 2;
    }
}

// On a netbook's screen and on a small high-resolution laptop's at twice
// the scale, the main window and every window the menus open have their
// whole frame in the work area, as the server sees them; none is wider than
// it (Compare Rank once was 1,253 pixels wide at least); each one's smallest
// size fits it too, and each maximised one offers to be maximised (Compare
// Rank once did not, and xfwm4 left it at 900x620, past the screen's edge).
void TestDesktopJourneys::menuWindowsFitSmallScreens()
{
    QFETCH(QSize, screen);
    QFETCH(int, scale);
    if (!startDesktop(screen, scale))
        return;
    const QString mainWindow = startOnLongKeywords();
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(m_program->errors()));
    QString seen;
    QVERIFY2(m_x11->waitForFrameInWorkArea(mainWindow, &seen), qPrintable(seen));
    const QString mainHints = sizeHintsFault(mainWindow, QStringLiteral("the main window"));
    QVERIFY2(mainHints.isEmpty(), qPrintable(mainHints));
    m_x11->screenshot(artefact(QStringLiteral("main-window.png")));
    QVERIFY(m_x11->click(m_x11->waitForText(mainWindowTitle, QStringLiteral("QTreeViewRow"), site)));

    struct Opened
    {
        const char* menu;
        const char* entry;
        const char* title;
    };
    const Opened windows[] = {
        {"Profile", "Set Search Engine", "^Set Search Engine$"},
        {"Profile", "Duplicate Profiles", "^Duplicate Profiles$"},
        {"Keyword", "Add New Keywords", "^Add New Keywords For Profile: "},
        {"View", "History", "^History Data$"},
        {"Tools", "Manage Proxy", "^Manage Proxy$"},
        {"Tools", "Manage Note", "^Manage Note$"},
        {"Tools", "Keywords Combine", "^Keywords Combine$"},
        {"Tools", "Compare Rank", "^Compare Rank$"},
        {"Tools", "Profile Manager", "^Profile Manager$"},
        {"Tools", "Competitor Manager", "^Competitor Manager$"},
        {"Tools", "Manage Profiles and Keywords Order", "^Manage Profiles and Keywords Order$"},
        {"Tools", "Temp Results", "^Get Temp Results$"},
        {"Tools", "Options", "^Options$"},
        {"Help", "Feature Status", "^Feature Status$"},
        {"Help", "About", "^About$"},
    };
    QStringList faults;
    for (const Opened& opened : windows) {
        const QString entry = QString::fromLatin1(opened.entry);
        const QString title = QString::fromLatin1(opened.title);
        m_x11->focus(mainWindow);
        QVERIFY2(m_x11->chooseMenu(mainWindowTitle, QString::fromLatin1(opened.menu), entry), opened.entry);
        const QString window = m_x11->waitForWindow(title);
        QVERIFY2(!window.isEmpty(), opened.title);
        if (!m_x11->waitForFrameInWorkArea(window, &seen))
            faults.append(QStringLiteral("%1: %2").arg(entry, seen));
        const QString wide = widthFault(window, entry);
        if (!wide.isEmpty())
            faults.append(wide);
        const QString hints = sizeHintsFault(window, entry);
        if (!hints.isEmpty())
            faults.append(hints);
        if (entry == QLatin1String("Compare Rank"))
            m_x11->screenshot(artefact(QStringLiteral("compare-rank.png")));
        m_x11->focus(window);
        m_x11->key(QStringLiteral("Escape"));
        QVERIFY2(m_x11->waitForWindowGone(title), opened.title);
    }
    QVERIFY2(m_program->quit(*m_x11, mainWindow), qPrintable(m_program->errors()));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestDesktopJourneys)
#include "tst_journeys_desktops.moc"
