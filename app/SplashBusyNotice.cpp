#include "app/SplashBusyNotice.h"

#include "app/LoadingSplash.h"
#include "app/LogVerbosity.h"
#include "app/StartupLog.h"
#include "platform/TerminalLog.h"

SplashBusyNotice::SplashBusyNotice(const QString& startMessage) : m_startMessage(startMessage) {}

void SplashBusyNotice::announce(const QString& message)
{
    LoadingSplash* splash = LoadingSplash::instance();
    splash->setMessage(message);
    splash->show();
    splash->raise();
    splash->repaint();
    StartupLog::mark("splash shown");
    if (!LogVerbosity::tellsProgress())
        return;
    TerminalLog::writeLine(QStringLiteral("quorvane: splash says \"%1\"").arg(message).toLocal8Bit());
}

void SplashBusyNotice::begin(const QString& message)
{
    // The work that follows blocks this thread: the splash gets what painting
    // it can before. The program does the long work ahead, on a thread of its
    // own, so this happens only for a file it could not look at beforehand.
    announce(message);
}

void SplashBusyNotice::end()
{
    // The splash stays until the window is up; it says the start goes on.
    LoadingSplash::instance()->setMessage(m_startMessage);
}
