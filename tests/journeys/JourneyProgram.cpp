/*
 * Runs the program under test as a child process, with a temporary home and an X11 session. The
 * constructor builds the child's environment from the home, the display and the proxy port.
 * putFirstOnPath, shortenWaits and a clock start change that environment, and QProcess applies it
 * only when the process is started, so they must come before start. startAndWaitForLoadedWindow
 * starts the program and hands back the main window once loading is over. quit asks it to end with
 * Ctrl+Q, and the destructor kills a program still running. errors collects everything the program
 * has written to its error output.
 */
#include "JourneyProgram.h"

#include "X11Session.h"
#include "tests/support/TemporaryHome.h"

#include <QProcessEnvironment>

// Static, so a test can find the widget map from the home alone; the same path is given to the
// program here and to the X11 session when starting.
QString JourneyProgram::widgetMapOf(const TemporaryHome& home)
{
    return home.path() + QStringLiteral("/widgets.map");
}

JourneyProgram::JourneyProgram(const TemporaryHome& home, const X11Session& x11, quint16 proxyPort)
    : m_widgetMap(widgetMapOf(home))
{
    QProcessEnvironment environment = home.programEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), x11.display());
    environment.insert(QStringLiteral("http_proxy"), QStringLiteral("http://127.0.0.1:%1").arg(proxyPort));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvane.*.debug=false"));
    environment.insert(QStringLiteral("QUORVANE_WIDGET_MAP"), widgetMapOf(home));
    // Set only for a scale above 1; otherwise the program keeps Qt's default scale.
    if (x11.scale() > 1)
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(x11.scale()));
    m_process.setProcessEnvironment(environment);
}

JourneyProgram::~JourneyProgram()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void JourneyProgram::putFirstOnPath(const QString& folder)
{
    QProcessEnvironment environment = m_process.processEnvironment();
    // Prepending makes executables in folder win over same-named ones later on the PATH.
    environment.insert(QStringLiteral("PATH"), folder + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    m_process.setProcessEnvironment(environment);
}

void JourneyProgram::shortenWaits(double factor)
{
    QProcessEnvironment environment = m_process.processEnvironment();
    environment.insert(QStringLiteral("QUORVANE_WAIT_SCALE"), QString::number(factor));
    m_process.setProcessEnvironment(environment);
}

bool JourneyProgram::start()
{
    // The clock start is passed only when set, so without it the program keeps its own clock.
    if (!m_clockStart.isEmpty()) {
        QProcessEnvironment environment = m_process.processEnvironment();
        environment.insert(QStringLiteral("QUORVANE_CLOCK_START"), m_clockStart);
        m_process.setProcessEnvironment(environment);
    }
    m_process.start(QStringLiteral(QUORVANE_EXECUTABLE), {QStringLiteral("-forcenewinstance")});
    // False when the executable could not be started within 10 s.
    return m_process.waitForStarted(10000);
}

QString JourneyProgram::startAndWaitForLoadedWindow(X11Session& x11, const QString& mainWindowTitle)
{
    x11.setWidgetMap(m_widgetMap);
    // An empty string means either the program did not start or no main window appeared.
    if (!start())
        return QString();
    const QString window = x11.waitForWindow(mainWindowTitle);
    // Loaded: the loading dialog has come and gone.
    x11.waitForWindowGone(QStringLiteral("^Loading Keywords Data$"));
    // Focus is given only to a window that was found, so the keys a journey sends next go to the
    // main window.
    if (!window.isEmpty())
        x11.focus(window);
    return window;
}

bool JourneyProgram::quit(const X11Session& x11, const QString& mainWindowId)
{
    // On a busy machine the key may come before the window manager has
    // given the window the focus and go nowhere: it is pressed again while
    // the program runs.
    for (int attempt = 1; attempt <= 3 && m_process.state() != QProcess::NotRunning; ++attempt) {
        x11.focus(mainWindowId);
        x11.key(QStringLiteral("ctrl+q"));
        m_process.waitForFinished(attempt < 3 ? 10000 : 30000);
    }
    // True only for a program that has ended, did not crash and exited with code 0.
    return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::NormalExit &&
           m_process.exitCode() == 0;
}

QString JourneyProgram::errors()
{
    // Appended because reading drains the process's buffer; each call returns all error output so
    // far, not just the newest part.
    m_errors += QString::fromLocal8Bit(m_process.readAllStandardError());
    return m_errors;
}
