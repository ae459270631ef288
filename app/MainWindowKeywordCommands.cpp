// Commands on a profile's keywords: adding them (the add-keywords wizard,
// combined keywords) and removing them (those selected in the tree, those a
// rank filter lists). They write through the session; the profile's tree
// item is built again from its keyword list, so a keyword item's row stays
// its place in that list (MainWindowTree.cpp).
#include "app/MainWindow.h"

#include "app/CommandBusyDialog.h"
#include "app/ProfileTreeWidget.h"
#include "app/commands/ProfileCommands.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/model/KeywordTextFile.h"
#include "core/session/ProfileSession.h"
#include "core/store/EngineKeyParts.h"
#include "core/store/SqlDb.h"
#include "dialogs/keywords/DialogKeywordsCombine.h"
#include "dialogs/keywords/DialogRemoveKeywordByRankRange.h"
#include "dialogs/keywords/WizardAddKeywords.h"
#include "gui/ModalSeam.h"

#include "ui_MainWindow.h"

#include <QApplication>
#include <QStatusBar>
#include <QTreeWidgetItemIterator>

namespace {

using Kind = ProfileTreeWidget::ItemKind;

// The confirmation lists the names up to this many.
constexpr int maxListedNames = 30;

QStringList textsOf(const QList<QTreeWidgetItem*>& items)
{
    QStringList texts;
    for (const QTreeWidgetItem* item : items)
        texts.append(item->text(0));
    return texts;
}

// How many keywords of the profile the names stand for.
int keywordsNamed(const KeywordProject* profile, const QStringList& names)
{
    int count = 0;
    const QList<Keyword*> keywords = profile->keywords();
    for (const Keyword* keyword : keywords) {
        if (names.contains(keyword->name()))
            ++count;
    }
    return count;
}

} // namespace

// --- Adding ---

void MainWindow::on_action_Add_Keyword_triggered()
{
    if (!hasTreeSelection())
        return;
    const int row = currentProfileIndex();
    const KeywordProject* profile = profileAt(row);
    if (!profile || refusedChangeWhileChecking())
        return;
    const QString url = profile->url();
    WizardAddKeywords wizard(m_session->store(), this);
    wizard.setWindowTitle(tr("Add New Keywords For Profile: %1").arg(url));
    // A scheduled check may have started while the wizard was open.
    if (wizard.exec() != QDialog::Accepted || refusedChangeWhileChecking())
        return;
    const bool withExtraInfo = wizard.isExtraInfoImported();
    const QStringList entries = wizard.keywordsList();
    const QStringList names = withExtraInfo ? wizard.keywordsListForExtraInfo() : entries;
    // Without imported information the keywords the profile had keep theirs.
    QHash<QString, QString> extraInfo;
    if (withExtraInfo) {
        for (int index = 0; index < entries.size(); ++index)
            extraInfo.insert(names.value(index), KeywordTextFile::extraInfoOf(entries.at(index)));
    }
    ui->labelKeyCheckProcess->setText(tr("Adding keywords now, please wait..."));
    QList<Keyword*> added;
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool stored = m_session->addKeywords(url, names, m_session->store()->fullEngineListByProject(url), extraInfo, &added);
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    if (!stored) {
        ui->labelKeyCheckProcess->clear();
        ModalSeam::warning(this, tr("Add New Keywords"), tr("The keywords could not be added."), QMessageBox::Ok);
        return;
    }
    summaryProfileRow = -2;
    showKeywordsDetail();
    ui->labelKeyCheckProcess->setText(tr("Adding keywords finished."));
    if (!wizard.isUpdateNow())
        return;
    updateTarget = row;
    if (refusedByProxyGuard())
        return;
    startUpdateEngineItems(ProfileCommands::itemsOfKeywords(added));
}

void MainWindow::on_actionKeywords_Combine_triggered()
{
    if (refusedChangeWhileChecking())
        return;
    DialogKeywordsCombine dialog(this);
    dialog.setProfileItems(m_session->store()->profilesList());
    if (dialog.exec() != QDialog::Accepted || refusedChangeWhileChecking())
        return;
    // Found by its address: the store's order and the loaded one may differ.
    const QString url = dialog.profileToAdd();
    const KeywordProject* profile = m_session->profileByUrl(url);
    if (!profile)
        return;
    // The new keywords get the variants of the profile's first keyword.
    QStringList keys;
    if (!profile->keywords().isEmpty()) {
        for (const EngineItem* item : profile->keywords().constFirst()->engines())
            keys.append(EngineKeyParts::keyOf(item->engineName, item->language));
    }
    if (!m_session->addKeywords(url, dialog.keywordsToAdd(), keys))
        ModalSeam::warning(this, tr("Keywords Combine"), tr("The keywords could not be added."), QMessageBox::Ok);
}

void MainWindow::on_actionRemove_Keywords_by_Rank_Range_triggered()
{
    KeywordProject* profile = currentProfile();
    if (!profile || refusedChangeWhileChecking())
        return;
    DialogRemoveKeywordByRankRange dialog(this);
    dialog.setKeywordProject(profile);
    if (dialog.exec() != QDialog::Accepted || refusedChangeWhileChecking())
        return;
    // A filter that lists nothing removes nothing and asks nothing.
    const QStringList names = dialog.keywordsToRemove();
    if (names.isEmpty())
        return;
    if (ModalSeam::information(this, tr("Remove Keywords"), tr("Are you sure you want to remove these keywords?"),
                               QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Yes) == QMessageBox::Yes)
        removeKeywords(names);
}

// --- Removing ---

void MainWindow::on_action_Remove_Keyword_triggered()
{
    if (!hasTreeSelection())
        return;
    const QList<QTreeWidgetItem*> selected = removableSelection();
    if (selected.isEmpty() || refusedChangeWhileChecking())
        return;
    const QStringList names = textsOf(selected);
    const QString list = selected.size() < maxListedNames ? names.join(QLatin1Char('\n')) : QString();
    if (ModalSeam::warning(this, tr("Remove Keywords"),
                           tr("Are you sure you want to remove these keywords:\n%1").arg(list),
                           QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Yes)
        removeKeywords(names);
}

QList<QTreeWidgetItem*> MainWindow::removableSelection()
{
    QTreeWidget* tree = ui->treeWidgetKeyword;
    const QTreeWidgetItem* current = tree->currentItem();
    const KeywordProject* profile = currentProfile();
    if (!current || !profile)
        return {};
    if (!current->parent()) {
        ModalSeam::information(this, tr("Not a Keyword"),
                               tr("You are not selecting keywords. Please select the keywords you want to remove."),
                               QMessageBox::Ok);
        return {};
    }
    const QTreeWidgetItem* profileItem = tree->topLevelItem(currentProfileIndex());
    QList<QTreeWidgetItem*> selected;
    for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::Selected); *it; ++it) {
        if (!ProfileTreeWidget::isKind(*it, Kind::Keyword)) {
            ModalSeam::information(this, tr("Selection Error"),
                                   tr("Please make sure the profile or group item is not selected!"), QMessageBox::Ok);
            return {};
        }
        // Only the current profile's keywords are removed: a selection that
        // reaches into another profile would remove namesakes of its keywords.
        if (ProfileTreeWidget::topLevelOf(*it) != profileItem) {
            ModalSeam::information(this, tr("Selection Error"), tr("Please select keywords of one profile only!"),
                                   QMessageBox::Ok);
            return {};
        }
        selected.append(*it);
    }
    if (!selected.isEmpty() && keywordsNamed(profile, textsOf(selected)) >= profile->keywords().size()) {
        ModalSeam::information(
            this, tr("Remove Keyword(s)"),
            tr("Sorry, if you want to delete all of keywords in profile, please just remove the profile directly."),
            QMessageBox::Ok);
        return {};
    }
    return selected;
}

void MainWindow::removeKeywords(QStringList names)
{
    const KeywordProject* profile = currentProfile();
    if (names.isEmpty() || !profile)
        return;
    bool removed = false;
    {
        CommandBusyDialog busy(
            this, tr("Remove Keywords"),
            tr("Quorvane is removing keywords now, this may take a minute or more time... please wait..."));
        removed = m_session->removeKeywords(profile->url(), names);
    }
    if (!removed) {
        ModalSeam::warning(this, tr("Remove Keywords"), tr("The keywords could not be removed."), QMessageBox::Ok);
        return;
    }
    summaryProfileRow = -2;
    showKeywordsDetail();
    statusBar()->showMessage(tr("Keyword(s) removed!"));
}
