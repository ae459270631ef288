#include "app/LoadingSplash.h"
#include "app/MainWindow.h"
#include "app/MessageBoxPrompter.h"
#include "app/SingleInstanceApp.h"
#include "config/ProgramVersion.h"
#include "core/UserPrompter.h"
#include "core/options/LanguageManager.h"
#include "core/options/ProgramOptions.h"
#include "net/Http.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace {

// How long a later launch waits for the running instance to take its command line.
constexpr int handOverTimeoutMs = 5000;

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
        else
            line.message += argument + QLatin1Char('\n');
    }
    return line;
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

// For whole-program tests: QUORVANE_QUIT_AFTER_MS makes the program list its
// visible windows (and a message box's buttons) on stderr and quit by itself
// after that many milliseconds, even from inside a modal box.
void armQuitTimer(QApplication& app)
{
    bool ok = false;
    const int delay = qEnvironmentVariableIntValue("QUORVANE_QUIT_AFTER_MS", &ok);
    if (!ok || delay < 0)
        return;
    QTimer::singleShot(delay, &app, [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                std::fprintf(stderr, "quorvane: visible window %s \"%s\"%s\n", window->metaObject()->className(),
                             qPrintable(window->windowTitle()), qPrintable(buttonsOf(window)));
        }
        std::fflush(stderr);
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
    });
}

} // namespace

int main(int argc, char* argv[])
{
    const QString id = QStringLiteral("Quorvane ") + QLatin1String(PROGRAM_VERSION_SHORT);
    auto app = std::make_unique<SingleInstanceApp>(id, argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    armQuitTimer(*app);

    ProgramOptions* options = ProgramOptions::instance();
    options->load();

    const CommandLine line = readCommandLine(QCoreApplication::arguments());
    if (!line.forceNewInstance && app->sendMessage(line.message, handOverTimeoutMs)) {
        ProgramOptions::destroyInstance();
        return 0;
    }

    auto translator = std::make_unique<QTranslator>();
    // A translation that does not load leaves the translator empty: every text shows untranslated.
    (void)translator->load(LanguageManager::get_qm_languageFile(options->getLanguageFile(true)));
    QCoreApplication::installTranslator(translator.get());

    // Boxes of the core (such as "Cannot open database") are message boxes.
    MessageBoxPrompter prompter;
    UserPrompter::setInstance(&prompter);

    LoadingSplash* splash = LoadingSplash::instance();
    splash->setMessage(QCoreApplication::translate("LoadingSplash", "Loading data... please wait..."));
    QCoreApplication::processEvents();

    auto window = std::make_unique<MainWindow>();
    window->show();

    QObject::connect(app.get(), &SingleInstanceApp::messageReceived, window.get(),
                     &MainWindow::SingleApplicationHandleMessage);
    app->setActivationWindow(window.get(), true);

    splash->finished();
    Http::setGlobalUserAgent(QStringLiteral("Quorvane-") + QLatin1String(PROGRAM_VERSION_SHORT));

    if (!line.message.isEmpty())
        window->SingleApplicationHandleMessage(line.message);

    QObject::connect(app.get(), &QGuiApplication::lastWindowClosed, app.get(), &QCoreApplication::quit);
    const int result = app->exec();

    window.reset();
    UserPrompter::setInstance(nullptr);
    translator.reset();
    // The window's teardown has saved and released the options already.
    ProgramOptions::destroyInstance();
    app.reset();
    return result;
}
