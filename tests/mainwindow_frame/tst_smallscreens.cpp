// The main window and every window its menus open, on the small screens
// users have: a netbook's 1024x600, and a laptop's 1920x1080 at twice the
// scale (QT_SCALE_FACTOR=2), which leaves 960x540 of room. Each window's
// smallest size, with a window manager's frame around it, fits the work area,
// and each opens inside it. The program is run once for each screen: with
// the argument "--scaled" on the second.

#include "tests/mainwindow_checks/ChecksFixture.h"

#include "core/session/ProfileSession.h"
#include "dialogs/categories/DialogManageProfileCategory.h"
#include "dialogs/notes/DialogAddNodeNote.h"
#include "dialogs/profilefiles/DialogImportProfileFromFile.h"
#include "dialogs/profiles/GetMetaKeywordsDialog.h"
#include "dialogs/proxies/DialogAddProxy.h"
#include "dialogs/updates/CheckUpdatesImpl.h"
#include "gui/ScreenFitFilter.h"
#include "tests/support/DesktopOpenRecorder.h"
#include "tests/support/LaptopScreen.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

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

// What keeps a window from fitting its screen's work area; empty where it fits.
QString fitFault(const QWidget* window)
{
    const QRect area = window->screen()->availableGeometry();
    const QSize least = window->minimumSizeHint() + kFrame;
    QStringList faults;
    if (least.width() > area.width() || least.height() > area.height())
        faults << QStringLiteral("needs at least %1x%2 with its frame").arg(least.width()).arg(least.height());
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
void keepPicture(QWidget* window)
{
    const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    const QSize room = window->screen()->availableGeometry().size();
    window->grab().save(QStringLiteral("%1/%2-%3x%4.png")
                            .arg(folder, QString::fromLatin1(window->metaObject()->className()))
                            .arg(room.width())
                            .arg(room.height()));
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
    QVERIFY2(room == QSize(1024, 600) || room == QSize(960, 540),
             qPrintable(QStringLiteral("%1x%2").arg(room.width()).arg(room.height())));
    QVERIFY(m_bench.start());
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
}

// Each entry of the menus, on a profile, opens its window (or a box, or a
// question first); each window fits.
void TestSmallScreens::everyWindowOfTheMenusFits()
{
    auto window = loadedWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    makeCurrent(profileTreeOf(window.get()), topLevelRow(profileTreeOf(window.get()), 0));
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
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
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
}

int main(int argc, char* argv[])
{
    // "--scaled": a 1920x1080 screen at twice the scale.
    const bool scaled = argc > 1 && qstrcmp(argv[1], "--scaled") == 0;
    if (scaled) {
        for (int i = 1; i + 1 < argc; ++i)
            argv[i] = argv[i + 1];
        --argc;
        qputenv("QT_SCALE_FACTOR", "2");
    }
    const QTemporaryDir screenFolder;
    if (!LaptopScreen::configure(screenFolder, scaled ? QSize(1920, 1080) : QSize(1024, 600)))
        return 1;
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestSmallScreens test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_smallscreens.moc"
