// The right-hand side of the window: showKeywordsDetail chooses between the
// summary of a profile or group and the keyword view: the keyword's caption,
// its chart and its detail table (a view of KeywordDetailModel, which
// follows the session itself; stored results reach it at the views' pace).
#include "app/MainWindow.h"

#include "app/KeywordDetailModel.h"
#include "app/ProfileTreeView.h"
#include "app/RankTableView.h"
#include "app/SummaryTableModel.h"
#include "core/model/KeywordProject.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "dialogs/summary/KeywordsSummaryTable.h"
#include "dialogs/summary/SummaryInfoBar.h"

#include "ui_MainWindow.h"

#include <QHeaderView>

#include <utility>

namespace {

using Kind = ProfileTreeModel::Kind;

} // namespace

void MainWindow::showKeywordsDetail()
{
    m_writeSummaryLegend = !std::exchange(m_keepStatusLine, false);
    // A load replaces the objects the views show; its end refreshes them.
    if (!m_session->resultsLoaded())
        return;
    const QModelIndex item = ui->treeWidgetKeyword->currentRow();
    if (!item.isValid())
        return;
    const bool isGroup = ProfileTreeModel::isKind(item, Kind::Group);
    if (!item.parent().isValid() && !isGroup) {
        if (!profileAt(item.row()))
            return;
        showKeywordsSummaryInTable(QString());
        return;
    }
    if (isGroupView() && isGroup) {
        if (!currentProfile() || !item.parent().isValid())
            return;
        showKeywordsSummaryInTable(ProfileTreeModel::textOf(item));
        return;
    }
    if (isKeywordRow(item))
        showKeywordView(item);
}

bool MainWindow::isKeywordRow(const QModelIndex& item) const
{
    return item.isValid() && item.parent().isValid() && m_treeModel->rowCount(item) == 0 &&
           !ProfileTreeModel::isKind(item, Kind::Group);
}

void MainWindow::readShownBestRanksAhead()
{
    // The keyword view shown once the start-up load ends reads the best
    // ranks from the keyword's whole history: read in the pause before the
    // load begins, while the load's rows are read on threads of their own,
    // they hold up neither the load nor its end.
    const QModelIndex item = ui->treeWidgetKeyword->currentRow();
    const KeywordProject* profile = currentProfile();
    if (!profile || !isKeywordRow(item))
        return;
    SqlDb* store = m_session->store();
    const QString& url = profile->url();
    const QString keyword = ProfileTreeModel::textOf(item);
    store->readBestRanksAhead(url, keyword, store->engineKeysOfKeyword(url, keyword, store->engineKeysOfProfile(url)));
}

void MainWindow::showKeywordView(const QModelIndex& item)
{
    summaryInfoBar->hide();
    summaryTable->hide();
    summaryFrame->hide();
    ui->graphFrame->show();
    ui->tableWidgetDetail->show();
    tellShownRead(ShownRead::SummaryBestRanks, false);

    const int profileRow = currentProfileIndex();
    const KeywordProject* profile = profileAt(profileRow);
    Keyword* keyword = m_treeModel->keywordOf(item);
    currentKeywordText = ProfileTreeModel::textOf(item);
    const QString profileText = ProfileTreeModel::textOf(m_treeModel->profileIndex(profileRow));
    // The chart's title: a long address or keyword is cut, never widening the window.
    ui->labelProKeywordInfo->setTextOf(
        tr("(<b>%1</b>-%3) %2"),
        {profileText, currentKeywordText, QString::number(profile ? profile->keywords().size() : 0)});
    ui->lblExtraInfo->setTextOf(QStringLiteral("%1"), {extraInfoForKeyword()});
    drawKeywordChart(keyword);
    // The rows are read afresh: a refresh also shows a changed result depth.
    m_detailModel->show(keyword);
}

void MainWindow::tellShownRead(ShownRead read, bool unread)
{
    QString sentence;
    bool shown = false;
    switch (read) {
    case ShownRead::Chart:
        sentence = tr("The ranks of the chart could not be read.");
        shown = !ui->graphFrame->isHidden();
        break;
    case ShownRead::KeywordBestRanks:
        sentence = tr("The best ranks of the keyword could not be read.");
        shown = !ui->tableWidgetDetail->isHidden();
        break;
    case ShownRead::SummaryBestRanks:
        sentence = tr("The best ranks of the keywords could not be read.");
        shown = !summaryFrame->isHidden();
        break;
    }
    ui->labelReadFailure->tell(unread && shown, unread && shown, sentence);
}

void MainWindow::finishDetailColumns()
{
    // A keyword without variants leaves the header as it was.
    if (m_detailModel->rowCount() == 0)
        return;
    RankTableView* table = ui->tableWidgetDetail;
    table->resizeColumnsToContents();
    table->horizontalHeader()->show();
    table->setToolTip(QStringLiteral("Click on each row will switch to its graph above!"));
    table->horizontalHeader()->setStretchLastSection(true);
}

void MainWindow::followStoredResults(const QList<EngineItem*>& items)
{
    m_summaryModel->showStoredResults(items);
    m_detailModel->showStoredResults(items);
}

void MainWindow::forgetShownData()
{
    m_detailModel->clear();
    m_summaryModel->clear();
}

QString MainWindow::extraInfoForKeyword() const
{
    const KeywordProject* profile = currentProfile();
    const QModelIndex item = ui->treeWidgetKeyword->currentRow();
    if (!profile || !item.isValid())
        return QString();
    return SqlDb::instance()->extraInfoOfKeyword(profile->url(), ProfileTreeModel::textOf(item));
}

// The detail table has no context menu of its own.
void MainWindow::on_tableWidgetDetail_customContextMenuRequested(const QPoint&) {}
