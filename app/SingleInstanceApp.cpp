#include "app/SingleInstanceApp.h"

#include <QLoggingCategory>
#include <QTimer>

#include <utility>

Q_LOGGING_CATEGORY(lcSingleInstance, "quorvane.singleinstance")

SingleInstanceApp::SingleInstanceApp(const QString& id, int& argc, char* argv[]) : SingleApplication(argc, argv, id)
{
    connect(this, &SingleApplication::messageAvailable, this, [this](const QString& message) {
        if (m_windowSet)
            deliver(message);
        else
            m_early << message;
    });
}

void SingleInstanceApp::deliver(const QString& message)
{
    // The window first, so that a slot of the message finds it in front.
    if (m_activateOnMessage)
        activateWindow();
    emit messageReceived(message);
}

bool SingleInstanceApp::sendMessage(const QString& message, int timeoutMs)
{
    if (sendMessageWithin(message, timeoutMs))
        return true;
    // Nobody took it: the instance we saw is gone or hung. Serve the next
    // launches ourselves where we can.
    becomeFirstInstance();
    return false;
}

void SingleInstanceApp::setActivationWindow(QWidget* window, bool activateOnMessage)
{
    m_activationWindow = window;
    m_activateOnMessage = activateOnMessage;
    if (m_windowSet)
        return;
    m_windowSet = true;
    if (!m_early.isEmpty())
        QTimer::singleShot(0, this, [this] {
            const QStringList early = std::exchange(m_early, QStringList());
            for (const QString& message : early)
                deliver(message);
        });
}

QWidget* SingleInstanceApp::activationWindow() const
{
    return m_activationWindow;
}

void SingleInstanceApp::activateWindow()
{
    QWidget* window = m_activationWindow;
    if (!window)
        return;
    qCDebug(lcSingleInstance) << "bringing the window to the front";
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    // A window hidden in the tray would otherwise stay hidden.
    if (!window->isVisible())
        window->show();
    window->raise();
    window->activateWindow();
}
