// A rank check seen from the window: its start, its progress as each result
// is recorded (the recorder stores them, not the window), the end of the run
// and the two ways of cancelling it.
#include "app/MainWindow.h"

#include "app/AutoReportExporter.h"
#include "app/KeptResultsTexts.h"
#include "app/LogVerbosity.h"
#include "app/PopupMessage.h"
#include "app/SummaryTableModel.h"
#include "core/ProgramClock.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/session/CheckRecorder.h"
#include "core/session/ProfileSession.h"
#include "core/session/ResultWriteQueue.h"
#include "core/store/SqlDb.h"
#include "dialogs/summary/KeywordsSummaryTable.h"
#include "gui/ModalSeam.h"
#include "platform/DesktopOpener.h"

#include "ui_MainWindow.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QHeaderView>
#include <QIcon>
#include <QTimer>

#include <utility>

void MainWindow::startUpdateEngineItems(QList<EngineItem*> items)
{
    if (refusedWhileChecking())
        return;
    QString target;
    if (updateTarget == -1) {
        target = QStringLiteral("all profiles");
    } else if (updateTarget == -2) {
        target = QStringLiteral("profiles in category");
    } else if (const QModelIndex profile = m_treeModel->profileIndex(updateTarget); profile.isValid()) {
        target = ProfileTreeModel::textOf(profile);
    }
    if (!m_recorder->start(items))
        return;
    // A run the user starts while the start still waits for its update
    // check takes the start-up update's place: the check's end starts none.
    m_startupUpdateDone = true;
    m_runTarget = target;
    showRunProgress();
    ui->pushButtonCancelUpdateProfiles->show();
    ui->pushButtonCancelUpdateProfiles->setEnabled(true);
    ui->progressBarKeyCheck->show();
}

void MainWindow::showRunProgress()
{
    // The profile's name is shown as it is written, never read as markup,
    // and cut where it is longer than the line.
    ui->labelKeyCheckProcess->setTextOf(tr("Quorvane is updating <b>%1</b> now... please wait..."), {m_runTarget});
}

bool MainWindow::isCheckRunning() const
{
    return m_recorder && m_recorder->isRunning();
}

void MainWindow::showRunStarted(int total)
{
    QProgressBar* bar = ui->progressBarKeyCheck;
    bar->reset();
    bar->setRange(0, total);
    m_resultsInRun = 0;
    m_progressShown->stop();
}

void MainWindow::setProgressValue()
{
    ++m_resultsInRun;
    if (!m_progressShown->isActive()) {
        showProgressValue();
        m_progressShown->start();
    }
}

void MainWindow::showProgressValue()
{
    QProgressBar* bar = ui->progressBarKeyCheck;
    // More results than the bar's range (a run re-checking items) leave it full.
    bar->setValue(std::min(m_resultsInRun, bar->maximum()));
}

void MainWindow::hideProgressArea()
{
    m_progressShown->stop();
    ui->progressBarKeyCheck->reset();
    ui->progressBarKeyCheck->hide();
    ui->pushButtonCancelUpdateProfiles->hide();
}

void MainWindow::finishRun(int unstoredResults)
{
    if (options->getShowPopupAfterProfilesAutoUpdated()) {
        popupMessage->setDisplaySecs(options->getPopupMessageDisplayTime() * 1000);
        popupMessage->displayPopup(QIcon(QStringLiteral(":bulb green.png")), tr("<b>Alert</b>"),
                                   tr("Rankings update finished!"));
    }
    const QString now = ProgramClock::nowText();
    const ResultWriteQueue* writes = m_session->resultWrites();
    const QString inMemoryOnly = KeptResultsTexts::whenInMemoryOnly(*writes);
    // Results kept for a damaged file wait for a sound one, not for the
    // file to free: a later start that can write into it stores them.
    const bool keptForDamage = writes->problem() == StoreProblem::Damaged;
    if (writes->pendingCount() > 0 && unstoredResults > 0 && keptForDamage) {
        ui->labelKeyCheckProcess->setText(tr("Update ended on %1, but %2 result(s) could not be stored in the data "
                                             "file, and %3 result(s) wait beside it: it is damaged. They are kept "
                                             "there for a later start that can write into the data file.")
                                              .arg(now)
                                              .arg(unstoredResults)
                                              .arg(writes->pendingCount()) +
                                          inMemoryOnly);
    } else if (writes->pendingCount() > 0 && keptForDamage) {
        ui->labelKeyCheckProcess->setText(tr("Update ended on %1, but %2 result(s) wait beside the data file: it is "
                                             "damaged. They are kept there for a later start that can write into "
                                             "the data file.")
                                              .arg(now)
                                              .arg(writes->pendingCount()) +
                                          inMemoryOnly);
    } else if (writes->pendingCount() > 0 && unstoredResults > 0) {
        ui->labelKeyCheckProcess->setText(tr("Update ended on %1, but %2 result(s) could not be stored in the data "
                                             "file, and %3 result(s) wait for the data file: %4. They are stored as "
                                             "soon as it can take them.")
                                              .arg(now)
                                              .arg(unstoredResults)
                                              .arg(writes->pendingCount())
                                              .arg(StoreProblem::briefly(writes->problem())) +
                                          inMemoryOnly);
    } else if (writes->pendingCount() > 0) {
        ui->labelKeyCheckProcess->setText(tr("Update ended on %1, but %2 result(s) wait for the data file: %3. "
                                             "They are stored as soon as it can take them.")
                                              .arg(now)
                                              .arg(writes->pendingCount())
                                              .arg(StoreProblem::briefly(writes->problem())) +
                                          inMemoryOnly);
    } else if (unstoredResults == 0) {
        ui->labelKeyCheckProcess->setText(tr("Last updated on %1").arg(now));
    } else {
        ui->labelKeyCheckProcess->setText(
            tr("Update ended on %1, but %2 result(s) could not be stored in the data file!")
                .arg(now)
                .arg(unstoredResults));
    }
    hideProgressArea();

    if (isAutoExportDue()) {
        if (writes->pendingCount() > 0)
            m_autoExportWhenStored = true;
        else
            exportAutoReports();
    }

    showStoredResultsAfterRun();
}

void MainWindow::showStoredResultsAfterRun()
{
    updateTarget = 0;
    // The views have followed every stored result; only the order of a table
    // sorted by a rank may be out of date. The status line keeps telling how
    // the update ended.
    const QHeaderView* header = summaryTable->horizontalHeader();
    if (summaryTable->isSortingEnabled() && header->sortIndicatorSection() > 0)
        summaryTable->sortByColumn(header->sortIndicatorSection(), header->sortIndicatorOrder());
    m_keepStatusLine = true;
    showKeywordsDetail();
    runPendingReload();
}

void MainWindow::runPendingReload()
{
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
    if (!AutoReportExporter::isKnownFormat(format)) {
        // Nothing can be written: never a "finished" notice. The format is the user's to fix.
        if (!keywordProjects().isEmpty()) {
            ModalSeam::warning(this, tr("Auto Export"),
                               tr("No report was exported: the export format <b>%1</b> is not CSV, PDF or HTML.")
                                   .arg(format.toHtmlEscaped()),
                               QMessageBox::Ok);
        }
        return;
    }
    AutoReportExporter* exporter = AutoReportExporter::instance();
    if (exporter->isRunning()) {
        qCInfo(lcProgram) << "the automatic export of an earlier run is still being written; this run exports nothing";
        return;
    }
    connect(
        exporter, &AutoReportExporter::finished, this,
        [this, folder](int written, int failed, const QString& cause) {
            showAutoExportOutcome(folder, written, failed, cause);
        },
        Qt::SingleShotConnection);
    exporter->start(keywordProjects(), format, folder, options->getResultDepth());
}

void MainWindow::showAutoExportOutcome(const QString& folder, int written, int failed, const QString& cause)
{
    if (written == 0 && failed == 0)
        return; // no profile, nothing to tell
    const QString shownFolder = folder.toHtmlEscaped();
    // The cause is the exporter's rich text, its names escaped there.
    const QString why = cause.isEmpty() ? QString() : QStringLiteral("<p>") + cause + QStringLiteral("</p>");
    QMessageBox::StandardButton answer = QMessageBox::No;
    if (failed == 0) {
        answer = ModalSeam::information(
            this, tr("Auto Export"),
            tr("Auto export report finished! Do you want to open the report folder? <p>Click 'Yes' to open the "
               "folder, click 'No' to close this dialog."),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    } else if (written == 0) {
        ModalSeam::warning(
            this, tr("Auto Export"),
            tr("No report was exported: no report could be written into the folder <b>%1</b>.").arg(shownFolder) + why,
            QMessageBox::Ok);
    } else {
        answer = ModalSeam::warning(
            this, tr("Auto Export"),
            tr("Auto export wrote %1 report(s), but %2 report(s) could not be written into the folder <b>%3</b>. "
               "Do you want to open the report folder?")
                    .arg(written)
                    .arg(failed)
                    .arg(shownFolder) +
                why,
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    }
    if (answer == QMessageBox::Yes)
        DesktopOpener::openFolder(folder);
}

void MainWindow::showResultWritesDelayed(StoreProblem::Kind problem)
{
    // Told once, in the window's own status line, without a box that would
    // stand in the way of the run: the check goes on and loses nothing,
    // unless the results are in memory only, which it says plainly.
    const QString inMemoryOnly = KeptResultsTexts::whenInMemoryOnly(*m_session->resultWrites());
    const QString cause = StoreProblem::describe(problem, m_session->store()->dataFilePath());
    if (problem == StoreProblem::Damaged) {
        // A damaged file takes nothing more: they wait for a sound one.
        ui->labelKeyCheckProcess->setText(
            tr("Results wait beside the data file: it is damaged. They are kept there for a later start that can "
               "write into the data file.") +
            inMemoryOnly);
        statusBar()->showMessage(
            tr("Results are kept beside the data file for a later start that can write into it. %1").arg(cause) +
            inMemoryOnly);
        return;
    }
    ui->labelKeyCheckProcess->setText(
        tr("Results wait for the data file: %1. They are stored as soon as it can take them.")
            .arg(StoreProblem::briefly(problem)) +
        inMemoryOnly);
    statusBar()->showMessage(tr("Results are kept and stored as soon as the data file can take them. %1").arg(cause) +
                             inMemoryOnly);
}

void MainWindow::showWhereResultsAreKept()
{
    const ResultWriteQueue* writes = m_session->resultWrites();
    if (writes->pendingCount() > 0)
        showResultWritesDelayed(writes->problem());
}

void MainWindow::showDelayedWritesDone(int written, int refused, int keywordGone)
{
    const QString text = KeptResultsTexts::ofDelayedWritesDone(written, refused, keywordGone);
    statusBar()->showMessage(text, 10000);
    if (isCheckRunning()) {
        // The status line no longer says that results wait: the run tells
        // its progress again.
        showRunProgress();
    } else {
        ui->labelKeyCheckProcess->setText(text);
        // The views read what the file holds now.
        m_summaryModel->markOutOfDate();
        m_keepStatusLine = true;
        showKeywordsDetail();
    }
    if (std::exchange(m_autoExportWhenStored, false))
        exportAutoReports();
}

void MainWindow::takeEarlierResults()
{
    const ResultWriteQueue::EarlierResults earlier = m_session->resultWrites()->takeEarlierResults();
    m_earlierResultsLine = KeptResultsTexts::ofEarlierResults(earlier);
    m_earlierResultsFileStatus = earlier.fileStatus;
}

QString MainWindow::untakenEarlierResultsText()
{
    using Status = KeptResultsFile::Status;
    const Status status = std::exchange(m_earlierResultsFileStatus, Status::None);
    if (status == Status::None || status == Status::Read)
        return QString();
    ResultWriteQueue* writes = m_session->resultWrites();
    const QString file = QDir::toNativeSeparators(KeptResultsFile(m_session->store()->dataFilePath()).path());
    QString what;
    if (status == Status::ForAnotherFile)
        what = tr("The file %1 holds check results that Quorvane kept when it last ended, but for another data file "
                  "than %2. None of them were stored.")
                   .arg(file, QDir::toNativeSeparators(m_session->store()->dataFilePath()));
    else if (status == Status::Unreadable)
        what = tr("The file %1, which holds check results that Quorvane kept when it last ended, cannot be read. None "
                  "of them were stored.")
                   .arg(file);
    else
        what = tr("The file %1, which holds check results that Quorvane kept when it last ended, is damaged. None of "
                  "them were stored.")
                   .arg(file);
    // Moved only now, as the box names where it went.
    const QString setAside = writes->setAsideUntakenFile();
    const QString where = setAside.isEmpty()
                              ? tr("Quorvane has left it as it is.")
                              : tr("Quorvane has moved it to %1.").arg(QDir::toNativeSeparators(setAside));
    return what + QLatin1Char('\n') + where;
}

void MainWindow::tellEarlierResults()
{
    if (!m_earlierResultsLine.isEmpty()) {
        ui->labelKeyCheckProcess->setText(std::exchange(m_earlierResultsLine, QString()));
        // The status bar keeps it when a check at start takes the line over.
        statusBar()->showMessage(ui->labelKeyCheckProcess->text());
    }
    const QString untaken = untakenEarlierResultsText();
    if (!untaken.isEmpty())
        ModalSeam::warning(this, tr("Kept Results Not Stored"), untaken, QMessageBox::Ok);
}

void MainWindow::on_pushButtonCancelUpdateProfiles_clicked()
{
    m_cancelledByButton = true;
    m_recorder->cancel();
}

void MainWindow::handleCancelForKeywordService()
{
    // By the button or by the proxy question. The checks under way end
    // first: until they have, the window says that the update is stopping,
    // not that it has stopped.
    hideProgressArea();
    ui->labelKeyCheckProcess->setText(tr("Canceling the update... please wait..."));
    updateTarget = 0;
    runPendingReload();
}

void MainWindow::endCancelledRun()
{
    // The status keeps saying the update was cancelled: no "finished"
    // notice, no "Last updated on" and no automatic export for a run that
    // left items unchecked. The views show what was stored before the cancel.
    ui->labelKeyCheckProcess->setText(std::exchange(m_cancelledByButton, false) ? tr("Update task canceled")
                                                                                : tr("Update task canceled!"));
    showStoredResultsAfterRun();
}
