// The right-hand side of the window: showKeywordsDetail chooses between the
// summary of a profile or group and the keyword view, and the keyword view's
// detail table (one row per engine variant) follows stored results row by row.
#include "app/MainWindow.h"

#include "app/ProfileTreeView.h"
#include "app/RankCells.h"
#include "app/RankTableWidget.h"
#include "app/SummaryTableModel.h"
#include "core/catalog/EngineImages.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/EngineKeyParts.h"
#include "core/store/SqlDb.h"
#include "dialogs/summary/KeywordsSummaryTable.h"
#include "dialogs/summary/SummaryInfoBar.h"

#include "ui_MainWindow.h"

#include <QHeaderView>

#include <utility>

namespace {

using Kind = ProfileTreeModel::Kind;

using Column = RankTableWidget::Column;
constexpr int DetailColumnCount = RankTableWidget::ColumnCount;

// The detail table's headers, in column order.
const char* const detailHeaders[DetailColumnCount] = {
    QT_TRANSLATE_NOOP("MainWindow", "Search Engine"), QT_TRANSLATE_NOOP("MainWindow", "Area"),
    QT_TRANSLATE_NOOP("MainWindow", "Current Rank"),  QT_TRANSLATE_NOOP("MainWindow", "Previous Rank"),
    QT_TRANSLATE_NOOP("MainWindow", "Change"),        QT_TRANSLATE_NOOP("MainWindow", "Best"),
    QT_TRANSLATE_NOOP("MainWindow", "Update Time"),   QT_TRANSLATE_NOOP("MainWindow", "URL"),
};

constexpr int storedLanguageRole = RankTableWidget::storedLanguageRole;

QTableWidgetItem* centredItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

QTableWidgetItem* lookItem(const RankCells::Look& look)
{
    auto* item = new QTableWidgetItem;
    RankCells::apply(item, look);
    return item;
}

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
    if (item.parent().isValid() && m_treeModel->rowCount(item) == 0 && !isGroup)
        showKeywordView(item);
}

void MainWindow::showKeywordView(const QModelIndex& item)
{
    summaryInfoBar->hide();
    summaryTable->hide();
    summaryFrame->hide();
    ui->graphFrame->show();
    ui->tableWidgetDetail->show();

    RankTableWidget* table = ui->tableWidgetDetail;
    table->setSortingEnabled(false);
    table->setRowCount(0);
    table->clear();
    table->setColumnCount(DetailColumnCount);
    QStringList headers;
    for (const char* header : detailHeaders)
        headers << tr(header);
    table->setHorizontalHeaderLabels(headers);

    const int profileRow = currentProfileIndex();
    const KeywordProject* profile = profileAt(profileRow);
    Keyword* keyword = m_treeModel->keywordOf(item);
    m_shownKeyword = keyword;
    currentKeywordText = ProfileTreeModel::textOf(item);
    const QString profileText = ProfileTreeModel::textOf(m_treeModel->profileIndex(profileRow));
    ui->labelProKeywordInfo->setText(tr("(<b>%1</b>-%3) %2")
                                         .arg(profileText.toHtmlEscaped(),
                                              currentKeywordText.toHtmlEscaped(),
                                              QString::number(profile ? profile->keywords().size() : 0)));
    ui->lblExtraInfo->setText(extraInfoForKeyword());
    drawKeywordChart(keyword);

    const QList<EngineItem*> items = keyword ? keyword->engines() : QList<EngineItem*>();
    for (int row = 0; row < items.size(); ++row) {
        table->insertRow(row);
        fillDetailRow(row, items.at(row));
    }
    if (items.isEmpty())
        return;
    table->resizeColumnsToContents();
    table->horizontalHeader()->show();
    table->setToolTip(QStringLiteral("Click on each row will switch to its graph above!"));
    table->horizontalHeader()->setStretchLastSection(true);
}

void MainWindow::fillDetailRow(int row, const EngineItem* item)
{
    const int depth = options->getResultDepth();
    const QString language = item->language.isEmpty() ? QStringLiteral("USA_English") : item->language;
    QTableWidget* table = ui->tableWidgetDetail;

    QTableWidgetItem* engine = centredItem(item->engineName);
    engine->setIcon(iconForEngine(item->engineName));
    table->setItem(row, Column::EngineColumn, engine);

    QTableWidgetItem* area = centredItem(QString());
    area->setData(Qt::UserRole, language);
    area->setData(storedLanguageRole, item->language);
    area->setToolTip(language);
    area->setIcon(iconForAera(language.split(QLatin1Char('_'), Qt::SkipEmptyParts).value(0)));
    table->setItem(row, Column::AreaColumn, area);

    const bool checked = item->latestChecked();
    const bool checkedBefore = item->previousChecked();
    table->setItem(row, Column::CurrentRankColumn,
                   lookItem(checked ? RankCells::detailCurrentRank(item->nupRank, depth) : RankCells::notChecked()));
    table->setItem(
        row, Column::PreviousRankColumn,
        lookItem(checkedBefore ? RankCells::detailPreviousRank(item->lupRank, depth) : RankCells::notChecked()));
    table->setItem(row, Column::ChangeColumn,
                   lookItem(checked && checkedBefore ? RankCells::detailChange(item->lupRank, item->nupRank, depth)
                                                     : RankCells::notChecked()));
    const QString best = SqlDb::instance()->highestRankForEngine(
        item->proUrl, item->keywordId, EngineKeyParts::keyOf(item->engineName, item->language));
    table->setItem(row, Column::BestColumn, centredItem(best));
    table->setItem(row, Column::UpdateTimeColumn, centredItem(item->nupTime));
    auto* url = new QTableWidgetItem(item->nupUrl);
    url->setForeground(Qt::blue);
    table->setItem(row, Column::UrlColumn, url);
}

void MainWindow::updateDetailRow(EngineItem* item)
{
    const Keyword* shown = m_shownKeyword;
    if (!shown || ui->graphFrame->isHidden() || item->proUrl != shown->projectUrl() || item->keywordId != shown->name())
        return;
    const QTableWidget* table = ui->tableWidgetDetail;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* engine = table->item(row, Column::EngineColumn);
        const QTableWidgetItem* area = table->item(row, Column::AreaColumn);
        if (engine && area && engine->text() == item->engineName &&
            area->data(storedLanguageRole).toString() == item->language) {
            fillDetailRow(row, item);
            return;
        }
    }
}

void MainWindow::followStoredResults(const QList<EngineItem*>& items)
{
    m_summaryModel->showStoredResults(items);
    for (EngineItem* item : items)
        updateDetailRow(item);
}

void MainWindow::forgetShownData()
{
    m_shownKeyword = nullptr;
    ui->tableWidgetDetail->setRowCount(0);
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
