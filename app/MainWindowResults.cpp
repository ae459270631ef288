// A rank check seen from the window: its start and progress, each finished
// result copied into memory and into the data file as it arrives, the end of
// the run and the two ways of cancelling it.
#include "app/MainWindow.h"

#include "app/AutoReportExporter.h"
#include "app/PopupMessage.h"
#include "core/checking/KeywordCheckService.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "gui/ModalSeam.h"
#include "platform/DesktopOpener.h"

#include "ui_MainWindow.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QIcon>
#include <QTimer>

namespace {

const char* const timeFormat = "yyyy-MM-dd hh:mm:ss";

} // namespace

void MainWindow::startUpdateEngineItems(QList<EngineItem*> items)
{
    if (refusedWhileChecking())
        return;
    QProgressBar* bar = ui->progressBarKeyCheck;
    bar->reset();
    QString target;
    if (updateTarget == -1) {
        target = QStringLiteral("all profiles");
    } else if (updateTarget == -2) {
        target = QStringLiteral("profiles in category");
    } else if (QTreeWidgetItem* profile = ui->treeWidgetKeyword->topLevelItem(updateTarget)) {
        target = profile->text(0);
    }
    bar->setRange(0, int(items.size()));
    m_checkRunning = true;
    m_unstoredResults = 0;
    m_reportedResults = 0;
    m_handledResults = 0;
    m_runEndPending = false;
    keywordCheckService->averageEnginesPerKeyword = SqlDb::instance()->averageEngienCountInAllProfiles();
    keywordCheckService->checkEngineItems(items);
    ui->labelKeyCheckProcess->setText(tr("Quorvane is updating <b>%1</b> now... please wait...").arg(target));
    ui->pushButtonCancelUpdateProfiles->show();
    ui->pushButtonCancelUpdateProfiles->setEnabled(true);
    bar->show();
}

void MainWindow::setProgressValue()
{
    ++m_reportedResults;
    QProgressBar* bar = ui->progressBarKeyCheck;
    // A reset bar reads minimum - 1; the first result makes it 1, not 0.
    bar->setValue(std::max(bar->value(), bar->minimum()) + 1);
    // Delivers the queued result report of this result and repaints.
    QCoreApplication::processEvents();
}

void MainWindow::updateEngineItem(EngineItem* item)
{
    if (!updateRankData(item))
        ++m_unstoredResults;
    ++m_handledResults;
    if (m_runEndPending && m_handledResults >= m_reportedResults) {
        m_runEndPending = false;
        finishRun();
    }
}

EngineItem* MainWindow::storedItemFor(const EngineItem* reported) const
{
    // The indexes were right when the check started; they are trusted only
    // while they still address an item for the same keyword and engine variant.
    if (reported->projectIndex < 0 || reported->projectIndex >= keywordProjects.size())
        return nullptr;
    const QList<Keyword*> keywords = keywordProjects.at(reported->projectIndex)->keywords();
    if (reported->keywordIndex < 0 || reported->keywordIndex >= keywords.size())
        return nullptr;
    const QList<EngineItem*> engines = keywords.at(reported->keywordIndex)->engines();
    if (reported->engineIndex < 0 || reported->engineIndex >= engines.size())
        return nullptr;
    EngineItem* stored = engines.at(reported->engineIndex);
    if (stored->proUrl != reported->proUrl || stored->keywordId != reported->keywordId ||
        stored->engineName != reported->engineName || stored->language != reported->language)
        return nullptr;
    return stored;
}

bool MainWindow::updateRankData(EngineItem* item)
{
    if (!item)
        return false;
    EngineItem* stored = storedItemFor(item);
    if (!stored) {
        qWarning() << "a check result no longer matches the profile lists; not stored:" << item->proUrl
                   << item->keywordId << item->engineName << item->language;
        return false;
    }
    if (stored != item) {
        const QDateTime checked = QDateTime::fromString(stored->nupTime, QLatin1String(timeFormat));
        if (!checked.isValid() || checked.date() < QDate::currentDate()) {
            stored->lupRank = stored->nupRank;
            stored->lupTime = stored->nupTime;
            stored->lupUrl = stored->nupUrl;
        }
        stored->nupRank = item->nupRank;
        stored->nupTime = item->nupTime;
        stored->nupUrl = item->nupUrl;
        stored->compe = item->compe;
    }
    if (!SqlDb::instance()->updateEngine(stored)) {
        qWarning() << "storing a check result failed:" << stored->proUrl << stored->keywordId << stored->engineName
                   << stored->language;
        return false;
    }
    return true;
}

void MainWindow::hideProgressArea()
{
    ui->progressBarKeyCheck->reset();
    ui->progressBarKeyCheck->hide();
    ui->pushButtonCancelUpdateProfiles->hide();
}

void MainWindow::handleKeywordCheckServiceFinished()
{
    // The status must not say "updated" while results still wait in the queue.
    if (m_handledResults < m_reportedResults) {
        m_runEndPending = true;
        return;
    }
    finishRun();
}

void MainWindow::finishRun()
{
    if (options->getShowPopupAfterProfilesAutoUpdated()) {
        popupMessage->setDisplaySecs(options->getPopupMessageDisplayTime() * 1000);
        popupMessage->displayPopup(QIcon(QStringLiteral(":bulb green.png")), tr("<b>Alert</b>"),
                                   tr("Rankings update finished!"));
    }
    const QString now = QDateTime::currentDateTime().toString(QLatin1String(timeFormat));
    if (m_unstoredResults == 0) {
        ui->labelKeyCheckProcess->setText(tr("Last updated on %1").arg(now));
    } else {
        ui->labelKeyCheckProcess->setText(
            tr("Update ended on %1, but %2 result(s) could not be stored in the data file!")
                .arg(now)
                .arg(m_unstoredResults));
    }
    hideProgressArea();
    m_checkRunning = false;
    // data.db alone now holds the whole run, for a copy or a backup.
    SqlDb::instance()->checkpoint();

    if (isAutoExportDue())
        exportAutoReports();

    updateTarget = 0;
    summaryProfileRow = -2;
    showKeywordsDetail();

    if (m_reloadPending) {
        m_reloadPending = false;
        QTimer::singleShot(0, this, &MainWindow::slotLoadData);
    }
}

bool MainWindow::isAutoExportDue() const
{
    if (updateTarget != -1 || options->getAutoExportLocation().isEmpty())
        return false;
    return (options->getAutoUpdateOnStartup() && options->getAutoExportProfilesData()) ||
           (options->getIsScheduleEnabled() && options->getAutoExportProfilesDataBySchedule());
}

void MainWindow::exportAutoReports()
{
    const QString folder = options->getAutoExportLocation();
    const QString format = options->getAutoExportFormat();
    AutoReportExporter* exporter = AutoReportExporter::instance();
    int written = 0;
    if (AutoReportExporter::isKnownFormat(format)) {
        for (KeywordProject* profile : std::as_const(keywordProjects))
            written += exporter->exportProfile(this, profile, format, folder, options->getResultDepth());
    }
    if (written > 0) {
        const QMessageBox::StandardButton answer = ModalSeam::information(
            this, tr("Auto Export"),
            tr("Auto export report finished! Do you want to open the report folder? <p>Click 'Yes' to open the "
               "folder, click 'No' to close this dialog."),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::Yes)
            DesktopOpener::openFolder(folder);
        return;
    }
    // Nothing was written: never a "finished" notice. An unknown format is
    // the user's to fix; a missing report generator has been told elsewhere.
    if (!AutoReportExporter::isKnownFormat(format) && !keywordProjects.isEmpty()) {
        ModalSeam::warning(this, tr("Auto Export"),
                           tr("No report was exported: the export format <b>%1</b> is not CSV, PDF or HTML.")
                               .arg(format.toHtmlEscaped()),
                           QMessageBox::Ok);
    }
}

void MainWindow::on_pushButtonCancelUpdateProfiles_clicked()
{
    QTimer::singleShot(100, keywordCheckService, &KeywordCheckService::cancelKeywordCheck);
    hideProgressArea();
    ui->labelKeyCheckProcess->setText(tr("Update task canceled"));
}

void MainWindow::handleCancelForKeywordService()
{
    ui->labelKeyCheckProcess->setText(tr("Update task canceled!"));
    hideProgressArea();
    updateTarget = 0;
}
