#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// A private X display (Xvfb) with a window manager and a panel for
// whole-program journeys, and the user's hands on it: keys, typing and clicks
// through xdotool, windows found by title, and pictures of the screen through
// ImageMagick's import. The program under test runs on the real X11 platform
// of Qt, as on a user's desktop: its windows get the manager's frames and the
// panel takes its part of the screen.
//
// The desktop is icewm with its task bar, or openbox, which draws no panel of
// its own, with a dock window that claims a strip of the screen as the panels
// of GNOME, XFCE, LXQt and MATE do; the panel is at the bottom or at the top.
class X11Session
{
public:
    enum class WindowManager { IceWm, Openbox };
    enum class PanelEdge { Bottom, Top };

    explicit X11Session(WindowManager manager = WindowManager::IceWm, PanelEdge panel = PanelEdge::Bottom);
    ~X11Session();

    // Whether Xvfb, the window manager and the tools are installed; the reason when not.
    static bool hasTools(QString* reason, WindowManager manager = WindowManager::IceWm);
    // Starts the display, its window manager and panel; false with the reason when not.
    bool start(QString* reason);
    WindowManager windowManager() const { return m_manager; }
    PanelEdge panelEdge() const { return m_panel; }
    QString display() const { return m_display; }
    // The screen's whole area: 1366x768 unless QUORVANE_JOURNEY_SCREEN says otherwise.
    QRect screen() const { return QRect(QPoint(0, 0), m_screen); }
    // Another screen, set before start(), whose programs draw at scale
    // times their size (QT_SCALE_FACTOR), as on a small high-resolution
    // laptop: the program's map, in its own pixels, is scaled to the display's.
    void setScreen(const QSize& size, int scale = 1)
    {
        m_screen = size;
        m_scale = scale;
    }
    int scale() const { return m_scale; }

    // The id of a shown window whose title matches the pattern (a regular
    // expression, as xdotool takes it), waiting up to timeoutMs; empty when none.
    // A window found this way must get its whole frame inside the work area;
    // one that does not is kept among the frame faults.
    QString waitForWindow(const QString& titlePattern, int timeoutMs = 15000) const;
    // The windows found whose frames did not fit, with what was seen, since
    // the last call.
    QStringList takeFrameFaults() const;
    // True once no window matches any more.
    bool waitForWindowGone(const QString& titlePattern, int timeoutMs = 15000) const;
    // Gives the window the keyboard, as a click on it would.
    void focus(const QString& windowId) const;
    void key(const QString& keys) const;
    void type(const QString& text) const;
    // A click at a point of the window (its own coordinates).
    void click(const QString& windowId, int x, int y) const;
    void screenshot(const QString& path) const;

    // What the server says, not the program: the part of the screen the
    // window manager gives to windows (_NET_WORKAREA, the task bar left out),
    // and a window's outer edge with the manager's frame around it (its
    // place on the screen grown by _NET_FRAME_EXTENTS). Invalid when unknown;
    // a window without a frame yet has none.
    QRect workArea() const;
    QRect frameOf(const QString& windowId) const;
    // Where the display has the window's inside, without the frame.
    QRect placeOf(const QString& windowId) const;
    // Waits until the window has its frame and the whole frame, title bar
    // included, is inside the work area; false with what was seen otherwise.
    bool waitForFrameInWorkArea(const QString& windowId, QString* seen, int timeoutMs = 15000) const;
    // What the window tells the window manager and what the manager made of
    // it, read at once: the smallest size the window may be made
    // (WM_NORMAL_HINTS; invalid where it gives none), whether it is shown
    // maximised (_NET_WM_STATE), whether it lets the manager maximise it
    // (_MOTIF_WM_HINTS, which xfwm4 keeps to, unlike icewm and openbox), and
    // its frame (_NET_FRAME_EXTENTS; null while it has none).
    struct ManagerHints
    {
        QSize minimum;
        bool maximised = false;
        bool offersMaximising = true;
        QMargins frame;
    };
    ManagerHints managerHintsOf(const QString& windowId) const;

    // The program's map of what is on the screen (QUORVANE_WIDGET_MAP),
    // each place where the display shows it.
    void setWidgetMap(const QString& path) { m_widgetMap = path; }
    // One entry of the map: a widget by object name, or a menu entry, tree or
    // list item or button by its text (mnemonic "&" ignored), in a window
    // whose title matches; waits for it up to timeoutMs. Empty when none.
    struct Place
    {
        QString windowTitle;
        QString name;
        QString kind;
        QRect rect;
        QString text;
        bool isValid() const { return rect.isValid(); }
    };
    Place waitForNamed(const QString& titlePattern, const QString& objectName, int timeoutMs = 10000) const;
    Place waitForText(const QString& titlePattern, const QString& kind, const QString& text,
                      int timeoutMs = 10000) const;
    // The same, with the text matched by a regular expression.
    Place waitForMatching(const QString& titlePattern, const QString& kind, const QString& textPattern,
                          int timeoutMs = 10000) const;
    // Every place of a kind in the windows whose title matches, as the map
    // shows them now.
    QList<Place> placesOf(const QString& titlePattern, const QString& kind) const;
    // The tables of the windows whose title matches, as the map shows them
    // now: where each shows its cells, and each of its shown columns, whole,
    // with its header's text.
    struct Table
    {
        QString name;
        QRect viewport;
        QList<Place> columns;
    };
    QList<Table> tablesOf(const QString& titlePattern) const;
    // A click in the middle of the place (screen coordinates); false for none.
    bool click(const Place& place) const;
    bool doubleClick(const Place& place) const;
    // A click of the right button, as for a context menu.
    bool rightClick(const Place& place) const;
    // A menu of the menu bar of the window whose title matches, then one of
    // its entries, clicked; false when either is not found.
    bool chooseMenu(const QString& windowTitle, const QString& menu, const QString& entry) const;
    // Clicks the named widget and types text into it, replacing what it held.
    bool typeInto(const QString& titlePattern, const QString& objectName, const QString& text) const;

private:
    QString run(const QString& program, const QStringList& arguments) const;
    // Starts Xvfb on a display number of its choosing; false with the
    // reason when none started.
    bool startServer(QString* reason);
    // Whether a client can connect to the display.
    bool takesConnections() const;
    bool startWindowManager(QString* reason);
    // Ends the panel, the window manager and the server, where they run.
    void stop();
    // The dock window that stands for a desktop's panel under openbox.
    bool startPanel(QString* reason);
    // Waits until the window manager manages the screen and a panel has
    // taken its strip of it.
    bool waitForWorkArea(const QProcess& process, QString* reason, const QString& what, int timeoutMs = 60000);
    bool isMaximized(const QString& windowId) const;
    // The numbers of a property of a window (or of the root), as xprop shows them.
    QList<int> cardinals(const QString& windowId, const QString& property) const;
    // Moves the pointer to the middle of the place and clicks as the arguments of xdotool's click say.
    bool clickButton(const Place& place, const QStringList& clickArguments) const;

    QList<Place> readMap() const;
    Place waitFor(const std::function<bool(const Place&)>& wanted, int timeoutMs) const;

    QString m_widgetMap;
    QString m_display;
    QSize m_screen{1366, 768};
    int m_scale = 1;
    WindowManager m_manager;
    PanelEdge m_panel;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManager;
    std::unique_ptr<QProcess> m_panelProcess;
    mutable QStringList m_frameFaults;
    // The window manager's home: it reads no user's settings and writes its
    // own files here.
    QTemporaryDir m_windowManagerHome;
};
