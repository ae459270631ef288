/*
 * Checks once, at install, whether the X11 window manager lists _NET_FRAME_EXTENTS as supported,
 * and only then installs one watcher as the application's native event filter. The filter picks
 * out property changes of that atom, finds the top-level widget with the named native id, and
 * queues the callback for it so that it runs after Qt has handled the event.
 */
#include "gui/FrameExtentsWatcher.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <utility>

#ifdef QUORVANE_HAS_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace {

#ifdef QUORVANE_HAS_XCB
// Only-if-exists is off, so the atom is made if no client has named it yet; the reply, allocated
// with malloc by XCB, is freed even when null.
xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Whether the running window manager says (_NET_SUPPORTED) that it writes
// the atom's property.
bool isSupported(xcb_connection_t* connection, xcb_atom_t atom)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return false;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, screen->root, atomNamed(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
        nullptr);
    bool found = false;
    // Any other type or format, as when no window manager has set the list, counts as unsupported.
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The length is in bytes: 40 bytes make 10 atoms of 4 bytes each.
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < count && !found; ++i)
            found = atoms[i] == atom;
    }
    std::free(reply);
    return found;
}

// The atom of _NET_FRAME_EXTENTS where the window manager writes it; 0 off
// X11 or where it does not.
quint32 frameExtentsAtom()
{
    // Null before the application exists or off X11, and the lookup then stops with 0.
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return 0;
    const xcb_atom_t atom = atomNamed(connection, "_NET_FRAME_EXTENTS");
    return atom != XCB_ATOM_NONE && isSupported(connection, atom) ? atom : 0;
}
#endif

} // namespace

FrameExtentsWatcher::FrameExtentsWatcher(quint32 frameExtentsAtom, FrameChanged frameChanged, QObject* parent)
    : QObject(parent), m_frameExtentsAtom(frameExtentsAtom), m_frameChanged(std::move(frameChanged))
{}

bool FrameExtentsWatcher::installOnApplication(FrameChanged frameChanged)
{
#ifdef QUORVANE_HAS_XCB
    const quint32 atom = frameExtentsAtom();
    if (atom == 0)
        return false;
    // Parented to the application, which owns it; each successful call installs one more watcher.
    auto* watcher = new FrameExtentsWatcher(atom, std::move(frameChanged), qApp);
    qApp->installNativeEventFilter(watcher);
    return true;
#else
    Q_UNUSED(frameChanged);
    return false;
#endif
}

bool FrameExtentsWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result)
{
    Q_UNUSED(result);
#ifdef QUORVANE_HAS_XCB
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The mask clears the bit X sets on events sent by another client, so those notifications
    // match too.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    if (notify->atom == m_frameExtentsAtom)
        tellOfWindow(notify->window);
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    // Qt takes the event in as well.
    return false;
}

void FrameExtentsWatcher::tellOfWindow(quintptr windowId)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->internalWinId() != windowId)
            continue;
        // Qt reads the new frame only after this event has passed: told
        // once it has.
        QMetaObject::invokeMethod(
            this,
            [this, shown = QPointer<QWidget>(window)] {
                // The QPointer turns null if the window is destroyed before the queued call runs,
                // and then nothing is told.
                if (shown)
                    m_frameChanged(shown);
            },
            Qt::QueuedConnection);
        return;
    }
}
