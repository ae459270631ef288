/*
 * Keeps at most one start-up splash in a file-level pointer: instance() makes it on first call,
 * existing() reads it without making one, and closeLoading() clears the pointer before deleting
 * the widget. The window is placed once, at construction, from its designed size; finished()
 * defers closeLoading() by 400 ms.
 */
#include "app/LoadingSplash.h"

#include "config/ProgramVersion.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {

LoadingSplash* loadingSplashInstance = nullptr;

// Centred horizontally, 50 pixels above the middle of the desktop.
QPoint centredAboveMiddle(const QSize& size)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the desktop is taken as the splash's own size, so it lands at (0,
    // -50).
    const QRect desktop = screen ? screen->geometry() : QRect(0, 0, size.width(), size.height());
    return QPoint((desktop.width() - size.width()) / 2, (desktop.height() - size.height()) / 2 - 50);
}

} // namespace

LoadingSplash* LoadingSplash::instance()
{
    if (!loadingSplashInstance)
        loadingSplashInstance = new LoadingSplash(nullptr);
    return loadingSplashInstance;
}

LoadingSplash* LoadingSplash::existing()
{
    return loadingSplashInstance;
}

LoadingSplash::LoadingSplash(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
    lblVersion->setText(QStringLiteral("<font color=black>") + QStringLiteral("version: ") +
                        QLatin1String(PROGRAM_VERSION) + QStringLiteral("</font>"));
    // Frameless and kept above the other windows.
    setWindowFlags(Qt::ToolTip | Qt::WindowStaysOnTopHint);
    move(centredAboveMiddle(size()));
}

void LoadingSplash::setMessage(QString message)
{
    lblMessage->setText(QStringLiteral("<font color=black>") + message + QStringLiteral("</font>"));
}

void LoadingSplash::finished()
{
    // The splash is the timer's context, so the call is dropped if the splash is deleted before
    // the 400 ms pass.
    QTimer::singleShot(400, this, &LoadingSplash::closeLoading);
}

void LoadingSplash::closeLoading()
{
    close();
    if (loadingSplashInstance) {
        // Cleared first: deleting the splash may be this very call's object.
        LoadingSplash* splash = loadingSplashInstance;
        loadingSplashInstance = nullptr;
        delete splash;
    }
}
