// Reading the stored profiles, keywords and results at start: the session
// loads them, the window shows the tree and the loading progress.
#include "app/MainWindow.h"

#include "app/StartupLog.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"

#include "ui_MainWindow.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>
#include <QTreeWidgetItem>


namespace {

// Kind tags of the tree items, in column 0 under Qt::UserRole.
const char* const profileTag = "profile";
const char* const keywordTag = "keyword";

// One slice of result loading between two turns of the event loop, and how
// often the dialog's text changes: often enough to see it move, rarely
// enough that drawing it costs nothing next to the loading.
constexpr int loadSliceMs = 40;
constexpr int loadTextEveryMs = 250;

} // namespace

void MainWindow::loadProfileCategoryList()
{
    ui->comboBoxProfileCategory->clear();
    ui->comboBoxProfileCategory->addItem(tr("All Profiles"));
    ui->comboBoxProfileCategory->addItems(SqlDb::instance()->categoryList());
}

void MainWindow::loadProjectsFromDb()
{
    // The tree follows the session's profilesReset.
    m_session->loadProfiles();
}

void MainWindow::refillProfileTree()
{
    QTreeWidget* tree = ui->treeWidgetKeyword;
    tree->clear();
    for (KeywordProject* profile : keywordProjects())
        fillProjectToUi(profile);
    if (tree->topLevelItemCount() == 0)
        return;
    tree->expandAll();
    QTreeWidgetItem* first = tree->topLevelItem(0);
    if (ui->actionKeywords_In_Group->isChecked()) {
        tree->setCurrentItem(first);
    } else if (first->childCount() > 0) {
        tree->setCurrentItem(first->child(0));
    }
    tree->scrollToTop();
}

void MainWindow::fillProjectToUi(KeywordProject* project)
{
    // The flat view; the group view with its group items comes with the
    // profile tree's own commands.
    auto* profileItem = new QTreeWidgetItem(ui->treeWidgetKeyword);
    profileItem->setText(0, project->url());
    profileItem->setBackground(0, QColor(QStringLiteral("#DDEAFB")));
    profileItem->setData(0, Qt::UserRole, QString::fromLatin1(profileTag));
    const QList<Keyword*> keywords = project->keywords();
    for (Keyword* keyword : keywords) {
        auto* keywordItem = new QTreeWidgetItem(profileItem);
        keywordItem->setText(0, keyword->name());
        keywordItem->setData(0, Qt::UserRole, QString::fromLatin1(keywordTag));
    }
}

void MainWindow::slotLoadData()
{
    // A load replaces the items a running check reports into: it waits for
    // the end of the check.
    if (isCheckRunning()) {
        m_reloadPending = true;
        return;
    }
    setEnabled(false);
    m_lastLoadText.invalidate();
    m_session->restartResults();

    // One dialog per load: the one of an earlier load goes now.
    delete loadProgressDialog;
    const QString label = tr("Quorvane is loading keywords data from database now... please wait...");
    loadProgressDialog = new QProgressDialog(label, QString(), 0, m_session->keywordTotal(), this);
    loadProgressDialog->setWindowModality(Qt::WindowModal);
    loadProgressDialog->setWindowTitle(tr("Loading Keywords Data"));
    loadProgressDialog->setAutoClose(true);
    loadProgressDialog->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTimer::singleShot(0, this, &MainWindow::loadNextResults);
}

void MainWindow::loadNextResults()
{
    // The window may have been closed meanwhile.
    if (!loadProgressDialog)
        return;
    const int loaded = m_session->loadResultsSlice(loadSliceMs);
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
    loadProgressDialog->setValue(loaded);
    loadProgressDialog->setLabelText(
        tr("Quorvane is loading keywords data from database now... please wait...<br>Keywords loaded: "
           "<b>%1</b><br>Total keywords: <b>%2</b>")
            .arg(loaded)
            .arg(m_session->keywordTotal()));
}

void MainWindow::finishLoading()
{
    QApplication::restoreOverrideCursor();
    // reset() also stops the dialog's own timer that would show it again
    // later (it restarts whenever the value is set to the minimum, as for an
    // empty data file).
    loadProgressDialog->reset();
    loadProgressDialog->close();
    setEnabled(true);
    showKeywordsDetail();
    StartupLog::mark("profiles loaded");
    // Hook for the profile commands: with no profile at all, the new-profile
    // command opens here (showNewProjectDialog) once it exists.
    QTimer::singleShot(50, this, &MainWindow::checkForUpdates);
}
