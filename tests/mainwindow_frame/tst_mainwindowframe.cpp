// The finished main window frame: every menu and tool-bar entry reaches its
// handler (a window, a web page, or a command of a later subsystem), the
// adaptation of icons and shortcuts, the status bar, the tray icon and
// bringing the window back, the Options launchers and the report alert.

#include "app/MainWindow.h"
#include "app/WebAddresses.h"
#include "core/options/ProgramOptions.h"
#include "dialogs/updates/CheckUpdatesWorker.h"
#include "gui/ModalSeam.h"
#include "net/UpdateAddress.h"
#include "tests/mainwindow_frame/FormTable.h"
#include "tests/support/DesktopOpenRecorder.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/TemporaryHome.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// Messages collected by recordingHandler during one test. init clears them, and cleanup fails the
// test if any remain, so a single stray warning fails the test that produced it.
QStringList g_badMessages;
// Handler that was active before recordingHandler was installed. It is chained to so output still
// appears, and it is reinstalled by cleanupTestCase.
QtMessageHandler g_previousHandler = nullptr;

// Records only messages containing one of four fragments: unmatched signal connections, files that
// cannot be opened, and icon or pixmap complaints. Every message, recorded or not, is then passed
// on unchanged.
void recordingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("No matching signal")) || message.contains(QLatin1String("Cannot open")) ||
        message.contains(QLatin1String("QIcon")) || message.contains(QLatin1String("QPixmap")))
        g_badMessages << message;
    // Forwarding is skipped when no earlier handler pointer was returned at install time.
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Linear search of the static form table by object name. The result points into
// FormTable::kActions and needs no freeing. A name absent from the table gives nullptr, which the
// menu walk turns into a failure.
const FormTable::Action* formAction(const QString& name)
{
    for (const auto& action : FormTable::kActions)
        if (name == QLatin1String(action.name))
            return &action;
    return nullptr;
}

// Shortcuts the window changes after the form has set them.
QKeySequence adaptedShortcut(const FormTable::Action& action)
{
    const QString name = QString::fromLatin1(action.name);
    // The note manager's form shortcut is replaced by Alt+E. The next three entries lose theirs
    // and expect an empty sequence. Any other entry keeps the shortcut written in the form table.
    if (name == QLatin1String("action_Manage_Note"))
        return QKeySequence(QStringLiteral("Alt+E"));
    if (name == QLatin1String("actionTemp_Results") || name == QLatin1String("actionBasicHTML") ||
        name == QLatin1String("actionKeywords_Compare"))
        return QKeySequence();
    return QKeySequence(QString::fromLatin1(action.shortcut));
}

// What a modal window looked like when it opened.
struct SeenModal
{
    // Meta-object class name of the active modal widget. It stays empty when no modal window
    // appeared before runModal returned.
    QString className;
    // Current index of a child QStackedWidget named stackedWidget, which is how the Options
    // dialog's page is read. Windows without one leave -1.
    int optionsPage = -1;
};

// Runs trigger, which should open one modal window; looks at it, lets act
// handle it (it may press a button), and otherwise closes it with Reject.
SeenModal runModal(const std::function<void()>& trigger, const std::function<void(QWidget*)>& act = {})
{
    SeenModal seen;
    // trigger() blocks inside the modal window's own event loop. This timer keeps firing in that
    // nested loop, which is the only point where the window can be inspected and closed.
    QTimer timer;
    timer.setInterval(5);
    // Counts polls that found no modal. At 5 ms each, the limit of 4000 bounds the wait, after
    // which the timer stops and trigger is left to return on its own.
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            // A loaded machine can take seconds to build a dialog (the options
            // dialog lists every text codec): give up only after 20 s.
            if (++ticks > 4000)
                timer.stop();
            return;
        }
        // Stopping at the first sighting makes act run once. A second modal opened from inside act
        // is therefore not handled by this timer.
        timer.stop();
        seen.className = QString::fromLatin1(modal->metaObject()->className());
        // Read before act runs, so the page is the one the dialog opened on, not one act switched
        // to.
        if (auto* pages = modal->findChild<QStackedWidget*>(QStringLiteral("stackedWidget")))
            seen.optionsPage = pages->currentIndex();
        if (act)
            act(modal);
        // act may already have closed the window, for example by pressing OK or Cancel. Only a
        // window still visible is closed here: a QDialog through reject(), so it takes its cancel
        // path, and any other widget through close().
        if (modal->isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    });
    timer.start();
    // When no modal opens, trigger returns without running the event loop, the timer never fires,
    // and the returned record keeps its defaults.
    trigger();
    timer.stop();
    return seen;
}

// Every window of a class as it is shown, with its window type and parent.
class ShownWindows : public QObject
{
public:
    // Filters events of the whole application, so windows of any parent are seen. The filter is
    // removed in the destructor, so the object must live from before the trigger until the checks.
    explicit ShownWindows(const char* className) : m_className(className) { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }

    struct Seen
    {
        // Window type and parent read at the moment of the Show event.
        Qt::WindowType type = Qt::Widget;
        QWidget* parent = nullptr;
    };
    // One entry per Show event, so a window shown twice appears twice. The tests compare the count
    // to catch that.
    QList<Seen> seen;

protected:
    // Matches the exact meta-object class name, so subclasses of m_className are not recorded.
    // Returning false lets every event continue to its target.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && widget && widget->isWindow() &&
            QLatin1String(widget->metaObject()->className()) == QLatin1String(m_className))
            seen.append({widget->windowType(), widget->parentWidget()});
        return false;
    }

private:
    // Only the pointer is kept. The caller's string must outlive the object, which string literals
    // do.
    const char* m_className;
};

// Finds a QPushButton by object name anywhere under window and clicks it. On a missing button
// QVERIFY marks the test failed and returns from this helper only.
void pressButton(QWidget* window, const char* name)
{
    auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name));
    QVERIFY(button);
    button->click();
}

// What using an entry must lead to, by the slot it reaches.
enum class Outcome { Unlisted, Window, Link, Toolbar, Quit, Silent, EngineBox, GroupViewBox, View, Scope, Notice };

// Expected result of using one menu entry, filled by expectationFor. Only the fields its outcome
// uses are set; the rest keep their defaults.
struct Expectation
{
    Outcome outcome = Outcome::Unlisted;
    QString window; // class of the modal window
    QString notice; // title of the box shown first
    // Options dialog page the entry must open on. It stays -1 for every other window.
    int optionsPage = -1;
    // Address the desktop recorder must receive for a Link outcome, for example
    // WebAddresses::kForum for the Forum entry.
    QString url;
};

// Classifies a slot name by testing the tables below in a fixed order, and the first table
// containing it decides. An empty slot means the tool-bar toggle, and a slot in no table gives
// Unlisted, which the walk reports as a failure.
Expectation expectationFor(const QString& slot)
{
    // Options launchers and the page each opens on. For example, on_action_Schedule_triggered
    // opens DialogOptions at page 2.
    static const QHash<QString, int> optionsPages = {
        {"on_actionGeneral_triggered", 0}, {"on_actionAutomatic_triggered", 1}, {"on_action_Schedule_triggered", 2},
        {"on_actionAPI_Key_triggered", 3}, {"on_action_Report_triggered", 4},   {"on_action_Updates_triggered", 5},
        {"on_actionAdvanced_triggered", 6}};
    // Slots that open one modal window, given by the class name runModal reads. Both PDF entries
    // open the same dialog class.
    static const QHash<QString, QString> windows = {
        {"on_action_Options_triggered", "DialogOptions"},
        {"on_action_Feature_Status_triggered", "DialogFeatureStatus"},
        {"on_actionHelp_Center_triggered", "DialogHelpCenter"},
        {"on_action_About_triggered", "DialogAbout"},
        {"on_action_Check_Updates_triggered", "CheckUpdatesImpl"},
        {"on_actionManage_Proxy_triggered", "DialogProxyManage"},
        {"on_actionCompetitor_Manager_triggered", "DialogCompetitorManager"},
        {"on_actionKeywords_Compare_triggered", "DialogCompareRank"},
        {"on_actionTemp_Results_triggered", "DialogTempResults"},
        {"on_action_History_triggered", "DialogDetail"},
        {"on_action_Manage_Note_triggered", "DialogManageNote"},
        {"on_action_Profile_Manager_triggered", "DialogProfileManager"},
        {"on_action_PDF_Basic_triggered", "DialogGraphicPdf"},
        {"on_action_PDF_Graphic_triggered", "DialogGraphicPdf"},
        {"on_action_New_Project_triggered", "DialogNewProject"},
        {"on_actionKeywords_Combine_triggered", "DialogKeywordsCombine"},
        {"on_actionDuplicate_Profile_triggered", "DialogDuplicateProfile"},
        {"on_action_Add_Keywords_to_Multiple_Profiles_triggered", "DialogAddToMultipleProfiles"}};
    // Slots that only open a web page. The walk checks that exactly this address, and no other,
    // was handed to the desktop.
    static const QHash<QString, const char*> links = {{"on_action_Online_Help_triggered", WebAddresses::kOnlineHelp},
                                                      {"on_action_Feedback_triggered", WebAddresses::kFeedback},
                                                      {"on_actionForum_triggered", WebAddresses::kForum},
                                                      {"on_action_RSS_triggered", WebAddresses::kNewsFeed},
                                                      {"on_action_Twitter_triggered", WebAddresses::kTwitter}};
    // Rank checks and reports: with no profile at all they start nothing and say nothing,
    // except the single-engine updates, which ask for the engine to be set first.
    static const QStringList silentChecks = {
        "on_action_Update_Project_triggered", "on_action_Update_Keyword_Rank_triggered",
        "on_actionUpdate_Remained_Keywords_triggered", "on_actionUpdate_Selected_Keywords_triggered",
        "on_actionUpdate_Group_triggered", "on_actionUpdate_All_Profiles_in_Current_Category_triggered",
        "on_actionContinue_Updating_Current_Profile_triggered",
        // The report commands need a profile too.
        "on_actionBasicHTML_triggered", "on_action_Export_HTML_triggered", "on_action_PDF_triggered",
        "on_action_Csv_triggered", "on_action_BasicCSV_triggered"};
    // The group, extra-information, competitor, profile and keyword commands
    // work on a profile: with none they ask nothing, except that moving
    // keywords asks for the group view first.
    static const QStringList profileCommands = {"on_action_Add_a_Group_triggered",
                                                "on_action_Remove_a_Group_triggered",
                                                "on_actionSet_Search_Engine_For_Group_triggered",
                                                "on_actionSet_Extra_Information_triggered",
                                                "on_actionAdd_Competitor_URL_triggered",
                                                "on_action_Remove_Project_triggered",
                                                "on_actionRemove_All_Projects_triggered",
                                                "on_action_Remove_Keyword_triggered",
                                                "on_action_Set_Search_Engine_triggered",
                                                "on_actionRename_Profile_triggered",
                                                "on_action_Add_Keyword_triggered",
                                                "on_actionRemove_Keywords_by_Rank_Range_triggered"};
    // With no profile loaded, these ask for the group view with a box titled "Not in Group View".
    static const QStringList groupViewCommands = {"on_action_Move_a_Keyword_to_Group_triggered",
                                                  "on_actionMove_a_keyword_out_of_Group_triggered"};
    // Single-engine updates, which show "Set Engine for Profile First" naming the engine.
    static const QStringList engineChecks = {"on_actionGoogle_triggered", "on_actionYahoo_triggered",
                                             "on_actionBing_triggered", "on_actionAsk_triggered",
                                             "on_actionAOL_triggered"};
    // The tree's view and the summary's display options change what shows
    // and ask nothing; the update scopes are one choice of three.
    static const QStringList scopeCommands = {"on_actionSingle_Profile_triggered", "on_actionAll_Profiles_triggered",
                                              "on_actionProfiles_in_Category_triggered"};
    static const QStringList viewCommands = {
        "on_actionKeywords_In_Group_triggered", "on_actionShow_rank_number_in_chart_toggled",
        "on_actionShow_Hide_vertical_header_triggered", "on_actionShow_Hide_extra_info_column_toggled",
        "on_actionShow_Hide_best_column_toggled"};
    // The profile file commands explain themselves first, then ask for a file
    // (cancelled here) or open the export dialog.
    static const QHash<QString, const char*> fileCommands = {
        {"on_action_Export_Profile_triggered", "Export Profiles as PD File"},
        {"on_action_Import_Profile_triggered", "Import Profiles From PD File"},
        {"on_actionExport_Profile_To_File_triggered", "Export Profiles as CSV File"},
        {"on_actionImport_Profile_From_File_triggered", "Import Profiles From CSV/TXT File"}};
    // Starts as Unlisted, so any slot missed by every branch below is reported by the walk.
    Expectation e;
    if (fileCommands.contains(slot)) {
        e.outcome = Outcome::Notice;
        e.notice = QString::fromLatin1(fileCommands.value(slot));
        // Only the PD export opens a dialog after its notice. The other three file commands follow
        // the notice with a file prompt, which the walk answers with Cancel.
        if (slot == QLatin1String("on_action_Export_Profile_triggered"))
            e.window = QStringLiteral("DialogExportProfileData");
    } else if (viewCommands.contains(slot)) {
        e.outcome = Outcome::View;
    } else if (scopeCommands.contains(slot)) {
        e.outcome = Outcome::Scope;
    } else if (silentChecks.contains(slot) || profileCommands.contains(slot)) {
        e.outcome = Outcome::Silent;
    } else if (groupViewCommands.contains(slot)) {
        e.outcome = Outcome::GroupViewBox;
    } else if (engineChecks.contains(slot)) {
        e.outcome = Outcome::EngineBox;
    } else if (optionsPages.contains(slot)) {
        e.outcome = Outcome::Window;
        e.window = QStringLiteral("DialogOptions");
        e.optionsPage = optionsPages.value(slot);
    } else if (windows.contains(slot)) {
        e.outcome = Outcome::Window;
        e.window = windows.value(slot);
    } else if (slot == QLatin1String("on_actionManage_Profiles_and_Keywords_Order_in_List_triggered")) {
        e.outcome = Outcome::Window;
        e.window = QStringLiteral("DialogReorderManager");
    } else if (links.contains(slot)) {
        e.outcome = Outcome::Link;
        e.url = QString::fromLatin1(links.value(slot));
    } else if (slot.isEmpty()) {
        e.outcome = Outcome::Toolbar;
    } else if (slot == QLatin1String("on_action_Quit_triggered")) {
        e.outcome = Outcome::Quit;
    }
    return e;
}

// Depth-first walk in menu order. A submenu's entries take the place of the entry that holds the
// submenu, and separators are skipped.
void collectEntries(QMenu* menu, QList<QAction*>& entries)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (action->menu())
            collectEntries(action->menu(), entries);
        else
            entries << action;
    }
}

// Two passes. First, any visible QToolButton child with the text. Then the widgets bound to the
// bar's own actions, whatever their visibility. Returns null when neither pass finds one.
QToolButton* toolButtonNamed(QToolBar* bar, const QString& text)
{
    for (QToolButton* button : bar->findChildren<QToolButton*>())
        if (button->text() == text && button->isVisible())
            return button;
    for (QAction* action : bar->actions())
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
            if (button->text() == text)
                return button;
    return nullptr;
}

// Object names in menu order, with "-" for a separator. Unnamed entries give empty strings, which
// the Report expectation relies on.
QStringList actionNames(QMenu* menu)
{
    QStringList names;
    for (QAction* action : menu->actions())
        names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return names;
}

} // namespace

class TestMainWindowFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void everyMenuEntryReachesItsHandler();
    void hiddenActionsShowNowhereAndDoNotFire();
    void shortcutsFireFromTheWindow();
    void menusShowNoIconsAfterAdaptation();
    void toolBarEntries();
    void toolBarMenuButtonsOpenAtOnce();
    void statusBarButtons();
    void scheduleButtonText_data();
    void scheduleButtonText();
    void trayMenuAndToolTip();
    void trayActivationRestores();
    void restoreKeepsMaximised();
    void minimisingWithoutTrayKeepsWindowReachable();
    void optionsPageRememberedAfterCancel();
    void optionsPageFollowsDialogAfterOk();
    void optionsOkSyncsProxyButtonAndSchedule();
    void commandsFromHiddenWindowShowItFirst();
    void checkUpdatesByHandTellsTheOutcome_data();
    void checkUpdatesByHandTellsTheOutcome();
    void shareLinkIgnoresNonWebTranslation();
    void reportFileAlert();
    void screenshot();

private:
    // Builds, shows and waits for a main window. The caller owns it, and it is destroyed when the
    // test's pointer goes out of scope.
    std::unique_ptr<MainWindow> makeWindow();

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<DesktopOpenRecorder> m_opened;
    // The update server of the check by hand; it holds every request until
    // the check is cancelled, unless a test serves something else.
    std::unique_ptr<FixtureHttpServer> m_updateServer;
    // Set by tests that change ProgramOptions. cleanup restores the defaults and saves only when
    // it is true.
    bool m_optionsChanged = false;
};

std::unique_ptr<MainWindow> TestMainWindowFrame::makeWindow()
{
    auto window = std::make_unique<MainWindow>();
    window->show();
    // The results load while the event loop runs, behind a window-modal
    // progress dialog; the commands are used once it is done.
    const auto loaded = [&] {
        const auto* progress = window->findChild<QProgressDialog*>();
        return progress && !progress->isVisible() && window->isEnabled();
    };
    // A timeout only warns. Checks that need the loaded window then fail at the point where they
    // depend on it.
    if (!QTest::qWaitFor(loaded, 5000))
        qWarning("main window did not finish loading");
    // Keyboard shortcuts reach only the active window, so the window is activated before it is
    // returned.
    QApplication::setActiveWindow(window.get());
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("main window did not become active");
    return window;
}

void TestMainWindowFrame::initTestCase()
{
    // The temporary home is set up before the message hook, the recorder and the server are
    // created.
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    g_previousHandler = qInstallMessageHandler(recordingHandler);
    m_opened = std::make_unique<DesktopOpenRecorder>();
    // A single fixture server serves all tests. init replaces its routes before each one.
    m_updateServer = std::make_unique<FixtureHttpServer>();
    QVERIFY(m_updateServer->start());
}

void TestMainWindowFrame::init()
{
    m_updateServer->clearRoutes();
    m_updateServer->clearRequests();
    // Any request is held without an answer, so an update check started by the menu walk stays
    // pending until its window is cancelled.
    m_updateServer->addRoute(FixtureRoute::any(), FixtureResponse::stall());
    // Points the update check at the fixture server's path for the update file.
    UpdateAddress::setOverride(m_updateServer->url(UpdateAddress::updateFilePath()).toString());
    ModalSeam::reset();
    ModalSeam::setStrict(true);
    // Per-test state: the recorded desktop opens and messages are cleared, so each test sees only
    // its own.
    m_opened->clear();
    g_badMessages.clear();
}

void TestMainWindowFrame::cleanup()
{
    // Fails the finished test if it produced any recorded message or any error reported by
    // ModalSeam.
    QVERIFY2(g_badMessages.isEmpty(), qPrintable(g_badMessages.join(QLatin1Char('\n'))));
    QVERIFY2(ModalSeam::errors().isEmpty(), qPrintable(ModalSeam::errors().join(QLatin1Char('\n'))));
    ModalSeam::reset();
    // The next test starts from the stored defaults again (saving is slow: only after a change).
    if (m_optionsChanged) {
        // Defaults are restored and saved, so the next makeWindow reads the stored defaults rather
        // than this test's options.
        ProgramOptions::instance()->setDefault();
        ProgramOptions::instance()->save();
        m_optionsChanged = false;
    }
}

// Teardown runs in reverse of setup. The options singleton is destroyed and the message handler
// restored before the temporary home is removed.
void TestMainWindowFrame::cleanupTestCase()
{
    UpdateAddress::setOverride(QString());
    m_updateServer.reset();
    m_opened.reset();
    ProgramOptions::destroyInstance();
    qInstallMessageHandler(g_previousHandler);
    m_home.reset();
}

void TestMainWindowFrame::everyMenuEntryReachesItsHandler()
{
    auto window = makeWindow();
    auto* toolBar = window->findChild<QToolBar*>(QStringLiteral("mainToolBar"));

    QList<QAction*> entries;
    // Collects the entries of every top-level menu of the menu bar, flattened.
    for (QAction* top : window->menuBar()->actions())
        collectEntries(top->menu(), entries);
    int walked = 0;
    for (QAction* action : entries) {
        // Hidden entries are neither checked nor counted; a separate test covers them.
        if (!action->isVisible())
            continue;
        const QString name = action->objectName();
        const FormTable::Action* expected = formAction(name);
        QVERIFY2(expected, qPrintable(name));
        QCOMPARE(action->text(), QString::fromUtf8(expected->text));
        // Compares against the adapted shortcut, not the raw form value. For example, the note
        // manager's entry must now show Alt+E.
        QCOMPARE(action->shortcut(), adaptedShortcut(*expected));

        // A null slot in the form table becomes an empty string, which expectationFor maps to
        // Toolbar.
        const QString slot = QString::fromLatin1(expected->slot ? expected->slot : "");
        const Expectation e = expectationFor(slot);
        // Cleared per entry, so a Link check sees only the address this entry opened.
        m_opened->clear();
        switch (e.outcome) {
        case Outcome::Unlisted:
            // Every entry leads somewhere this walk knows of.
            QFAIL(qPrintable(name + QLatin1String(" reaches ") + slot + QLatin1String(", which this walk does not know")));
            break;
        case Outcome::Window: {
            const SeenModal seen = runModal([action] { action->trigger(); });
            QVERIFY2(seen.className == e.window, qPrintable(name + QLatin1String(" opened ") + seen.className));
            if (e.optionsPage >= 0)
                QCOMPARE(seen.optionsPage, e.optionsPage);
            break;
        }
        case Outcome::Link:
            // Exactly one address must be opened, the expected one.
            action->trigger();
            QCOMPARE(m_opened->urls(), QList<QUrl>{QUrl(e.url)});
            break;
        case Outcome::Toolbar:
            // The bar starts visible. The first trigger hides it and the second shows it again,
            // leaving the window as it was for later entries.
            action->trigger();
            QVERIFY(!toolBar->isVisible());
            action->trigger();
            QVERIFY(toolBar->isVisible());
            break;
        case Outcome::Quit:
            // Quit hides the window rather than ending the run here. It is shown again so the walk
            // can continue.
            action->trigger();
            QVERIFY(!window->isVisible());
            window->show();
            break;
        case Outcome::Silent: {
            // Silent means no message box or other ModalSeam call is made at all.
            const auto before = ModalSeam::calls().size();
            action->trigger();
            QVERIFY2(ModalSeam::calls().size() == before, qPrintable(name));
            break;
        }
        case Outcome::View: {
            // On and off again, so that the window settings stay; the
            // vertical header counts as hidden while no summary shows, so it
            // may stay on (the options are stored anew after the case).
            const auto before = ModalSeam::calls().size();
            // Triggered twice so the view returns to its starting state. The call count must not
            // change across both triggers.
            action->trigger();
            action->trigger();
            QVERIFY2(ModalSeam::calls().size() == before, qPrintable(name));
            m_optionsChanged = true;
            break;
        }
        case Outcome::Scope: {
            // The chosen scope is the one checked.
            action->trigger();
            // Exactly one of the three scope actions is checked afterwards: the one just
            // triggered.
            for (const char* scope : {"actionSingle_Profile", "actionAll_Profiles", "actionProfiles_in_Category"}) {
                const auto* sibling = window->findChild<QAction*>(QLatin1String(scope));
                QCOMPARE(sibling->isChecked(), sibling == action);
            }
            break;
        }
        case Outcome::EngineBox:
            // Reset so this entry's box is the only call counted, with one Ok queued to answer it.
            ModalSeam::reset();
            ModalSeam::setStrict(true);
            ModalSeam::queueAnswer(QMessageBox::Ok);
            action->trigger();
            QCOMPARE(ModalSeam::calls().size(), 1);
            QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Set Engine for Profile First"));
            // The box text must name the engine with its mnemonic removed; for example, "&Google"
            // is checked as "Google".
            QVERIFY2(ModalSeam::lastCall().text.contains(action->text().remove(QLatin1Char('&'))),
                     qPrintable(ModalSeam::lastCall().text));
            break;
        case Outcome::Notice:
            ModalSeam::reset();
            ModalSeam::setStrict(true);
            ModalSeam::queueAnswer(QMessageBox::Ok);
            // No window expected, so two boxes follow. The notice is answered with Ok, then the
            // file prompt with Cancel, giving exactly 2 calls.
            if (e.window.isEmpty()) {
                ModalSeam::queueAnswer(QMessageBox::Cancel);
                action->trigger();
                QCOMPARE(ModalSeam::calls().size(), 2);
            } else {
                const SeenModal seen = runModal([action] { action->trigger(); });
                QVERIFY2(seen.className == e.window, qPrintable(name + QLatin1String(" opened ") + seen.className));
            }
            // In both branches the first box shown is the notice, with the title listed for the
            // slot.
            QCOMPARE(ModalSeam::calls().first().title, e.notice);
            break;
        case Outcome::GroupViewBox:
            // Checks only the last call, so no reset is needed before the trigger.
            ModalSeam::queueAnswer(QMessageBox::Ok);
            action->trigger();
            QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Not in Group View"));
            break;
        }
        ++walked;
    }
    // Every visible action of the form shows in the menus but the eight unplaced
    // ones and the tray's Restore entry.
    QCOMPARE(walked, int(std::size(FormTable::kActions)) - 3 /* hidden */ - 8 /* unplaced */ - 1 /* restore */);
}

void TestMainWindowFrame::hiddenActionsShowNowhereAndDoNotFire()
{
    auto window = makeWindow();
    QList<std::shared_ptr<QSignalSpy>> fired;
    // The three actions hidden in the form. Each must exist, be hidden, and be watched for
    // triggered.
    for (const char* name : {"actionUpdate_All_Projects", "actionFacebook", "actionMySpace"}) {
        auto* action = window->findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY(action);
        QVERIFY(!action->isVisible());
        fired.append(std::make_shared<QSignalSpy>(action, &QAction::triggered));
    }
    // The sequence goes to the window after spies are attached. No hidden action may fire from it,
    // even once events are processed.
    QTest::keySequence(window.get(), QKeySequence(QStringLiteral("Ctrl+Shift+U")));
    QCoreApplication::processEvents();
    for (const auto& spy : std::as_const(fired))
        QVERIFY(spy->isEmpty());
}

void TestMainWindowFrame::shortcutsFireFromTheWindow()
{
    auto window = makeWindow();
    QCOMPARE(runModal([&] { QTest::keySequence(window.get(), QKeySequence(QStringLiteral("Ctrl+N"))); }).className,
             QStringLiteral("DialogNewProject"));
    // After each closed modal the main window is made active again, since shortcuts reach only the
    // active window.
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    // Two-stroke sequence.
    const SeenModal graphic =
        runModal([&] { QTest::keySequence(window.get(), QKeySequence(QStringLiteral("Ctrl+G, Ctrl+F"))); });
    QCOMPARE(graphic.className, QStringLiteral("DialogGraphicPdf"));
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    // The adapted shortcut of the note manager.
    QCOMPARE(runModal([&] { QTest::keySequence(window.get(), QKeySequence(QStringLiteral("Alt+E"))); }).className,
             QStringLiteral("DialogManageNote"));
    // Shortcuts reach only the active window, which the closed manager was.
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    // Ctrl+K must open the Options dialog directly.
    const SeenModal seen = runModal([&] { QTest::keySequence(window.get(), QKeySequence(QStringLiteral("Ctrl+K"))); });
    QCOMPARE(seen.className, QStringLiteral("DialogOptions"));
}

void TestMainWindowFrame::menusShowNoIconsAfterAdaptation()
{
    auto window = makeWindow();
    QList<QAction*> entries;
    for (QAction* top : window->menuBar()->actions())
        collectEntries(top->menu(), entries);
    for (QAction* action : entries) {
        // The two hidden social entries are skipped. Every other menu entry must have no icon.
        if (action->objectName() == QLatin1String("actionMySpace") ||
            action->objectName() == QLatin1String("actionFacebook"))
            continue;
        QVERIFY2(action->icon().isNull(), qPrintable(action->objectName()));
    }
    // The four submenus must lose their icons too.
    for (const char* menu : {"menu_Report_Export", "menu_Community", "menu_Remove", "menu_Update"})
        QVERIFY(window->findChild<QMenu*>(QString::fromLatin1(menu))->icon().isNull());
    // The central tool buttons keep their pictures; Cancel gets the stop sign.
    QVERIFY(!window->findChild<QToolButton*>(QStringLiteral("toolButtonQuickKeywordPrint"))->icon().isNull());
    QVERIFY(!window->findChild<QPushButton*>(QStringLiteral("pushButtonCancelUpdateProfiles"))->icon().isNull());
    QVERIFY(!window->findChild<QAction*>(QStringLiteral("actionLinked"))->icon().isNull());
}

void TestMainWindowFrame::toolBarEntries()
{
    auto window = makeWindow();
    auto* bar = window->findChild<QToolBar*>(QStringLiteral("mainToolBar"));
    const QList<QAction*> items = bar->actions();
    // Thirteen entries, including three separators, in the order of texts below.
    QCOMPARE(items.size(), 13);

    // Position by position: separator, or button text / action icon text with its tool tip.
    const QStringList texts = {"-",      "New", "Remove",           "Update",   "Proxy Mode",  "-",        "Note",
                               "Report", "-",   "Feedback/Support", "SEO Tips", "Help Center", "Community"};
    // Expected tool tips by position. Separators have empty tips, and the proxy tip describes its
    // current state.
    const QStringList tips = {"",
                              "Create new profile or add new keywords",
                              "Remove profile or keywords from the list",
                              "Update profile or keyword rankings",
                              "Proxy mode is OFF now",
                              "",
                              "Manage Note",
                              "Generate report in HTML, CSV or PDF formats",
                              "",
                              "Enter your feedback on our website",
                              "Learn how to improve your keyword rankings.",
                              "Help information about feature or general problems",
                              "Join our online communities!"};
    // Checks each position: a separator where texts says "-", and otherwise a tool button with
    // text, tool tip, icon and text-under-icon style.
    for (int i = 0; i < items.size(); ++i) {
        QAction* item = items.at(i);
        if (texts.at(i) == QLatin1String("-")) {
            QVERIFY2(item->isSeparator(), qPrintable(QString::number(i)));
            continue;
        }
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(item));
        QVERIFY(button);
        QCOMPARE(button->text(), texts.at(i));
        QCOMPARE(button->toolTip(), tips.at(i));
        QVERIFY2(!button->icon().isNull(), qPrintable(texts.at(i)));
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    }

    // Tool button shown for the bar entry at index i, or null when the entry has no such widget.
    auto buttonAt = [&](int i) { return qobject_cast<QToolButton*>(bar->widgetForAction(items.at(i))); };

    // Proxy Mode: a checkable button whose toggle reaches the proxy switch.
    QToolButton* proxy = buttonAt(4);
    // The proxy button starts unchecked under the default options. Each click flips the stored
    // proxy option and the tool tip together.
    QVERIFY(proxy->isCheckable());
    QVERIFY(!proxy->isChecked());
    proxy->click();
    QVERIFY(ProgramOptions::instance()->getIsProxyMode());
    QCOMPARE(proxy->toolTip(), QStringLiteral("Proxy mode is ON now"));
    proxy->click();
    QVERIFY(!ProgramOptions::instance()->getIsProxyMode());
    QCOMPARE(proxy->toolTip(), QStringLiteral("Proxy mode is OFF now"));

    // Note is reached through its action, while the SEO Tips entry is clicked as a button. Both
    // paths are exercised.
    QCOMPARE(runModal([&] { items.at(6)->trigger(); }).className, QStringLiteral("DialogManageNote"));

    items.at(9)->trigger();
    // last() is the most recent address handed to the desktop.
    QCOMPARE(m_opened->last(), QUrl(QString::fromLatin1(WebAddresses::kFeedback)));
    buttonAt(10)->click();
    QCOMPARE(m_opened->last(), QUrl(QString::fromLatin1(WebAddresses::kSeoTips)));
    QCOMPARE(runModal([&] { items.at(11)->trigger(); }).className, QStringLiteral("DialogHelpCenter"));
}

void TestMainWindowFrame::toolBarMenuButtonsOpenAtOnce()
{
    auto window = makeWindow();
    auto* bar = window->findChild<QToolBar*>(QStringLiteral("mainToolBar"));
    // Expected menu of each menu button, by object name, with "-" for separators. Report's two
    // unnamed entries are not compared; its menu is instead checked by identity against the
    // Report/Export menu.
    const QHash<QString, QStringList> menus = {
        {"New", {"action_New_Project", "action_Add_Keyword", "-", "action_Add_a_Group"}},
        {"Remove", {"action_Remove_Project", "action_Remove_Keyword"}},
        {"Update",
         {"action_Update_Project", "actionUpdate_All_Projects", "actionContinue_Updating_Current_Profile", "-",
          "action_Update_Keyword_Rank"}},
        {"Report", {"", ""}},
        {"Community", {"actionForum", "action_Twitter"}},
    };
    for (auto it = menus.begin(); it != menus.end(); ++it) {
        QToolButton* button = toolButtonNamed(bar, it.key());
        QVERIFY2(button, qPrintable(it.key()));
        // InstantPopup opens the menu on the first press, with no separate arrow.
        QCOMPARE(button->popupMode(), QToolButton::InstantPopup);
        QVERIFY(button->menu());
        // A default action, if any, must carry the menu, so pressing the button never runs a
        // command in place of opening the menu.
        QVERIFY(!button->defaultAction() || button->defaultAction()->menu());
        if (it.key() == QLatin1String("Report"))
            QCOMPARE(button->menu(), window->findChild<QMenu*>(QStringLiteral("menu_Report_Export")));
        else
            QCOMPARE(actionNames(button->menu()), it.value());
    }
    // The hidden "update all" entry shows in no menu.
    QVERIFY(!window->findChild<QAction*>(QStringLiteral("actionUpdate_All_Projects"))->isVisible());
}

void TestMainWindowFrame::statusBarButtons()
{
    auto window = makeWindow();
    // Exactly two push buttons in the status bar. The x check confirms that Share sits left of the
    // schedule button.
    const QList<QPushButton*> buttons = window->statusBar()->findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 2);
    QPushButton* share = buttons.at(0);
    QPushButton* schedule = buttons.at(1);
    QVERIFY(share->x() < schedule->x());
    QCOMPARE(share->text(), QStringLiteral("Share"));
    QVERIFY(share->isFlat());
    // Fixed height and style of the link-like Share button.
    QCOMPARE(share->height(), 20);
    QCOMPARE(share->styleSheet(), QStringLiteral("QPushButton {font: bold;text-decoration: underline; color: blue}"));
    QVERIFY(!schedule->icon().isNull());
    QCOMPARE(schedule->text(), QStringLiteral("Schedule is disabled!"));

    share->click();
    QCOMPARE(m_opened->count(), 1);
    QCOMPARE(m_opened->last(), QUrl(QString::fromLatin1(WebAddresses::kShareLink)));

    // The schedule button opens Options on the schedule page, 2.
    const SeenModal seen = runModal([&] { schedule->click(); });
    QCOMPARE(seen.className, QStringLiteral("DialogOptions"));
    QCOMPARE(seen.optionsPage, 2);

    // A temporary message leaves the permanent buttons in place.
    window->statusBar()->showMessage(QStringLiteral("busy"));
    QVERIFY(share->isVisible());
    QVERIFY(schedule->isVisible());
}

void TestMainWindowFrame::scheduleButtonText_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("text");
    // Disabled shows the fixed text whatever is stored. Enabled turns the stored time's "T" into a
    // space and appends two spaces. An empty or unparseable stored value gives empty text.
    QTest::newRow("off") << false << "2010-05-01T08:30:00"
                         << "Schedule is disabled!";
    QTest::newRow("on with time") << true << "2010-05-01T08:30:00"
                                  << "Next schedule time: 2010-05-01 08:30:00  ";
    QTest::newRow("on without time") << true << ""
                                     << "";
    QTest::newRow("on with garbage") << true << "soon"
                                     << "";
}

void TestMainWindowFrame::scheduleButtonText()
{
    QFETCH(bool, enabled);
    QFETCH(QString, stored);
    QFETCH(QString, text);
    // Set first, so cleanup restores the defaults even when a check below fails.
    m_optionsChanged = true;
    ProgramOptions* options = ProgramOptions::instance();
    options->setScheduleEnabled(enabled);
    options->setLastScheduleTime(stored);
    // Saved before the window is built, so the button text comes from what the window reads at
    // start.
    options->save();
    auto window = makeWindow();
    const QList<QPushButton*> buttons = window->statusBar()->findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons.at(1)->text(), text);
    QVERIFY(!buttons.at(1)->icon().isNull());
}

void TestMainWindowFrame::trayMenuAndToolTip()
{
    auto window = makeWindow();
    auto* tray = window->findChild<QSystemTrayIcon*>();
    QVERIFY(tray);
    QVERIFY(tray->contextMenu());
    // Order of the tray menu: Restore, then the Options, History and About entries, then Quit,
    // with two separators.
    QCOMPARE(actionNames(tray->contextMenu()), QStringList({"actionRestore_Quorvane", "-", "action_Options",
                                                            "action_History", "action_About", "-", "action_Quit"}));
    // Restore is the default action of the menu.
    QCOMPARE(tray->contextMenu()->defaultAction()->objectName(), QStringLiteral("actionRestore_Quorvane"));
    QVERIFY(!tray->icon().isNull());
    const QString startTitle = window->windowTitle();
    QVERIFY(startTitle.startsWith(QStringLiteral("Quorvane")));
    // The tool tip is taken from the title at start. A later title change leaves it as it was.
    QCOMPARE(tray->toolTip(), startTitle);
    window->setWindowTitle(QStringLiteral("changed"));
    QCOMPARE(tray->toolTip(), startTitle);
    // Only a desktop with a tray shows the icon.
    QCOMPARE(tray->isVisible(), QSystemTrayIcon::isSystemTrayAvailable());

    // "About" from the tray does not bring a hidden window back.
    window->hide();
    // Index 4 is About, counting the separator at 1.
    const SeenModal seen = runModal([&] { tray->contextMenu()->actions().at(4)->trigger(); });
    QCOMPARE(seen.className, QStringLiteral("DialogAbout"));
    QVERIFY(!window->isVisible());
}

void TestMainWindowFrame::trayActivationRestores()
{
    auto window = makeWindow();
    auto* tray = window->findChild<QSystemTrayIcon*>();
    window->hide();
    // Double, middle and context clicks and unknown reasons leave the hidden window hidden. Only
    // Trigger brings it back.
    for (auto reason : {QSystemTrayIcon::DoubleClick, QSystemTrayIcon::MiddleClick, QSystemTrayIcon::Context,
                        QSystemTrayIcon::Unknown}) {
        emit tray->activated(reason);
        QVERIFY(!window->isVisible());
    }
    emit tray->activated(QSystemTrayIcon::Trigger);
    QVERIFY(window->isVisible());

    window->hide();
    // The tray's Restore action also shows the hidden window.
    window->findChild<QAction*>(QStringLiteral("actionRestore_Quorvane"))->trigger();
    QVERIFY(window->isVisible());
}

void TestMainWindowFrame::restoreKeepsMaximised()
{
    auto window = makeWindow();
    QAction* restore = window->findChild<QAction*>(QStringLiteral("actionRestore_Quorvane"));

    // Maximised and minimised together. Restoring must leave it maximised. WindowActive is masked
    // out because it depends on the window manager.
    window->setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
    restore->trigger();
    QCOMPARE(window->windowState() & ~Qt::WindowActive, Qt::WindowMaximized);

    // A plain minimised window comes back with neither state set.
    window->setWindowState(Qt::WindowMinimized);
    restore->trigger();
    QCOMPARE(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowNoState);
    QVERIFY(window->isVisible());
}

void TestMainWindowFrame::minimisingWithoutTrayKeepsWindowReachable()
{
    // Runs only without a system tray, since the case under test is minimising where no tray
    // exists.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        QSKIP("this display has a system tray");
    m_optionsChanged = true;
    ProgramOptions* options = ProgramOptions::instance();
    // Minimise-to-tray is on. The window must still stay visible, minimised, so it can be reached
    // some other way.
    options->setIsAutoMinimizeToSystemTray(true);
    options->setScheduleEnabled(false);
    options->save();
    auto window = makeWindow();
    window->showMinimized();
    // Short wait for any handling of the state change to run before checking.
    QTest::qWait(20);
    QVERIFY(window->isVisible());
    QVERIFY(window->isMinimized());
}

void TestMainWindowFrame::optionsPageRememberedAfterCancel()
{
    auto window = makeWindow();
    QAction* schedule = window->findChild<QAction*>(QStringLiteral("action_Schedule"));
    QAction* plain = window->findChild<QAction*>(QStringLiteral("action_Options"));
    // Opened by the Schedule launcher at page 2 and cancelled. The plain Options entry then
    // reopens on page 2 as well.
    QCOMPARE(runModal([&] { schedule->trigger(); }, [](QWidget* dialog) { pressButton(dialog, "pushButtonCancel"); })
                 .optionsPage,
             2);
    QCOMPARE(runModal([&] { plain->trigger(); }).optionsPage, 2);
}

void TestMainWindowFrame::optionsPageFollowsDialogAfterOk()
{
    m_optionsChanged = true;
    auto window = makeWindow();
    QAction* report = window->findChild<QAction*>(QStringLiteral("action_Report"));
    QAction* plain = window->findChild<QAction*>(QStringLiteral("action_Options"));
    // Opened by the Report launcher at page 4. The tree is switched to item 5 and OK is pressed,
    // so the plain entry next opens on page 5.
    const SeenModal first = runModal([&] { report->trigger(); },
                                     [](QWidget* dialog) {
                                         auto* menu = dialog->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
                                         menu->setCurrentItem(menu->topLevelItem(5));
                                         pressButton(dialog, "pushButtonOk");
                                     });
    QCOMPARE(first.optionsPage, 4);
    QCOMPARE(runModal([&] { plain->trigger(); }).optionsPage, 5);
}

void TestMainWindowFrame::optionsOkSyncsProxyButtonAndSchedule()
{
    m_optionsChanged = true;
    auto window = makeWindow();
    QAction* plain = window->findChild<QAction*>(QStringLiteral("action_Options"));
    auto* bar = window->findChild<QToolBar*>(QStringLiteral("mainToolBar"));
    QToolButton* proxy = toolButtonNamed(bar, QStringLiteral("Proxy Mode"));
    QVERIFY(proxy);
    QVERIFY(!proxy->isChecked());

    // The dialog has no proxy control: the option changes elsewhere while it is open.
    runModal([&] { plain->trigger(); },
             [](QWidget* dialog) {
                 ProgramOptions::instance()->setIsProxyMode(true);
                 pressButton(dialog, "pushButtonOk");
             });
    QVERIFY(proxy->isChecked());
    QCOMPARE(proxy->toolTip(), QStringLiteral("Proxy mode is ON now"));
    QPushButton* schedule = window->statusBar()->findChildren<QPushButton*>().at(1);
    // The schedule text must match the stored enabled state after OK, whichever it is.
    const QString expected = ProgramOptions::instance()->getIsScheduleEnabled()
                                 ? QStringLiteral("Next schedule time: ")
                                 : QStringLiteral("Schedule is disabled!");
    QVERIFY2(schedule->text().startsWith(expected), qPrintable(schedule->text()));
}

void TestMainWindowFrame::commandsFromHiddenWindowShowItFirst()
{
    auto window = makeWindow();
    window->hide();
    // Captured from inside the modal loop, because the window may be hidden again once it closes.
    bool visibleWhileOpen = false;
    runModal([&] { window->findChild<QAction*>(QStringLiteral("action_Options"))->trigger(); },
             [&](QWidget*) { visibleWhileOpen = window->isVisible(); });
    QVERIFY(visibleWhileOpen);

    // So does the update check chosen while the window is in the tray.
    window->hide();
    visibleWhileOpen = false;
    const SeenModal sheet =
        runModal([&] { window->findChild<QAction*>(QStringLiteral("action_Check_Updates"))->trigger(); },
                 [&](QWidget*) { visibleWhileOpen = window->isVisible(); });
    QCOMPARE(sheet.className, QStringLiteral("CheckUpdatesImpl"));
    QVERIFY(visibleWhileOpen);
}

void TestMainWindowFrame::checkUpdatesByHandTellsTheOutcome_data()
{
    QTest::addColumn<QString>("serve"); // empty: no update server at all
    QTest::addColumn<ModalSeam::Kind>("kind");
    QTest::addColumn<QString>("text");
    // Each row: what the fixture serves, and the kind and text of the one box that must report the
    // result.
    QTest::newRow("no update server") << QString() << ModalSeam::Kind::Information
                                      << CheckUpdatesWorker::noUpdateServerText();
    QTest::newRow("server answers with an error")
        << QStringLiteral("404") << ModalSeam::Kind::Warning << CheckUpdatesWorker::checkFailedText();
    QTest::newRow("newest version") << QStringLiteral("update/newest.update") << ModalSeam::Kind::Information
                                    << QStringLiteral("You are using the newest version of Quorvane.");
}

void TestMainWindowFrame::checkUpdatesByHandTellsTheOutcome()
{
    QFETCH(QString, serve);
    QFETCH(ModalSeam::Kind, kind);
    QFETCH(QString, text);
    // Replaces the stalling route from init, so this check can finish.
    m_updateServer->clearRoutes();
    if (serve.isEmpty()) {
        // With no override and no environment variable, a build that names its own update host
        // cannot reach the no-server case, so the row is skipped.
        UpdateAddress::setOverride(QString());
        qunsetenv("QUORVANE_UPDATE_URL");
        if (!UpdateAddress::updateFileUrl().isEmpty())
            QSKIP("this build names an update host");
    } else if (serve == QLatin1String("404")) {
        m_updateServer->addRoute(FixtureRoute::any(), FixtureResponse::answer(404));
    } else {
        m_updateServer->addRoute(FixtureRoute::any(), FixtureResponse::file(serve, "text/plain"));
    }
    auto window = makeWindow();
    // Created after makeWindow, so only windows of this class shown by the check are recorded.
    ShownWindows sheets("CheckUpdatesImpl");
    // One Ok answers the box that tells the outcome.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    QElapsedTimer clock;
    clock.start();
    window->findChild<QAction*>(QStringLiteral("action_Check_Updates"))->trigger();
    // trigger returns once the sheet closes at the end of the check. The 10 s bound fails a check
    // that never ends.
    QVERIFY2(clock.elapsed() < 10000, "the sheet closes when its check ends");

    // The check ran in a sheet of the main window, which told its outcome.
    QCOMPARE(sheets.seen.size(), 1);
    QCOMPARE(sheets.seen.first().type, Qt::Sheet);
    QCOMPARE(sheets.seen.first().parent, window.get());
    QCOMPARE(ModalSeam::calls().size(), 1);
    QCOMPARE(ModalSeam::lastCall().kind, kind);
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Updates"));
    QCOMPARE(ModalSeam::lastCall().text, text);
    // Requests reach the fixture only when something was served. The no-server row must make none.
    QCOMPARE(m_updateServer->requestCount() > 0, !serve.isEmpty());
    // Nothing modal may be left open afterwards.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestMainWindowFrame::shareLinkIgnoresNonWebTranslation()
{
    // A translation that turns the share address into a local file is not followed.
    class FileTranslator : public QTranslator
    {
    public:
        // Reports content, since the base class reports itself empty when nothing is loaded.
        bool isEmpty() const override { return false; }
        // Translates only the share address, to a local file address. Any other text gets a null
        // string, meaning no translation.
        QString translate(const char*, const char* source, const char*, int) const override
        {
            return QLatin1String(source) == QLatin1String(WebAddresses::kShareLink)
                       ? QStringLiteral("file:///etc/passwd")
                       : QString();
        }
    } translator;
    auto window = makeWindow();
    QCoreApplication::installTranslator(&translator);
    // The click happens while the translator is installed, and it is removed before the
    // comparison.
    window->statusBar()->findChildren<QPushButton*>().at(0)->click();
    QCoreApplication::removeTranslator(&translator);
    // Only the untranslated web address may be opened.
    QCOMPARE(m_opened->urls(), QList<QUrl>{QUrl(QString::fromLatin1(WebAddresses::kShareLink))});
}

void TestMainWindowFrame::reportFileAlert()
{
    auto window = makeWindow();
    ModalSeam::queueAnswer(QMessageBox::Ok);
    // Warning box with title "Write File Error", only an Ok button, and a text naming the path and
    // asking for a different disk.
    window->showReportFileNotExistAlert(QStringLiteral("/Volumes/Data/report.csv"));
    ModalSeam::Call call = ModalSeam::lastCall();
    QCOMPARE(call.kind, ModalSeam::Kind::Warning);
    QCOMPARE(call.title, QStringLiteral("Write File Error"));
    QCOMPARE(call.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(call.text, QStringLiteral("Quorvane can not write report file to /Volumes/Data/report.csv!<br><br>Please "
                                       "change the report export folder to a different disk like <b>D:</b> , do not "
                                       "use the system disk C:"));

    // A folder name with markup characters shows as typed.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    // Markup characters in the path are escaped in the text: "<" gives "&lt;", ">" gives "&gt;"
    // and "&" gives "&amp;".
    window->showReportFileNotExistAlert(QStringLiteral("/srv/a<b>&c/report.csv"));
    QVERIFY(ModalSeam::lastCall().text.startsWith(
        QStringLiteral("Quorvane can not write report file to /srv/a&lt;b&gt;&amp;c/report.csv!")));
}

void TestMainWindowFrame::screenshot()
{
    const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
    // Skipped unless the environment variable names a folder to save pictures in.
    if (folder.isEmpty())
        QSKIP("set QUORVANE_SCREENSHOT_DIR to save a picture of the main window");
    auto window = makeWindow();
    window->resize(1000, 640);
    window->statusBar()->showMessage(QStringLiteral("Ready"));
    QTest::qWait(50);
    QVERIFY(window->grab().save(folder + QStringLiteral("/mainwindow.png")));
    auto* menu = window->findChild<QMenu*>(QStringLiteral("menu_File"));
    // The File menu is popped up at an offset inside the window and grabbed after a short wait.
    menu->popup(window->mapToGlobal(QPoint(10, 30)));
    QTest::qWait(50);
    QVERIFY(menu->grab().save(folder + QStringLiteral("/menu_profile.png")));
    menu->close();
    // The update check by hand while it waits for the server.
    runModal([&] { window->findChild<QAction*>(QStringLiteral("action_Check_Updates"))->trigger(); },
             [&](QWidget* sheet) {
                 QTest::qWait(300);
                 sheet->grab().save(folder + QStringLiteral("/check_updates.png"));
             });
}

// Creates the QApplication and runs the private slots in declaration order, calling init before
// and cleanup after each test.
QTEST_MAIN(TestMainWindowFrame)
#include "tst_mainwindowframe.moc"
