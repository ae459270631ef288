// Reading the stored profiles' results, at start and on refresh: the session
// loads them a slice at a time on a timer, the window shows the progress.
#include "app/MainWindow.h"

#include "app/StartupLog.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"

#include "ui_MainWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProgressDialog>
#include <QTimer>

namespace {

// One slice of result loading between two turns of the event loop, and how
// often the dialog's text changes: often enough to see it move, rarely
// enough that drawing it costs nothing next to the loading.
constexpr int loadSliceMs = 40;
constexpr int loadTextEveryMs = 250;

} // namespace

void MainWindow::slotLoadData()
{
    startResultsLoad(LoadKind::Start);
}

void MainWindow::refreshDataFromDb()
{
    startResultsLoad(LoadKind::Refresh);
}

void MainWindow::startResultsLoad(LoadKind kind)
{
    // A load replaces the items a running check reports into: it waits for
    // the end of the check.
    if (isCheckRunning()) {
        m_reloadPending = true;
        return;
    }
    m_loadKind = kind;
    setEnabled(false);
    m_lastLoadText.invalidate();
    m_session->restartResults();

    // One dialog per load: the one of an earlier load goes now.
    delete progressDialog;
    const bool atStart = kind == LoadKind::Start;
    const QString label = atStart ? tr("Quorvane is loading keywords data from database now... please wait...")
                                  : tr("Quorvane is refreshing data now... please wait...");
    progressDialog = new QProgressDialog(label, QString(), 0, m_session->keywordTotal(), this);
    progressDialog->setWindowModality(Qt::WindowModal);
    progressDialog->setWindowTitle(atStart ? tr("Loading Keywords Data") : tr("Refreshing Data"));
    progressDialog->setAutoClose(true);
    progressDialog->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTimer::singleShot(0, this, &MainWindow::loadNextResults);
}

void MainWindow::loadNextResults()
{
    // The window may have been closed meanwhile.
    if (!progressDialog)
        return;
    const int loaded = m_session->loadResultsSlice(loadSliceMs);
    // The load ended on a read that failed; endOnUnreadableDataFile() tells.
    if (m_session->readFailure() != 0)
        return;
    if (!m_session->resultsLoaded()) {
        if (!m_lastLoadText.isValid() || m_lastLoadText.elapsed() >= loadTextEveryMs) {
            m_lastLoadText.start();
            showLoadProgress(loaded);
        }
        QTimer::singleShot(0, this, &MainWindow::loadNextResults);
        return;
    }
    showLoadProgress(loaded);
    finishLoading();
}

void MainWindow::showLoadProgress(int loaded)
{
    progressDialog->setValue(loaded);
    // A refresh keeps its first text.
    if (m_loadKind != LoadKind::Start)
        return;
    progressDialog->setLabelText(
        tr("Quorvane is loading keywords data from database now... please wait...<br>Keywords loaded: "
           "<b>%1</b><br>Total keywords: <b>%2</b>")
            .arg(loaded)
            .arg(m_session->keywordTotal()));
}

void MainWindow::finishLoading()
{
    if (m_loadKind == LoadKind::Refresh)
        loadProfileCategoryList();
    QApplication::restoreOverrideCursor();
    // reset() also stops the dialog's own timer that would show it again
    // later (it restarts whenever the value is set to the minimum, as for an
    // empty data file).
    progressDialog->reset();
    progressDialog->close();
    setEnabled(true);
    showKeywordsDetail();
    if (m_loadKind != LoadKind::Start)
        return;
    tellEarlierResults();
    StartupLog::mark("profiles loaded");
    // With no profile at all the user is asked for one before anything else.
    if (m_offersNewProfileWhenEmpty)
        showNewProjectDialog();
    QTimer::singleShot(50, this, &MainWindow::checkForUpdates);
}

void MainWindow::endOnUnreadableDataFile()
{
    if (m_endingOnUnreadableFile)
        return;
    m_endingOnUnreadableFile = true;
    if (progressDialog) {
        QApplication::restoreOverrideCursor();
        progressDialog->reset();
        progressDialog->close();
    }
    // What the load could not read would show as keywords never checked,
    // and a check would store its results into a damaged file.
    m_session->store()->refuseUnreadableFile(m_session->readFailure());
    // As a data file refused at start, with status 1; the window's close
    // (which would write the engine lists) is left out.
    QCoreApplication::exit(1);
}
