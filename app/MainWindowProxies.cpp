#include "app/MainWindow.h"

#include "core/checking/KeywordCheckService.h"
#include "core/model/ProxyItem.h"
#include "core/store/SqlDb.h"
#include "dialogs/proxies/DialogProxyManage.h"

#include <utility>

void MainWindow::on_actionManage_Proxy_triggered()
{
    {
        DialogProxyManage dialog(m_session, this);
        dialog.exec();
    }
    // The manager stores every change as it is made, so the data file has
    // changed however the window was closed; checks must not go on through
    // proxies the user removed.
    handProxiesToCheckService(SqlDb::instance()->loadProxies());
}

void MainWindow::handProxiesToCheckService(QList<ProxyItem*> proxies)
{
    // Workers keep using the proxy they chose until their item is done, so
    // the objects live as long as the service at least, and those replaced
    // live on until the run that may still hold them has ended.
    for (ProxyItem* proxy : std::as_const(proxies))
        proxy->setParent(keywordCheckService);
    keywordCheckService->setProxyItems(proxies);
    const QList<ProxyItem*> replaced = std::exchange(m_checkServiceProxies, proxies);
    if (!keywordCheckService->isServiceRunning()) {
        qDeleteAll(replaced);
        return;
    }
    connect(
        keywordCheckService, &KeywordCheckService::checkServiceFinished, keywordCheckService,
        [replaced] { qDeleteAll(replaced); }, Qt::SingleShotConnection);
}
