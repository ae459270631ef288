#include "app/MainWindow.h"

#include "core/model/KeywordProject.h"
#include "dialogs/compare/DialogCompareRank.h"
#include "dialogs/competitors/DialogCompetitorManager.h"
#include "dialogs/liveresults/DialogTempResults.h"

#include "ui_MainWindow.h"


// The windows that look at stored and live ranks: the competitor manager,
// the rank comparison across profiles and the live result list. Each runs
// modally and stores what it changes itself; nothing is read back.

void MainWindow::on_actionCompetitor_Manager_triggered()
{
    DialogCompetitorManager dialog(m_session, this);
    dialog.exec();
}

void MainWindow::on_actionKeywords_Compare_triggered()
{
    DialogCompareRank dialog(m_session, this);
    // The comparison starts on the keyword the tree shows, when it shows one.
    const KeywordProject* profile = profileAt(currentProfileIndex());
    const QModelIndex row = ui->treeWidgetKeyword->currentRow();
    if (profile && ProfileTreeModel::isKind(row, ProfileTreeModel::Kind::Keyword))
        dialog.chooseKeyword(profile->url(), ProfileTreeModel::textOf(row));
    dialog.exec();
}

void MainWindow::on_actionTemp_Results_triggered()
{
    DialogTempResults dialog(m_session, this);
    dialog.exec();
}
