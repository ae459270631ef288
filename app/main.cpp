#include "app/AutoReportExporter.h"
#include "app/LoadingSplash.h"
#include "app/LogVerbosity.h"
#include "app/MainWindow.h"
#include "app/MessageBoxPrompter.h"
#include "app/SingleInstanceApp.h"
#include "app/SplashBusyNotice.h"
#include "app/StartupLog.h"
#include "app/WidgetMapWriter.h"
#include "config/BuildConfig.h"
#include "config/ProgramVersion.h"
#include "core/BusyNotice.h"
#include "core/EndDeadline.h"
#include "core/ProgramClock.h"
#include "core/UserPrompter.h"
#include "core/checking/CheckTiming.h"
#include "core/options/LanguageManager.h"
#include "core/options/ProgramOptions.h"
#include "core/session/CheckRecorder.h"
#include "core/session/ProfileSession.h"
#include "core/session/ResultWriteQueue.h"
#include "core/store/SqlDb.h"
#include "gui/ScreenFitFilter.h"
#include "net/Http.h"
#include "platform/HugePageHeap.h"
#include "platform/PlatformPaths.h"
#include "platform/StandardDescriptors.h"
#include "platform/TerminalLog.h"
#include "platform/TerminationSignals.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace {

// How long a later launch waits for the running instance to take its command line.
constexpr int handOverTimeoutMs = 5000;
// How long the end the system asks for may wait for other programs' locks in
// all (the options, the results still kept, the data file's last fold). A
// logout kills a program some ten seconds after asking it to end; the rest of
// the end needs its share of that on a busy machine. Results still kept then
// stay in the file beside the data file for the next start.
constexpr int endWaitsMs = 4000;

struct CommandLine
{
    QString message; // the other arguments, each followed by "\n"
    bool forceNewInstance = false;
};

CommandLine readCommandLine(const QStringList& arguments)
{
    CommandLine line;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("-forcenewinstance"))
            line.forceNewInstance = true;
        else if (argument == QLatin1String("-nosplash") || argument == QLatin1String("-forceCheckUpdates"))
            continue; // accepted; they change nothing
        else if (argument == QLatin1String(LogVerbosity::option))
            continue; // this launch's own log only
        else
            line.message += argument + QLatin1Char('\n');
    }
    return line;
}

// The two "%s" are the log option and its environment variable.
const char* const helpFormat = "Usage: quorvane [options]\n"
                               "Quorvane watches where your web sites rank on the search engines.\n"
                               "\n"
                               "Options:\n"
                               "  %-17s  write the program's whole log (checks, data file, start-up\n"
                               "                     times) to the terminal; the environment variable\n"
                               "                     %s=1 does the same. Without it Quorvane\n"
                               "                     writes only warnings you can act on.\n"
                               "  -forcenewinstance  open a window of its own even when Quorvane runs already\n"
                               "  -h, --help         show this help and quit\n";

// The command line as the application object will see it. Read before that
// object exists: the help is shown without a display as well, and the log
// rules hold for everything the object's making writes.
QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

bool asksForHelp(const QStringList& arguments)
{
    return arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"));
}

// The buttons of a message box as the user sees them, the default one marked
// with "*": " [*OK]", " [Cancel]"; nothing for other windows.
QString buttonsOf(QWidget* window)
{
    auto* box = qobject_cast<QMessageBox*>(window);
    if (!box)
        return QString();
    QStringList texts;
    for (QAbstractButton* button : box->buttons()) {
        const bool isDefault = button == static_cast<QAbstractButton*>(box->defaultButton());
        texts << (isDefault ? QStringLiteral("*") : QString()) + button->text().remove(QLatin1Char('&'));
    }
    return QStringLiteral(" [") + texts.join(QLatin1Char(',')) + QLatin1Char(']');
}

// For whole-program tests: lists the visible windows (and a message box's
// buttons and text) on stderr and quits, even from inside a modal box.
void listWindowsAndQuit()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        TerminalLog::writeLine(
            QStringLiteral("quorvane: visible window %1 \"%2\"%3")
                .arg(QLatin1String(window->metaObject()->className()), window->windowTitle(), buttonsOf(window))
                .toLocal8Bit());
        if (auto* box = qobject_cast<QMessageBox*>(window))
            TerminalLog::writeLine(QStringLiteral("quorvane: message box text \"%1\"").arg(box->text()).toLocal8Bit());
    }
    // A dialog of the main window (the first profile the first start
    // asks for) is cancelled as the user would; the window closes once
    // the dialog has returned.
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog && !qobject_cast<QMessageBox*>(dialog) && qobject_cast<MainWindow*>(dialog->parentWidget())) {
        dialog->reject();
        QTimer::singleShot(0, dialog->parentWidget(), &QWidget::close);
        return;
    }
    // Closing the shown main window saves like a user's close. A modal box
    // (even one shown while the window is still being built) is left by
    // ending every event loop.
    if (!QApplication::activeModalWidget()) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<MainWindow*>(window) && window->isVisible()) {
                window->close();
                return;
            }
        }
    }
    QCoreApplication::exit(0);
}

// The program has come to rest: a box or dialog waits for the user, or the
// main window is up, its start-up load ended, and neither a check nor an
// automatic export runs.
bool waitsForTheUser()
{
    if (QApplication::activeModalWidget())
        return true;
    if (AutoReportExporter::instance()->isRunning())
        return false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const auto* main = qobject_cast<MainWindow*>(window);
        if (!main || !main->isVisible() || !main->isStartupDone())
            continue;
        const auto* checks = main->findChild<CheckRecorder*>();
        return !checks || !checks->isRunning();
    }
    return false;
}

// Waits for the rest, lets delayMs pass, and lists the windows and quits if
// the program is still at rest then (else it waits for the next rest).
void quitAtRestAfter(int delayMs)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, delayMs] {
        if (!waitsForTheUser())
            return;
        poll->stop();
        poll->deleteLater();
        QTimer::singleShot(delayMs, qApp, [delayMs] {
            if (waitsForTheUser())
                listWindowsAndQuit();
            else
                quitAtRestAfter(delayMs);
        });
    });
    poll->start();
}

// For whole-program tests: QUORVANE_QUIT_AFTER_MS makes the program list its
// windows and quit by itself that many milliseconds after it has come to
// rest, so that a busy machine, which makes the start slower, changes
// nothing of what the program shows by then.
void armQuitTimer()
{
    bool ok = false;
    const int delay = qEnvironmentVariableIntValue("QUORVANE_QUIT_AFTER_MS", &ok);
    if (!ok || delay < 0)
        return;
    quitAtRestAfter(delay);
}

// SIGTERM (a logout, kill), SIGINT and SIGHUP end the program the way the
// user's close does: the window saves the options and its settings, the
// check stops and the data file is completed. Nobody is there to answer a
// question: results that still wait for the data file get only the last try
// of the program's end, and stay in the file beside it for the next start.
// The waits of the end share a bound. Before the window is shown (a box of
// the start, for instance) every event loop is left, and the window is
// closed as soon as it exists.
class EndOnRequest : public QObject
{
public:
    explicit EndOnRequest(TerminationSignals& signals_)
    {
        connect(&signals_, &TerminationSignals::terminationRequested, this, &EndOnRequest::end);
    }

    void setWindow(MainWindow* window)
    {
        m_window = window;
        if (m_requested)
            QTimer::singleShot(0, window, &MainWindow::closeWithoutQuestions);
    }

private:
    void end(int signalNumber)
    {
        if (LogVerbosity::tellsProgress()) {
            TerminalLog::writeLine("quorvane: ending on signal " + QByteArray::number(signalNumber));
        }
        if (m_requested)
            return;
        m_requested = true;
        EndDeadline::start(endWaitsMs);
        // What the program would still tell or ask (options that cannot be
        // saved) goes to the log: a box would keep it from ending.
        UserPrompter::setInstance(nullptr);
        if (m_window)
            m_window->closeWithoutQuestions();
        else
            QCoreApplication::exit(0);
    }

    QPointer<MainWindow> m_window;
    bool m_requested = false;
};

} // namespace

int main(int argc, char* argv[])
{
    // First of all: a standard descriptor the launcher left closed would be
    // taken by the next file or connection opened, and the log's lines would
    // go into it. This allocates nothing, so the heap's step below still
    // finds the heap as the system gave it.
    StandardDescriptors::openClosedOnNull();
    // Before the start fills the heap.
    HugePageHeap::adviseProcessHeap();
    // Before anything logs: no thread of the program waits for the terminal.
    const TerminalLog terminalLog;
    const QStringList arguments = argumentsOf(argc, argv);
    if (asksForHelp(arguments)) {
        std::printf(helpFormat, LogVerbosity::option, LogVerbosity::environmentVariable);
        return 0;
    }
    LogVerbosity::apply(arguments);
    StartupLog::start();
    // Whole-program tests start the program's clock at a day and time of
    // their choice (QUORVANE_CLOCK_START), so that a schedule falls due or a
    // run crosses midnight without waiting.
    ProgramClock::startFromEnvironment();
    CheckTiming::shortenWaitsFromEnvironment();
    const QString id = QStringLiteral("Quorvane ") + QLatin1String(PROGRAM_VERSION_SHORT);
    auto app = std::make_unique<SingleInstanceApp>(id, argc, argv);
    // A box of the start may be the only window while it shows (the data
    // file's refusal hides the splash, and its Open goes on to the main
    // window): its close must not end the program.
    app->setQuitOnLastWindowClosed(false);
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    // The desktop finds the installed menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUORVANE_APP_ID));
    armQuitTimer();
    // Every window and dialog opens inside the screen, however large its form.
    ScreenFitFilter::installOnApplication();
    WidgetMapWriter::startIfAsked(app.get());
    auto terminationSignals = std::make_unique<TerminationSignals>();
    EndOnRequest endOnRequest(*terminationSignals);

    ProgramOptions* options = ProgramOptions::instance();
    options->load();

    const CommandLine line = readCommandLine(QCoreApplication::arguments());
    if (!line.forceNewInstance && app->sendMessage(line.message, handOverTimeoutMs)) {
        // This launch changed nothing: the options store stays untouched.
        ProgramOptions::discardInstance();
        return 0;
    }

    auto translator = std::make_unique<QTranslator>();
    // A translation that does not load leaves the translator empty: every text shows untranslated.
    (void)translator->load(LanguageManager::get_qm_languageFile(options->getLanguageFile(true)));
    qCInfo(lcStartup).noquote() << "languages from" << PlatformPaths::languagesFolder();
    QCoreApplication::installTranslator(translator.get());

    // Boxes of the core (such as "Cannot open database") are message boxes.
    MessageBoxPrompter prompter;
    UserPrompter::setInstance(&prompter);
    // A refused data file leaves the results kept beside it as they are: its
    // box names them, and what the user can do to have them stored.
    SqlDb::setRefusalNote(&ResultWriteQueue::noteForRefusedDataFile);

    const QString splashMessage = QCoreApplication::translate("LoadingSplash", "Loading data... please wait...");
    // Long work on the data file before the window can use it (an older
    // file brought up to date, the log of a crash folded in) runs on a thread
    // of its own while the splash says what goes on; the window follows.
    // Should the store still meet such work (a file it could not probe), it
    // is told on the splash as well.
    SplashBusyNotice busyNotice(splashMessage);
    BusyNotice::setInstance(&busyNotice);
    const QString dataFile = options->getDataFilePath();
    const QString longWork = SqlDb::longPreparationMessage(dataFile);
    // A file that needs none is opened at once: its results are read from
    // then on, while the splash and the window are made.
    if (longWork.isEmpty())
        SqlDb::instance()->startResultsReadAhead();

    // The splash is made only once long work is told on it (here or by the
    // store): a start that meets none goes to the window without one.
    if (LoadingSplash* splash = LoadingSplash::existing())
        splash->setMessage(splashMessage);
    QCoreApplication::processEvents();

    std::unique_ptr<MainWindow> window;
    const auto showWindow = [&] {
        LoadingSplash* splash = LoadingSplash::existing();
        if (splash)
            splash->setMessage(splashMessage);
        if (!longWork.isEmpty())
            SqlDb::instance()->startResultsReadAhead();
        window = std::make_unique<MainWindow>();
        // A file without keywords is loaded before the window is whole.
        if (window->session()->resultsLoaded())
            HugePageHeap::endOfStart();
        else
            QObject::connect(window->session(), &ProfileSession::resultsReady, app.get(), &HugePageHeap::endOfStart,
                             Qt::SingleShotConnection);
        window->setOffersNewProfileWhenEmpty(true);
        window->show();
        // From now on closing the window ends the program.
        app->setQuitOnLastWindowClosed(true);
        QObject::connect(app.get(), &QGuiApplication::lastWindowClosed, app.get(), &QCoreApplication::quit);
        StartupLog::mark("main window shown");
        endOnRequest.setWindow(window.get());
        QObject::connect(app.get(), &SingleInstanceApp::messageReceived, window.get(),
                         &MainWindow::SingleApplicationHandleMessage);
        app->setActivationWindow(window.get(), true);
        if (splash)
            splash->finished();
        if (!line.message.isEmpty())
            window->SingleApplicationHandleMessage(line.message);
    };
    Http::setGlobalUserAgent(QStringLiteral("Quorvane-") + QLatin1String(PROGRAM_VERSION_SHORT));

    std::unique_ptr<QThread> preparation;
    if (longWork.isEmpty()) {
        showWindow();
    } else {
        busyNotice.announce(longWork);
        preparation.reset(QThread::create([dataFile] { SqlDb::prepareDataFile(dataFile); }));
        QObject::connect(preparation.get(), &QThread::finished, app.get(), showWindow);
        preparation->start();
    }

    const int result = app->exec();

    // The clean-up below (the check stopped, the options saved, the data
    // file completed as the application object goes) runs to its end: a
    // further request to end is no longer acted on.
    terminationSignals->stopListening();
    // An end requested while the data file was being prepared waits for
    // that work: it cannot be left half done.
    if (preparation)
        preparation->wait();
    window.reset();
    BusyNotice::setInstance(nullptr);
    UserPrompter::setInstance(nullptr);
    translator.reset();
    // The window's teardown has saved and released the options already.
    ProgramOptions::destroyInstance();
    app.reset();
    terminationSignals.reset();
    return result;
}
