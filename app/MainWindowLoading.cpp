// Reading the stored profiles, keywords and results into memory and into
// the profile tree at start.
#include "app/MainWindow.h"

#include "app/StartupLog.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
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

} // namespace

void MainWindow::loadProfileCategoryList()
{
    ui->comboBoxProfileCategory->clear();
    ui->comboBoxProfileCategory->addItem(tr("All Profiles"));
    ui->comboBoxProfileCategory->addItems(SqlDb::instance()->categoryList());
}

void MainWindow::loadProjectsFromDb()
{
    SqlDb* store = SqlDb::instance();
    const QList<KeywordProject*> stored = store->keyProjectsInDb();
    if (stored.isEmpty())
        return;
    keywordProjects.append(stored);

    const QList<Keyword*> keywords = store->keywordsInDb();
    for (Keyword* keyword : keywords) {
        for (KeywordProject* profile : std::as_const(keywordProjects)) {
            if (profile->url() == keyword->projectUrl())
                profile->appendNewKeyword(keyword);
        }
    }
    for (KeywordProject* profile : std::as_const(keywordProjects))
        fillProjectToUi(profile);

    QTreeWidget* tree = ui->treeWidgetKeyword;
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
    // A load replaces the results a running check writes into and reports
    // by position: it waits for the end of the check.
    if (m_checkRunning) {
        m_reloadPending = true;
        return;
    }
    setEnabled(false);
    SqlDb* store = SqlDb::instance();
    const int total = store->keywordsCount();

    // One dialog per load: the one of an earlier load goes now.
    delete loadProgressDialog;
    const QString label = tr("Quorvane is loading keywords data from database now... please wait...");
    loadProgressDialog = new QProgressDialog(label, QString(), 0, total, this);
    loadProgressDialog->setWindowModality(Qt::WindowModal);
    loadProgressDialog->setWindowTitle(tr("Loading Keywords Data"));
    loadProgressDialog->setAutoClose(true);
    loadProgressDialog->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);

    int loaded = 0;
    for (int profileIndex = 0; profileIndex < keywordProjects.size(); ++profileIndex) {
        const QList<Keyword*> keywords = keywordProjects.at(profileIndex)->keywords();
        for (int keywordIndex = 0; keywordIndex < keywords.size(); ++keywordIndex) {
            ++loaded;
            QCoreApplication::processEvents();
            // The window may have been closed meanwhile.
            if (!loadProgressDialog) {
                QApplication::restoreOverrideCursor();
                return;
            }
            loadProgressDialog->setValue(loaded);
            loadProgressDialog->setLabelText(
                tr("Quorvane is loading keywords data from database now... please wait...<br>Keywords loaded: "
                   "<b>%1</b><br>Total keywords: <b>%2</b>")
                    .arg(loaded)
                    .arg(total));
            Keyword* keyword = keywords.at(keywordIndex);
            keyword->setEngines(
                store->enginesInKeyword(keyword->projectUrl(), profileIndex, keyword->name(), keywordIndex));
        }
    }

    QApplication::restoreOverrideCursor();
    loadProgressDialog->close();
    setEnabled(true);
    showKeywordsDetail();
    StartupLog::mark("profiles loaded");
    // Hook for the profile commands: with no profile at all, the new-profile
    // command opens here (showNewProjectDialog) once it exists.
    QTimer::singleShot(50, this, &MainWindow::checkForUpdates);
}
