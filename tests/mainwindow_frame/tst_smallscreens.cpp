// The main window and every window its menus open, on the small screens
// users have: a netbook's 1024x600; a laptop's 1920x1080 at twice the scale
// (QT_SCALE_FACTOR=2), which leaves 960x540 of room; and a laptop's 1366x768
// with large fonts (QT_FONT_DPI=144), which Qt draws at one and a half times
// the scale, leaving 911x512. The windows are opened on a profile of 20
// variants with a keyword of 500 characters, which Compare Rank compares with
// a second profile. Each window's smallest size, with a window manager's
// frame around it, fits the work area, and each opens inside it; a window
// that asks to be maximised has a maximise button. Compare Rank's chart, at
// the window's size and at its smallest, keeps every point in its plot and
// its legend beside it, within the window. A window whose line tells that a
// read met damage in the data file still fits once the line shows, and the
// line shows its whole text, also at the window's smallest size. The
// program is run once for each screen: the table of screens is at the end.

#include "tests/mainwindow_checks/ChecksFixture.h"

#include "charts/ChartView.h"
#include "core/catalog/EngineList.h"
#include "core/session/ProfileSession.h"
#include "core/store/EngineKeyParts.h"
#include "dialogs/categories/DialogManageProfileCategory.h"
#include "dialogs/compare/DialogCompareRank.h"
#include "dialogs/notes/DialogAddNodeNote.h"
#include "dialogs/profilefiles/DialogImportProfileFromFile.h"
#include "dialogs/profiles/GetMetaKeywordsDialog.h"
#include "dialogs/proxies/DialogAddProxy.h"
#include "dialogs/updates/CheckUpdatesImpl.h"
#include "gui/ReadFailureLine.h"
#include "gui/ScreenFitFilter.h"
#include "tests/support/DesktopOpenRecorder.h"
#include "tests/support/LaptopScreen.h"
#include "tests/support/LongTexts.h"
#include "tests/support/ManyVariants.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

using namespace checks;

namespace {

// The frame of icewm's and openbox's windows with room to spare: the
// borders and the title bar.
const QSize kFrame(12, 36);

// Entries that start rank checks, remove what the test relies on, open web
// pages or quit: they open no window of their own.
const QStringList kNoWindow = {"action_Quit",
                               "action_Update_Project",
                               "actionUpdate_All_Projects",
                               "actionContinue_Updating_Current_Profile",
                               "actionUpdate_All_Profiles_in_Current_Category",
                               "action_Update_Keyword_Rank",
                               "actionUpdate_Remained_Keywords",
                               "actionUpdate_Selected_Keywords",
                               "actionUpdate_Group",
                               "actionGoogle",
                               "actionYahoo",
                               "actionBing",
                               "actionAsk",
                               "actionAOL",
                               "action_Remove_Project",
                               "actionRemove_All_Projects",
                               "action_Remove_Keyword",
                               "action_Online_Help",
                               "action_Feedback",
                               "actionForum",
                               "action_RSS",
                               "action_Twitter",
                               "actionFacebook",
                               "actionMySpace"};

// Two profiles of the keyword that Compare Rank compares, on the variants
// with the catalog's longest area names.
const QStringList kLongProfiles = {QStringLiteral("www.walking-boots-for-wide-feet.example"),
                                   QStringLiteral("www.mountain-outfitters.example")};
constexpr int kLongVariantCount = 20;

QStringList longestVariants()
{
    QStringList keys = allEngineList;
    std::stable_sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
        return a.section(QLatin1Char('_'), 1).size() > b.section(QLatin1Char('_'), 1).size();
    });
    return keys.mid(0, kLongVariantCount);
}

// A week of ranks of the long keyword on each variant of both profiles:
// Compare Rank draws a line for each, and a legend entry.
bool storeLongKeywordRanks()
{
    QSqlDatabase data = SqlDb::instance()->database();
    if (!data.transaction())
        return false;
    const QStringList variants = longestVariants();
    for (const QString& profile : kLongProfiles) {
        for (int variant = 0; variant < variants.size(); ++variant) {
            const EngineKeyParts key = EngineKeyParts::of(variants.at(variant));
            for (int day = 0; day < 7; ++day) {
                const QString time =
                    QDate::currentDate().addDays(-day).toString(Qt::ISODate) + QStringLiteral(" 10:00:00");
                if (!runSql(QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, nup_rank, nup_url, "
                                           "nup_time, pro_url) VALUES(?, ?, ?, ?, '', ?, ?)"),
                            {LongTexts::keyword500(), key.engineName, key.language, manyvariants::rankOn(variant, day),
                             time, profile}))
                    return false;
            }
        }
    }
    return data.commit();
}

bool fitsInto(const QSize& size, const QRect& area)
{
    return size.width() <= area.width() && size.height() <= area.height();
}

QString sizeText(const QSize& size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// What keeps a window from fitting its screen's work area; empty where it fits.
QString fitFault(const QWidget* window)
{
    const QRect area = window->screen()->availableGeometry();
    // The smallest size the window manager is told of, which it keeps to
    // (xfwm4), or squeezes the window below and cuts what does not fit
    // (icewm, openbox).
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize()) + kFrame;
    QStringList faults;
    if (!fitsInto(least, area))
        faults << QStringLiteral("needs at least %1 with its frame").arg(sizeText(least));
    // A window manager that keeps to the buttons a window offers maximises
    // only one that offers a maximise button (xfwm4); it leaves any other at
    // the size of its form.
    if (window->isMaximized() && !window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint))
        faults << QStringLiteral("asks to be maximised without a maximise button");
    if (!area.contains(window->frameGeometry()))
        faults << QStringLiteral("opens at %1x%2%3%4%5%6")
                      .arg(window->frameGeometry().width())
                      .arg(window->frameGeometry().height())
                      .arg(window->frameGeometry().x() < 0 ? "" : "+")
                      .arg(window->frameGeometry().x())
                      .arg(window->frameGeometry().y() < 0 ? "" : "+")
                      .arg(window->frameGeometry().y());
    if (faults.isEmpty())
        return QString();
    return QStringLiteral("%1 (%2): %3 on a work area of %4x%5")
        .arg(QString::fromLatin1(window->metaObject()->className()), window->windowTitle(),
             faults.join(QStringLiteral(", ")))
        .arg(area.width())
        .arg(area.height());
}

// A picture of the window as shown, when QUORVANE_SCREENSHOT_DIR names a
// folder, to be looked at.
void keepPicture(QWidget* window, const QString& suffix = QString())
{
    const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    const QSize room = window->screen()->availableGeometry().size();
    window->grab().save(QStringLiteral("%1/%2-%3x%4%5.png")
                            .arg(folder, QString::fromLatin1(window->metaObject()->className()))
                            .arg(room.width())
                            .arg(room.height())
                            .arg(suffix));
}

// What keeps Compare Rank's chart from being read: the chart past the
// window's edge (where it scrolls, the area it scrolls in), a point outside
// the plot, a legend entry missing, outside the chart or over its lines.
QStringList chartFaults(const QWidget* window)
{
    const auto* view = window->findChild<ChartView*>();
    if (!view || !view->chartSceneShown())
        return {QStringLiteral("shows no chart")};
    const QWidget* shown = view;
    for (const QWidget* outer = view->parentWidget(); outer && outer != window; outer = outer->parentWidget()) {
        if (qobject_cast<const QScrollArea*>(outer))
            shown = outer;
    }
    QStringList faults;
    if (!window->rect().contains(QRect(shown->mapTo(window, QPoint(0, 0)), shown->size())))
        faults << QStringLiteral("its chart reaches past the window's edge");
    for (const QString& fault :
         manyvariants::legendAndPlotFaults(*view->chartSceneShown(), int(kLongProfiles.size()) * kLongVariantCount))
        faults << QStringLiteral("its chart's %1").arg(fault);
    return faults;
}

// The faults faultsOf finds in the window as it is, and again at the
// window's smallest size, which icewm and openbox go below; each named by
// what the window shows (what).
QStringList faultsAsShownAndSmallest(QWidget* window, const std::function<QStringList(QWidget*)>& faultsOf,
                                     const QString& what, const QString& pictureSuffix)
{
    QStringList faults;
    for (const QString& fault : faultsOf(window))
        faults << what + QStringLiteral(": ") + fault;
    window->showNormal();
    window->resize(window->minimumSize());
    // The window is laid out for its new size once the resize has passed.
    QCoreApplication::sendPostedEvents();
    keepPicture(window, pictureSuffix + QStringLiteral("-smallest"));
    for (const QString& fault : faultsOf(window))
        faults << what + QStringLiteral(" at its smallest size: ") + fault;
    return faults;
}

// Compare Rank's chart as the window opens, and at its smallest size.
QStringList compareRankChartFaults(QWidget* window)
{
    return faultsAsShownAndSmallest(window, chartFaults, QStringLiteral("Compare Rank"), QString());
}

// What keeps the lines that tell a failed read from being read: a line
// cut short or past the window's edge, or the window past the work area.
QStringList readFailureLineFaultsAtItsSize(QWidget* window)
{
    QStringList faults;
    const QString fault = fitFault(window);
    if (!fault.isEmpty())
        faults << fault;
    for (const ReadFailureLine* line : window->findChildren<ReadFailureLine*>()) {
        if (!line->isVisible())
            continue;
        if (line->height() < line->heightForWidth(line->width()))
            faults << QStringLiteral("its read failure line is cut to %1 of %2 pixels")
                          .arg(line->height())
                          .arg(line->heightForWidth(line->width()));
        if (!window->rect().contains(QRect(line->mapTo(window, QPoint(0, 0)), line->size())))
            faults << QStringLiteral("its read failure line reaches past the window's edge");
    }
    return faults;
}

// The window once each of its lines tells a read that met damage, as it
// opens and at its smallest size.
QStringList readFailureLineFaults(QWidget* window)
{
    const QList<ReadFailureLine*> lines = window->findChildren<ReadFailureLine*>();
    if (lines.isEmpty())
        return {};
    for (ReadFailureLine* line : lines) {
        line->tell(true, true, QStringLiteral("The ranks of the day could not be read."));
        line->tell(true, true, QStringLiteral("The chart's ranks could not be read."));
    }
    QCoreApplication::sendPostedEvents();
    keepPicture(window, QStringLiteral("-damage"));
    return faultsAsShownAndSmallest(window, readFailureLineFaultsAtItsSize, QStringLiteral("With damage told"),
                                    QStringLiteral("-damage"));
}

// The menu bar's entries, those of submenus too, in the order shown.
QList<QAction*> entriesOf(const QList<QAction*>& actions)
{
    QList<QAction*> entries;
    for (QAction* action : actions) {
        if (QMenu* menu = action->menu())
            entries << entriesOf(menu->actions());
        else if (!action->isSeparator())
            entries << action;
    }
    return entries;
}

// Runs trigger and looks at each modal window it opens, then closes it.
// Returns the classes of the windows seen.
QStringList lookAtModals(const std::function<void()>& trigger, const std::function<void(QWidget*)>& look)
{
    QStringList seen;
    QWidget* last = nullptr;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == last || !modal->isVisible())
            return;
        last = modal;
        // The window as the user first sees it: laid out, fitted.
        QCoreApplication::sendPostedEvents();
        seen << QString::fromLatin1(modal->metaObject()->className());
        look(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    timer.start();
    trigger();
    timer.stop();
    return seen;
}

} // namespace

class TestSmallScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init() { m_bench.startCase(); }
    void cleanup() { m_bench.finishCase(); }

    void mainWindowFits();
    void everyWindowOfTheMenusFits();
    void windowsOfOtherWindowsFit_data();
    void windowsOfOtherWindowsFit();

private:
    WindowBench m_bench;
    std::unique_ptr<DesktopOpenRecorder> m_opened;
};

void TestSmallScreens::initTestCase()
{
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    QVERIFY2(room == QSize(1024, 600) || room == QSize(960, 540) || room == QSize(911, 512),
             qPrintable(sizeText(room)));
    QVERIFY(m_bench.start());
    QVERIFY(SqlDb::instance()->duplicateProfiles(kLongProfiles, {LongTexts::keyword500()}, longestVariants()));
    QVERIFY(storeLongKeywordRanks());
    m_opened = std::make_unique<DesktopOpenRecorder>();
    // As the program does at its start.
    ScreenFitFilter::installOnApplication();
}

void TestSmallScreens::cleanupTestCase()
{
    m_opened.reset();
    m_bench.stop();
}

void TestSmallScreens::mainWindowFits()
{
    auto window = loadedWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    keepPicture(window.get());
    const QString fault = fitFault(window.get());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    const QStringList damageFaults = readFailureLineFaults(window.get());
    QVERIFY2(damageFaults.isEmpty(), qPrintable(damageFaults.join(QStringLiteral("; "))));
}

// Each entry of the menus, on a profile, opens its window (or a box, or a
// question first); each window fits.
void TestSmallScreens::everyWindowOfTheMenusFits()
{
    auto window = loadedWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The long keyword of the first long profile: Compare Rank starts on it.
    const TreeRow keyword = rowAtPath(profileTreeOf(window.get()), {kLongProfiles.first(), LongTexts::keyword500()});
    QVERIFY(keyword.isValid());
    makeCurrent(profileTreeOf(window.get()), keyword);
    QStringList faults;
    QStringList seen;
    for (QAction* entry : entriesOf(window->menuBar()->actions())) {
        if (entry->isCheckable() || !entry->isEnabled() || kNoWindow.contains(entry->objectName()))
            continue;
        seen << lookAtModals([entry] { entry->trigger(); },
                             [&](QWidget* modal) {
                                 keepPicture(modal);
                                 const QString fault = fitFault(modal);
                                 if (!fault.isEmpty())
                                     faults << entry->objectName() + QStringLiteral(": ") + fault;
                                 if (qobject_cast<DialogCompareRank*>(modal))
                                     faults << compareRankChartFaults(modal);
                                 for (const QString& fault : readFailureLineFaults(modal))
                                     faults << entry->objectName() + QStringLiteral(": ") + fault;
                             });
        ModalSeam::reset();
        ModalSeam::setStrict(true);
        QVERIFY(waitForLoadEnd(window.get()));
    }
    seen.removeDuplicates();
    qInfo().noquote() << "windows seen:" << seen.join(QStringLiteral(", "));
    // The windows of the analysis, report and profile entries at least.
    for (const char* expected :
         {"DialogCompareRank", "DialogOptions", "DialogProfileManager", "DialogCompetitorManager", "DialogTempResults",
          "WizardAddKeywords", "DialogNewProject", "DialogGraphicPdf"})
        QVERIFY2(seen.contains(QLatin1String(expected)), expected);
    // One line each: the test's own message is cut after a thousand characters.
    for (const QString& fault : faults)
        qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults").arg(faults.size())));
}

void TestSmallScreens::windowsOfOtherWindowsFit_data()
{
    QTest::addColumn<QString>("window");
    for (const char* window : {"DialogManageProfileCategory", "DialogAddNodeNote", "DialogImportProfileFromFile",
                               "GetMetaKeywordsDialog", "DialogAddProxy", "CheckUpdatesImpl"})
        QTest::newRow(window) << QString::fromLatin1(window);
}

// The windows that the menus reach through another window, or only on
// conditions a quiet test home lacks (a category view, a file to import,
// an update server), opened as those windows open them.
void TestSmallScreens::windowsOfOtherWindowsFit()
{
    QFETCH(QString, window);
    ProfileSession session(SqlDb::instance());
    session.loadProfiles();
    std::unique_ptr<QDialog> dialog;
    if (window == QLatin1String("DialogManageProfileCategory"))
        dialog = std::make_unique<DialogManageProfileCategory>(&session);
    else if (window == QLatin1String("DialogAddNodeNote"))
        dialog = std::make_unique<DialogAddNodeNote>();
    else if (window == QLatin1String("DialogImportProfileFromFile"))
        dialog = std::make_unique<DialogImportProfileFromFile>();
    else if (window == QLatin1String("GetMetaKeywordsDialog"))
        dialog = std::make_unique<GetMetaKeywordsDialog>(nullptr, QStringLiteral("http://widgets-shop.com/"));
    else if (window == QLatin1String("DialogAddProxy"))
        dialog = std::make_unique<DialogAddProxy>(nullptr);
    else
        dialog = std::make_unique<CheckUpdatesImpl>(ProgramOptions::instance());
    // The update window closes itself at once where no server is set.
    dialog->show();
    QCoreApplication::sendPostedEvents();
    keepPicture(dialog.get());
    const QString fault = fitFault(dialog.get());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    const QStringList damageFaults = readFailureLineFaults(dialog.get());
    QVERIFY2(damageFaults.isEmpty(), qPrintable(damageFaults.join(QStringLiteral("; "))));
}

// The screens, one a run: the first without an argument, each other with
// its argument first (tests/mainwindow_frame/CMakeLists.txt runs them all).
struct Screen
{
    const char* argument;
    QSize size;
    // The variable the user sets for it, with its value; none for the first.
    const char* variable;
    const char* value;
};
const Screen kScreens[] = {
    {"", QSize(1024, 600), nullptr, nullptr},
    {"--scaled", QSize(1920, 1080), "QT_SCALE_FACTOR", "2"},
    {"--large-fonts", QSize(1366, 768), "QT_FONT_DPI", "144"},
};

int main(int argc, char* argv[])
{
    const Screen* screen = &kScreens[0];
    for (const Screen& other : kScreens) {
        if (argc > 1 && *other.argument && qstrcmp(argv[1], other.argument) == 0)
            screen = &other;
    }
    if (screen->variable) {
        for (int i = 1; i + 1 < argc; ++i)
            argv[i] = argv[i + 1];
        --argc;
        qputenv(screen->variable, screen->value);
    }
    const QTemporaryDir screenFolder;
    if (!LaptopScreen::configure(screenFolder, screen->size))
        return 1;
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestSmallScreens test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_smallscreens.moc"
