// The background duties after the profiles are loaded: the update check,
// the start-up update and the scheduled update of all profiles.
#include "app/MainWindow.h"

#include "app/ScheduleItem.h"
#include "app/ScheduleThread.h"
#include "core/ProgramClock.h"
#include "core/options/ProgramOptions.h"
#include "dialogs/updates/CheckUpdatesWorker.h"

#include "ui_MainWindow.h"

#include <QDateTime>
#include <QPushButton>

void MainWindow::checkForUpdates()
{
    // Every data load (an import, a new order) ends here; the update check and
    // the start-up update belong to the program's start only, and a later
    // load just rebuilds the one schedule.
    if (m_startupDutiesDone) {
        startSchedule();
        return;
    }
    m_startupDutiesDone = true;
    if (options->getCheckForUpdatesOnStartup())
        checkUpdates(true);
    else
        startSchedule();
}

void MainWindow::checkUpdates(bool force)
{
    const QDate due = options->getLastUpdate().addDays(options->getCheckForUpdatesEvery());
    const bool isDue = !due.isValid() || due <= ProgramClock::today();
    // Without an update server no check can run: nothing is sent, stored or
    // reported as finished, and the schedule starts as after a check.
    if ((!isDue && !force) || !CheckUpdatesWorker::hasUpdateServer()) {
        startSchedule();
        return;
    }
    // A check still running ends with its own finished, which starts the schedule.
    if (checkUpdatesWorker)
        return;
    // The window's Cancel belongs to the rank check runs, not to this check:
    // shared, the Cancel of a run the user started meanwhile would end the
    // check too, and the check's end would start the held-back update of all
    // profiles; the check's last step would also disable that run's Cancel.
    checkUpdatesWorker = new CheckUpdatesWorker(options, this, ui->labelKeyCheckProcess, nullptr, false);
    connect(checkUpdatesWorker, &CheckUpdatesWorker::finished, this, &MainWindow::checkUpdatesWorkerFinished);
    connect(checkUpdatesWorker, &CheckUpdatesWorker::beforeDisplayUpdateCenter, this,
            &MainWindow::beforeDisplayUpdateCenter);
    checkUpdatesWorker->checkUpdates();
}

void MainWindow::checkUpdatesWorkerFinished(bool, bool)
{
    // A run going on keeps its progress in the status line.
    if (ui->progressBarKeyCheck->isHidden())
        ui->labelKeyCheckProcess->setText(tr("Check updates finished!"));
    startSchedule();
    if (checkUpdatesWorker) {
        // Still inside the worker's own signal.
        checkUpdatesWorker->deleteLater();
        checkUpdatesWorker = nullptr;
    }
}

void MainWindow::beforeDisplayUpdateCenter()
{
    if (!isVisible())
        on_actionRestore_Quorvane_triggered();
}

void MainWindow::startSchedule()
{
    // One schedule at a time: a second one would run every due time twice.
    stopSchedule();
    const QDateTime due = QDateTime::fromString(options->getLastScheduleTime(), Qt::ISODate);
    if (options->getIsScheduleEnabled() && due.isValid()) {
        scheduleItem = new ScheduleItem(this);
        scheduleItem->setEnable(options->getIsScheduleEnabled());
        scheduleItem->setLastUpdateTime(due);

        scheduleThread = new ScheduleThread(this);
        scheduleThread->setScheduleItem(scheduleItem);
        scheduleThread->setScheduleDuration(options->getCheckForScheduleEvery());
        connect(scheduleThread, &ScheduleThread::scheduleTimeOut, this, &MainWindow::doScheduleThings);
        scheduleThread->start(QThread::LowestPriority);
    }
    if (!m_startupUpdateDone) {
        m_startupUpdateDone = true;
        runStartupUpdate();
    }
}

void MainWindow::runStartupUpdate()
{
    if (!options->getAutoUpdateOnStartup())
        return;
    // With the schedule on, a due time that has come is the schedule's own
    // first tick; without a usable due time there is no schedule to wait for.
    if (scheduleItem && ProgramClock::now().secsTo(scheduleItem->lastUpdateTime()) <= 0)
        return;
    on_actionUpdate_All_Projects_triggered();
}

void MainWindow::stopSchedule()
{
    if (scheduleThread) {
        scheduleThread->quit();
        scheduleThread->wait();
        delete scheduleThread;
        scheduleThread = nullptr;
    }
    delete scheduleItem;
    scheduleItem = nullptr;
}

void MainWindow::doScheduleThings(QDateTime next)
{
    on_actionUpdate_All_Projects_triggered();
    options->setLastScheduleTime(next.toString(Qt::ISODate));
    options->save();
    const QDateTime stored = QDateTime::fromString(options->getLastScheduleTime(), Qt::ISODate);
    scheduleButton->setText(tr("Next schedule time: %1  ").arg(stored.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
}
