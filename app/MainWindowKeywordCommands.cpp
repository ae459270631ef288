// Commands on a profile's keywords: adding them (the add-keywords wizard,
// combined keywords) and removing them (those selected in the tree, those a
// rank filter lists). They write through the session; the profile's tree
// item is built again from its keyword list, so a keyword item's row stays
// its place in that list (MainWindowTree.cpp).
#include "app/MainWindow.h"

#include "app/CommandBusyDialog.h"
#include "app/ProfileTreeWidget.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/session/ProfileSession.h"
#include "gui/ModalSeam.h"

#include "ui_MainWindow.h"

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
