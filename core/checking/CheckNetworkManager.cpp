#include "core/checking/CheckNetworkManager.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QThread>
#include <QThreadStorage>

namespace {

// Deleted by Qt when its thread ends.
QThreadStorage<QNetworkAccessManager*> s_threadManagers;

bool onApplicationThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return !application || application->thread() == QThread::currentThread();
}

QNetworkAccessManager* newManager()
{
    auto* manager = new QNetworkAccessManager;
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    return manager;
}

} // namespace

CheckNetworkManager::CheckNetworkManager()
{
    if (onApplicationThread()) {
        m_manager = newManager();
        m_owned = true;
        return;
    }
    if (!s_threadManagers.hasLocalData())
        s_threadManagers.setLocalData(newManager());
    m_manager = s_threadManagers.localData();
    // What an earlier check left: its cookies (the manager deletes the old
    // jar) and the proxy it chose.
    m_manager->setCookieJar(new QNetworkCookieJar);
    m_manager->setProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
}

CheckNetworkManager::~CheckNetworkManager()
{
    if (m_owned)
        delete m_manager;
}
