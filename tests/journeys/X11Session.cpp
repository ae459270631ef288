/*
 * Runs a private Xvfb display with icewm, or with openbox plus a dock panel, and drives it with
 * command-line X tools the way a user's hands would. Every tool, including xprop, xwininfo,
 * xdotool and import, goes through run(), which gives it this session's DISPLAY, so start() must
 * succeed before any other call means anything. setScreen() has to come before start(), which
 * passes the size to Xvfb, and setWidgetMap() before any map query. The map queries reread the
 * program's tab-separated map file on each poll, shift every rectangle to where the display really
 * has its window, and test each entry against the caller's wish. Windows whose frames do not fit
 * the work area pile up in m_frameFaults until takeFrameFaults() drains them.
 */
#include "X11Session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <utility>

namespace {

bool hasTool(const char* name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

// The numbers of a list as xprop shows it ("1, 2, 3", "0x1e00002"); none
// when one of them is no number.
QList<int> numbersOfList(const QString& list)
{
    QList<int> numbers;
    for (const QString& field : list.split(QLatin1Char(','))) {
        bool isNumber = false;
        // Base 0 lets the same call read "2" as decimal and "0x1e00002" as hexadecimal; xprop's
        // "not found." fails here and gives an empty list.
        const int number = field.trimmed().toInt(&isNumber, 0);
        if (!isNumber)
            return {};
        numbers.append(number);
    }
    return numbers;
}

} // namespace

X11Session::X11Session(WindowManager manager, PanelEdge panel) : m_manager(manager), m_panel(panel)
{
    // A laptop's screen unless a run asks for another one to look at, such
    // as QUORVANE_JOURNEY_SCREEN=1920x1080.
    const QStringList asked = qEnvironmentVariable("QUORVANE_JOURNEY_SCREEN").split(QLatin1Char('x'));
    // "1920x1080" splits into two fields; any other shape gives an invalid size, and a field that
    // is no number reads as 0, so both fail the range check below.
    const QSize size = asked.size() == 2 ? QSize(asked.at(0).toInt(), asked.at(1).toInt()) : QSize();
    // Only sizes from 640x480 to 7680x4320 are taken; anything else keeps the default 1366x768
    // from the header.
    if (size.width() >= 640 && size.height() >= 480 && size.width() <= 7680 && size.height() <= 4320)
        m_screen = size;
}

X11Session::~X11Session()
{
    stop();
}

void X11Session::stop()
{
    // Clients end before the display they are connected to: the panel first, then the window
    // manager, the server last.
    for (std::unique_ptr<QProcess>* process : {&m_panelProcess, &m_windowManager, &m_server}) {
        if (!*process)
            continue;
        (*process)->terminate();
        (*process)->waitForFinished(5000);
        // Resetting leaves a null pointer, so a later stop(), such as the destructor's after a
        // failed attempt, skips what is already gone.
        process->reset();
    }
}

bool X11Session::hasTools(QString* reason, WindowManager manager)
{
    const char* windowManager = manager == WindowManager::Openbox ? "openbox" : "icewm";
    // The first missing tool ends the check; its name goes into the reason.
    for (const char* tool : {"Xvfb", windowManager, "xdotool", "xprop", "xwininfo", "import"}) {
        if (!hasTool(tool)) {
            *reason = QStringLiteral("%1 is not installed (scripts/setup installs the test tools)").arg(tool);
            return false;
        }
    }
    // Only openbox needs the separately built panel, whose path is fixed when the tests are
    // compiled.
    if (manager == WindowManager::Openbox && !QFile::exists(QStringLiteral(QUORVANE_JOURNEY_PANEL))) {
        *reason = QStringLiteral("the journeys' panel was not built (it needs the XCB headers, libxcb1-dev)");
        return false;
    }
    return true;
}

bool X11Session::start(QString* reason)
{
    if (!hasTools(reason, m_manager))
        return false;
    // Under load a window manager now and then cannot open a display that
    // has just started ("Can't open display"), or ends before it takes the
    // screen. The session then starts again from a new server, on a number
    // of its own taken at random from a wide range, so that no display that
    // another test's server is letting go of is met again.
    for (int attempt = 1; attempt <= 5; ++attempt) {
        // Short-circuit order matters: the window manager starts only once the server has a
        // display, and the connection probe runs only once both are up.
        if (startServer(reason) && startWindowManager(reason) && takesConnections())
            return true;
        // stop() clears all three processes, so the next attempt begins from a fresh server on a
        // new random number.
        stop();
    }
    // The reason is empty only when every step that writes one succeeded, so the failures came
    // from takesConnections(), which writes none.
    if (reason->isEmpty())
        *reason = QStringLiteral("no X display kept taking connections");
    return false;
}

bool X11Session::startServer(QString* reason)
{
    // The server says on its standard output that it takes connections,
    // with the number of its display; one that finds the number taken ends.
    constexpr int firstDisplay = 100;
    constexpr int displays = 30000;
    // bounded(30000) gives 0 to 29999, so the display is one of :100 to :30099.
    const int asked = firstDisplay + int(QRandomGenerator::global()->bounded(displays));
    m_server = std::make_unique<QProcess>();
    m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -displayfd 1 makes Xvfb write its display number to its standard output once it is ready;
    // -nolisten tcp keeps it local and -noreset keeps it from resetting when its last client
    // leaves.
    m_server->start(QStringLiteral("Xvfb"),
                    {QStringLiteral(":%1").arg(asked), QStringLiteral("-displayfd"), QStringLiteral("1"),
                     QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("%1x%2x24").arg(m_screen.width()).arg(m_screen.height()),
                     QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (m_server->waitForStarted(5000)) {
        QByteArray written;
        QElapsedTimer waited;
        waited.start();
        // Reads until a whole line has come, the server has ended, or 15 seconds have passed,
        // whichever is first.
        while (!written.contains('\n') && m_server->state() == QProcess::Running && waited.elapsed() < 15000) {
            m_server->waitForReadyRead(500);
            written += m_server->readAllStandardOutput();
        }
        bool isNumber = false;
        const int number = written.trimmed().toInt(&isNumber);
        // A number other than the one asked for, or a server that has already ended, counts as
        // failure just as no output does.
        if (isNumber && number == asked && m_server->state() == QProcess::Running) {
            m_display = QStringLiteral(":%1").arg(number);
            return true;
        }
        // A server that is still hanging on is killed before the pointer is dropped.
        m_server->kill();
        m_server->waitForFinished(2000);
    }
    m_server.reset();
    *reason = QStringLiteral("no X display could be started");
    return false;
}

bool X11Session::takesConnections() const
{
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("-notype"), QStringLiteral("_NET_WORKAREA")});
    // A probe that does not finish within 15 seconds, crashes, or exits non-zero means the display
    // is not yet usable.
    return probe.waitForFinished(15000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

bool X11Session::startWindowManager(QString* reason)
{
    // The temporary home is invalid when it could not be created; without it the manager would
    // read the real user's settings.
    if (!m_windowManagerHome.isValid()) {
        *reason = QStringLiteral("no folder for the window manager");
        return false;
    }
    const bool isIceWm = m_manager == WindowManager::IceWm;
    if (isIceWm && m_panel == PanelEdge::Top) {
        // icewm reads its preferences from its home: the task bar along the top.
        QDir().mkpath(m_windowManagerHome.filePath(QStringLiteral(".icewm")));
        QFile preferences(m_windowManagerHome.filePath(QStringLiteral(".icewm/preferences")));
        // write() returns the bytes written, so zero or -1 both mean the preference did not reach
        // the file.
        if (!preferences.open(QIODevice::WriteOnly) || preferences.write("TaskBarAtTop=1\n") <= 0) {
            *reason = QStringLiteral("icewm's preferences could not be written");
            return false;
        }
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("HOME"), m_windowManagerHome.path());
    // With these removed, the manager can find its configuration only under the temporary HOME set
    // above.
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.remove(QStringLiteral("XDG_CACHE_HOME"));
    environment.remove(QStringLiteral("ICEWM_PRIVCFG"));
    m_windowManager = std::make_unique<QProcess>();
    m_windowManager->setProcessEnvironment(environment);
    m_windowManager->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The manager's standard output is discarded; its errors still reach the test's output, except
    // for openbox's below.
    m_windowManager->setStandardOutputFile(QProcess::nullDevice());
    if (!isIceWm) {
        // openbox tells of menus and themes it misses on every start: kept
        // beside its settings, out of the test's output.
        m_windowManager->setProcessChannelMode(QProcess::SeparateChannels);
        m_windowManager->setStandardErrorFile(m_windowManagerHome.filePath(QStringLiteral("openbox.log")));
    }
    m_windowManager->start(isIceWm ? QStringLiteral("icewm") : QStringLiteral("openbox"), {});
    const QString name = isIceWm ? QStringLiteral("icewm") : QStringLiteral("openbox");
    // icewm draws its own task bar, so a work area short of the screen on the panel's side already
    // shows that it is ready.
    if (isIceWm)
        return waitForWorkArea(*m_windowManager, reason, name);
    // openbox manages the screen once it has laid out the work area (a
    // panel that comes earlier, while it names itself, may go unseen); the
    // panel then takes its strip.
    QElapsedTimer waited;
    waited.start();
    while (m_windowManager->state() != QProcess::NotRunning && waited.elapsed() < 60000) {
        // _NET_SUPPORTING_WM_CHECK on the root holds exactly one window id once a manager runs;
        // the panel is started only after that and a valid work area.
        if (cardinals(QString(), QStringLiteral("_NET_SUPPORTING_WM_CHECK")).size() == 1 && workArea().isValid())
            return startPanel(reason);
        // This works as a 100 ms pause that returns at once if openbox exits, which then ends the
        // loop.
        m_windowManager->waitForFinished(100);
    }
    *reason = QStringLiteral("the window manager (openbox) did not take the screen");
    return false;
}

bool X11Session::startPanel(QString* reason)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    // On a busy machine openbox may still be setting up when the panel's
    // strip is claimed, and never count it: a panel that is not counted
    // within a while is started again.
    for (int attempt = 1;; ++attempt) {
        // Each attempt makes a new process; assigning it destroys the one killed in the previous
        // round.
        m_panelProcess = std::make_unique<QProcess>();
        m_panelProcess->setProcessEnvironment(environment);
        m_panelProcess->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_panelProcess->setStandardOutputFile(QProcess::nullDevice());
        m_panelProcess->start(
            QStringLiteral(QUORVANE_JOURNEY_PANEL),
            {m_panel == PanelEdge::Top ? QStringLiteral("top") : QStringLiteral("bottom"), QStringLiteral("30")});
        // The first two attempts wait 20 seconds each and the third 60, so the panel may take up
        // to 100 seconds in all.
        if (waitForWorkArea(*m_panelProcess, reason, QStringLiteral("the panel"), attempt < 3 ? 20000 : 60000))
            return true;
        // After the third failure the reason written by waitForWorkArea() stays as the answer.
        if (attempt == 3)
            return false;
        m_panelProcess->kill();
        m_panelProcess->waitForFinished(5000);
    }
}

bool X11Session::waitForWorkArea(const QProcess& process, QString* reason, const QString& what, int timeoutMs)
{
    // Ready once the window manager manages the screen and the panel has
    // taken its part, on the side asked for.
    QElapsedTimer waited;
    waited.start();
    // The wait ends early if the process being watched exits.
    while (process.state() != QProcess::NotRunning && waited.elapsed() < timeoutMs) {
        const QRect area = workArea();
        // With the panel on top the work area starts below row 0; at the bottom, for example,
        // 0,0,1366,738 on a 1366x768 screen has bottom 737, which is above the screen's 767.
        const bool onItsSide = m_panel == PanelEdge::Top ? area.top() > 0 : area.bottom() < screen().bottom();
        // area != screen rules out a manager that reports the whole screen because no panel has
        // yet claimed any of it.
        if (cardinals(QString(), QStringLiteral("_NET_SUPPORTING_WM_CHECK")).size() == 1 && area.isValid() &&
            area != screen() && onItsSide)
            return true;
        QThread::msleep(100);
    }
    *reason = QStringLiteral("%1 did not take its part of the screen").arg(what);
    return false;
}

QList<int> X11Session::cardinals(const QString& windowId, const QString& property) const
{
    QStringList arguments{QStringLiteral("-notype")};
    arguments +=
        windowId.isEmpty() ? QStringList{QStringLiteral("-root")} : QStringList{QStringLiteral("-id"), windowId};
    arguments.append(property);
    // "NAME = 1, 2, 3", "NAME: window id # 0x1e00002", or "NAME:  not
    // found." while it is not set.
    const QString shown = run(QStringLiteral("xprop"), arguments);
    const QString windowMark = QStringLiteral("window id # ");
    int start = shown.indexOf(windowMark);
    // "NAME:  not found." has neither mark, so indexOf gives -1 and adding 1 gives 0, which yields
    // an empty list; with a window id mark the numbers start just after "# ".
    start = start >= 0 ? start + int(windowMark.size()) : shown.indexOf(QLatin1Char('=')) + 1;
    return start > 0 ? numbersOfList(shown.mid(start)) : QList<int>();
}

QRect X11Session::workArea() const
{
    // One area per desktop; the journeys stay on the first.
    const QList<int> area = cardinals(QString(), QStringLiteral("_NET_WORKAREA"));
    // The list is x, y, width, height for each desktop, so the first four numbers, for example "0,
    // 0, 1366, 738", describe the first desktop.
    return area.size() >= 4 ? QRect(area.at(0), area.at(1), area.at(2), area.at(3)) : QRect();
}

bool X11Session::isMaximized(const QString& windowId) const
{
    const QString state = run(QStringLiteral("xprop"), {QStringLiteral("-notype"), QStringLiteral("-id"), windowId,
                                                        QStringLiteral("_NET_WM_STATE")});
    // A window counts as maximised only with both the vertical and the horizontal state set.
    return state.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT")) &&
           state.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

QRect X11Session::placeOf(const QString& windowId) const
{
    QHash<QString, int> values;
    for (const QString& line :
         run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId}).split(QLatin1Char('\n'))) {
        bool isNumber = false;
        // xwininfo shows lines such as "Absolute upper-left X:  105"; only lines whose part after
        // the first colon is an integer are kept, keyed by the part before it.
        const int value = line.section(QLatin1Char(':'), 1).trimmed().toInt(&isNumber);
        if (isNumber)
            values.insert(line.section(QLatin1Char(':'), 0, 0).trimmed(), value);
    }
    const QStringList needed = {QStringLiteral("Absolute upper-left X"), QStringLiteral("Absolute upper-left Y"),
                                QStringLiteral("Width"), QStringLiteral("Height")};
    for (const QString& name : needed) {
        // If any one of the four lines is missing, the place is unknown and the result is invalid.
        if (!values.contains(name))
            return QRect();
    }
    return QRect(values.value(needed.at(0)), values.value(needed.at(1)), values.value(needed.at(2)),
                 values.value(needed.at(3)));
}

QRect X11Session::frameOf(const QString& windowId) const
{
    // left, right, top, bottom
    const QList<int> extents = cardinals(windowId, QStringLiteral("_NET_FRAME_EXTENTS"));
    const QRect inside = placeOf(windowId);
    if (extents.size() != 4 || !inside.isValid())
        return QRect();
    // The extents come as left, right, top, bottom, while adjusted() takes left, top, right,
    // bottom: an inside of 800x600 at 100,50 with extents 0, 0, 24, 0 becomes a frame of 800x624
    // at 100,26.
    return inside.adjusted(-extents.at(0), -extents.at(2), extents.at(1), extents.at(3));
}

bool X11Session::waitForFrameInWorkArea(const QString& windowId, QString* seen, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    QRect frame;
    QRect area;
    // do-while checks at least once, even with a timeout of zero.
    do {
        frame = frameOf(windowId);
        area = workArea();
        // A maximised window fills the work area as its manager draws it
        // (icewm keeps the outer border past the edges): its inside, title
        // bar below the area's top, is what must be in the area.
        const QRect needed = isMaximized(windowId) ? placeOf(windowId) : frame;
        // The frame must be known even for a maximised window, where only its inside is compared
        // with the area.
        if (frame.isValid() && area.isValid() && area.contains(needed))
            return true;
        QThread::msleep(100);
    } while (timer.elapsed() < timeoutMs);
    const auto text = [](const QRect& rect) {
        return rect.isValid()
                   ? QStringLiteral("%1x%2 at %3,%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y())
                   : QStringLiteral("unknown");
    };
    *seen = QStringLiteral("frame %1, work area %2").arg(text(frame), text(area));
    return false;
}

X11Session::ManagerHints X11Session::managerHintsOf(const QString& windowId) const
{
    // One xprop for all of them, a line each (the size hints a line a
    // field): "program specified minimum size: 716 by 376",
    // "_NET_WM_STATE = _NET_WM_STATE_MODAL, ...", "_MOTIF_WM_HINTS = 0x3,
    // 0x26, 0x1e, 0x0, 0x0", "_NET_FRAME_EXTENTS = 0, 0, 24, 0".
    const QString shown =
        run(QStringLiteral("xprop"),
            {QStringLiteral("-notype"), QStringLiteral("-id"), windowId, QStringLiteral("WM_NORMAL_HINTS"),
             QStringLiteral("_NET_WM_STATE"), QStringLiteral("_MOTIF_WM_HINTS"), QStringLiteral("_NET_FRAME_EXTENTS")});
    // Only the part after '=' holds the numbers; the size-hint lines have no '=' and are read by
    // the expression below.
    const auto numbersOf = [](const QString& line) { return numbersOfList(line.section(QLatin1Char('='), 1)); };
    static const QRegularExpression minimum(QStringLiteral("minimum size: (\\d+) by (\\d+)"));
    ManagerHints hints;
    for (const QString& line : shown.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch size = minimum.match(line);
        if (size.hasMatch()) {
            // Without a minimum size line, minimum stays an invalid QSize.
            hints.minimum = QSize(size.captured(1).toInt(), size.captured(2).toInt());
        } else if (line.startsWith(QLatin1String("_NET_WM_STATE ="))) {
            hints.maximised = line.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT")) &&
                              line.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_HORZ"));
        } else if (line.startsWith(QLatin1String("_MOTIF_WM_HINTS ="))) {
            // flags, functions, decorations, ...: without the functions flag
            // every function is offered; with MWM_FUNC_ALL the listed ones
            // are left out.
            const QList<int> motif = numbersOf(line);
            const int functionsGiven = 0x1;
            const int allFunctions = 0x1;
            const int maximise = 0x10;
            // When the flags lack the functions bit, offersMaximising keeps its default of true.
            if (motif.size() >= 2 && (motif.at(0) & functionsGiven)) {
                const bool listed = motif.at(1) & maximise;
                // For "0x3, 0x26, ..." the flags carry 0x1, and 0x26 has neither the all-functions
                // bit nor 0x10, so maximising is not offered; for functions 0x11 the all bit is
                // set and 0x10 is listed, so maximising is left out as well.
                hints.offersMaximising = (motif.at(1) & allFunctions) ? !listed : listed;
            }
        } else if (line.startsWith(QLatin1String("_NET_FRAME_EXTENTS ="))) {
            // left, right, top, bottom
            const QList<int> extents = numbersOf(line);
            if (extents.size() == 4)
                hints.frame = QMargins(extents.at(0), extents.at(2), extents.at(1), extents.at(3));
        }
    }
    return hints;
}

QString X11Session::run(const QString& program, const QStringList& arguments) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // After 15 seconds the output gathered so far is returned as it is; a tool that never started
    // gives an empty string.
    process.waitForFinished(15000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

QString X11Session::waitForWindow(const QString& titlePattern, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    do {
        const QStringList ids =
            run(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titlePattern})
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!ids.isEmpty()) {
            QString seen;
            // The last id found is the one used; the frame check can add up to 15 seconds, and a
            // failed check is only recorded, so the id is still returned.
            if (!waitForFrameInWorkArea(ids.last(), &seen))
                m_frameFaults.append(QStringLiteral("\"%1\": %2").arg(titlePattern, seen));
            return ids.last();
        }
        QThread::msleep(100);
    } while (timer.elapsed() < timeoutMs);
    return QString();
}

QStringList X11Session::takeFrameFaults() const
{
    // Returns the faults gathered so far and leaves the list empty; the member is mutable so that
    // const methods can add to it.
    return std::exchange(m_frameFaults, QStringList());
}

bool X11Session::waitForWindowGone(const QString& titlePattern, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    do {
        // No output from the search means no visible window matches.
        if (run(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titlePattern})
                .isEmpty())
            return true;
        QThread::msleep(100);
    } while (timer.elapsed() < timeoutMs);
    return false;
}

void X11Session::focus(const QString& windowId) const
{
    // --sync makes xdotool wait until the focus has actually moved.
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId});
}

void X11Session::key(const QString& keys) const
{
    // Keys are separated by spaces, so "ctrl+a BackSpace" is two keystrokes sent 60 ms apart.
    run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} +
                                       keys.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    // The pause gives the program time to handle the keys before the next step reads the screen.
    QThread::msleep(150);
}

void X11Session::type(const QString& text) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    QThread::msleep(150);
}

void X11Session::click(const QString& windowId, int x, int y) const
{
    // --window makes x and y relative to the window rather than to the screen.
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--window"), windowId, QString::number(x), QString::number(y),
         QStringLiteral("click"), QStringLiteral("1")});
    QThread::msleep(200);
}

void X11Session::screenshot(const QString& path) const
{
    run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
}

QList<X11Session::Place> X11Session::readMap() const
{
    QList<Place> places;
    QFile file(m_widgetMap);
    if (!file.open(QIODevice::ReadOnly))
        return places;
    // Each line carries the window title, name, kind, x, y, width, height, text, window id and the
    // "x,y" origin the program believes the window has, separated by tabs.
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Where the display has each window beside where the program believes
    // it is: a window manager may have placed it elsewhere than it told the
    // program, and a click must hit what the user sees.
    QHash<QString, QPoint> corrections;
    for (const QByteArray& bytes : lines) {
        const QStringList fields = QString::fromUtf8(bytes).split(QLatin1Char('\t'));
        // Lines with fewer than ten fields, such as the empty one after a final newline, are
        // skipped.
        if (fields.size() < 10)
            continue;
        // The map is in the program's own pixels: with scale 2, 10,20 30x40 becomes 20,40 60x80.
        QRect rect(fields.at(3).toInt() * m_scale, fields.at(4).toInt() * m_scale, fields.at(5).toInt() * m_scale,
                   fields.at(6).toInt() * m_scale);
        const QString window = fields.at(8);
        const QString believed = fields.at(9);
        const QString key = window + QLatin1Char('@') + believed;
        // xwininfo runs once for each window and believed origin within one read, not once per
        // line.
        if (!corrections.contains(key)) {
            const QRect shown = placeOf(window);
            const QPoint origin(believed.section(QLatin1Char(','), 0, 0).toInt() * m_scale,
                                believed.section(QLatin1Char(','), 1, 1).toInt() * m_scale);
            // The shift is the shown corner minus the believed one: shown at 105,76 but believed
            // at 100,50 moves every place of that window by 5,26; an unknown window is not moved.
            corrections.insert(key, shown.isValid() ? shown.topLeft() - origin : QPoint());
        }
        rect.translate(corrections.value(key));
        places.append({fields.at(0), fields.at(1), fields.at(2), rect, fields.at(7)});
    }
    return places;
}

X11Session::Place X11Session::waitFor(const std::function<bool(const Place&)>& wanted, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    do {
        // The whole file is read again on each poll, and the first entry in file order that
        // matches wins.
        const QList<Place> places = readMap();
        for (const Place& place : places) {
            if (wanted(place))
                return place;
        }
        QThread::msleep(100);
    } while (timer.elapsed() < timeoutMs);
    // A default Place has an invalid rect, so isValid() reports that nothing was found.
    return Place();
}

X11Session::Place X11Session::waitForNamed(const QString& titlePattern, const QString& objectName, int timeoutMs) const
{
    const QRegularExpression title(titlePattern);
    return waitFor(
        [&](const Place& place) { return place.name == objectName && title.match(place.windowTitle).hasMatch(); },
        timeoutMs);
}

X11Session::Place X11Session::waitForText(const QString& titlePattern, const QString& kind, const QString& text,
                                          int timeoutMs) const
{
    const QRegularExpression title(titlePattern);
    return waitFor(
        [&](const Place& place) {
            QString shown = place.text;
            // Every '&' is removed, so an entry shown as "&File" matches "File"; waitForMatching()
            // compares the raw text instead.
            shown.remove(QLatin1Char('&'));
            // An empty kind matches entries of any kind.
            return (kind.isEmpty() || place.kind == kind) && shown == text && title.match(place.windowTitle).hasMatch();
        },
        timeoutMs);
}

X11Session::Place X11Session::waitForMatching(const QString& titlePattern, const QString& kind,
                                              const QString& textPattern, int timeoutMs) const
{
    const QRegularExpression title(titlePattern);
    const QRegularExpression text(textPattern);
    return waitFor(
        [&](const Place& place) {
            return (kind.isEmpty() || place.kind == kind) && text.match(place.text).hasMatch() &&
                   title.match(place.windowTitle).hasMatch();
        },
        timeoutMs);
}

QList<X11Session::Place> X11Session::placesOf(const QString& titlePattern, const QString& kind) const
{
    const QRegularExpression title(titlePattern);
    QList<Place> found;
    for (const Place& place : readMap()) {
        // Here the kind must match exactly; an empty kind matches only entries with an empty kind.
        if (place.kind == kind && title.match(place.windowTitle).hasMatch())
            found.append(place);
    }
    return found;
}

QList<X11Session::Table> X11Session::tablesOf(const QString& titlePattern) const
{
    const QRegularExpression title(titlePattern);
    QList<Table> tables;
    for (const Place& place : readMap()) {
        if (!title.match(place.windowTitle).hasMatch())
            continue;
        if (place.kind == QLatin1String("QViewport")) {
            // A QViewport starts a table; header sections are attached only to tables already
            // seen, so sections that come before their viewport in the file are not collected.
            tables.append({place.name, place.rect, {}});
        } else if (place.kind == QLatin1String("QHeaderSection")) {
            for (Table& table : tables) {
                if (table.name == place.name)
                    table.columns.append(place);
            }
        }
    }
    return tables;
}

bool X11Session::click(const Place& place) const
{
    if (!place.isValid())
        return false;
    const QPoint middle = place.rect.center();
    // Without --window the coordinates are absolute, which matches the corrected screen positions
    // from readMap().
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(middle.x()),
                                    QString::number(middle.y()), QStringLiteral("click"), QStringLiteral("1")});
    QThread::msleep(300);
    return true;
}

bool X11Session::doubleClick(const Place& place) const
{
    // Clicks button 1 twice in a row.
    return clickButton(place, {QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")});
}

bool X11Session::rightClick(const Place& place) const
{
    return clickButton(place, {QStringLiteral("3")});
}

bool X11Session::clickButton(const Place& place, const QStringList& clickArguments) const
{
    if (!place.isValid())
        return false;
    const QPoint middle = place.rect.center();
    run(QStringLiteral("xdotool"), QStringList{QStringLiteral("mousemove"), QString::number(middle.x()),
                                               QString::number(middle.y()), QStringLiteral("click")} +
                                       clickArguments);
    QThread::msleep(300);
    return true;
}

bool X11Session::chooseMenu(const QString& windowTitle, const QString& menu, const QString& entry) const
{
    // A menu opened while the window is still settling (a late repaint of
    // the loaded views) can close again at once: it is opened anew then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!click(waitForText(windowTitle, QStringLiteral("QAction"), menu)))
            return false;
        // Menu entries are looked up among places whose window title is empty, for up to 3
        // seconds.
        if (click(waitForText(QStringLiteral("^$"), QStringLiteral("QAction"), entry, 3000)))
            return true;
        // Escape closes whatever part of the menu is still open before the next attempt reopens
        // it.
        key(QStringLiteral("Escape"));
    }
    return false;
}

bool X11Session::typeInto(const QString& titlePattern, const QString& objectName, const QString& text) const
{
    if (!click(waitForNamed(titlePattern, objectName)))
        return false;
    // Selects everything in the field and deletes it, so the typed text replaces what the widget
    // held.
    key(QStringLiteral("ctrl+a BackSpace"));
    type(text);
    return true;
}
