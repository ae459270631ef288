#include "app/SplashBusyNotice.h"

#include "app/LoadingSplash.h"
#include "app/StartupLog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>

#include <cstdio>

namespace {

// How long the splash may take to reach the screen before the work starts
// anyway.
constexpr int kExposeWaitMs = 500;

// The window system shows a new window only once it has answered; until
// then nothing painted reaches the screen. The work that follows blocks the
// thread, so the answer is waited for here, for a bounded time and without
// user input. No other window exists yet.
void waitUntilOnScreen(QWidget* widget)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kExposeWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        const QWindow* window = widget->windowHandle();
        if (window && window->isExposed())
            return;
        QThread::msleep(5);
    }
}

} // namespace

SplashBusyNotice::SplashBusyNotice(const QString& startMessage) : m_startMessage(startMessage) {}

void SplashBusyNotice::begin(const QString& message)
{
    LoadingSplash* splash = LoadingSplash::instance();
    splash->setMessage(message);
    splash->show();
    splash->raise();
    waitUntilOnScreen(splash);
    splash->repaint();
    StartupLog::mark("splash shown");
    std::fprintf(stderr, "quorvane: splash says \"%s\"\n", qPrintable(message));
    std::fflush(stderr);
}

void SplashBusyNotice::end()
{
    // The splash stays until the window is up; it says the start goes on.
    LoadingSplash::instance()->setMessage(m_startMessage);
}
