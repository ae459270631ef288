#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <functional>

class QWidget;

// Tells when the window manager has framed one of the program's windows or
// changed its frame. On X11 the window manager writes the frame's size on
// the window (_NET_FRAME_EXTENTS) at a moment of its own, often after the
// window's last move or activation, and Qt takes it in without telling the
// window; this watch passes it on, once Qt has taken it in. Where the
// platform is not X11, the window manager does not write the frame's size
// (it says so in _NET_SUPPORTED), or the program was built without the XCB
// headers, it watches nothing.
class FrameExtentsWatcher : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    using FrameChanged = std::function<void(QWidget* window)>;

    // Watches the running application's windows; false (and nothing
    // watched) off X11.
    static bool installOnApplication(FrameChanged frameChanged);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    FrameExtentsWatcher(quint32 frameExtentsAtom, FrameChanged frameChanged, QObject* parent);
    void tellOfWindow(quintptr windowId);

    quint32 m_frameExtentsAtom;
    FrameChanged m_frameChanged;
};
