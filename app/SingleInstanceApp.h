#pragma once

#include "app/SingleApplication.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

// The application object of the program: one running instance per user and
// id. A later launch hands its command line to the first one (sendMessage)
// and ends; the first one reports each message (messageReceived) and brings
// its activation window to the front.
class SingleInstanceApp : public SingleApplication
{
    Q_OBJECT

public:
    SingleInstanceApp(const QString& id, int& argc, char* argv[]);

    // True when a running instance took the message within timeoutMs. When
    // none did, this process takes over as the first instance, so that the
    // launches after it find it.
    bool sendMessage(const QString& message, int timeoutMs);

    // The window brought forward on each message (when activateOnMessage).
    // Messages that arrived before the first call are delivered after it.
    void setActivationWindow(QWidget* window, bool activateOnMessage = true);
    QWidget* activationWindow() const;

public slots:
    // Un-minimises, raises and activates the activation window.
    void activateWindow();

signals:
    void messageReceived(const QString& message);

private:
    void deliver(const QString& message);

    QPointer<QWidget> m_activationWindow;
    // Until there is a window, messages wait here (start-up lets events run
    // before the window is built and connected).
    bool m_windowSet = false;
    QStringList m_early;
    bool m_activateOnMessage = false;
};
