/*
 * Carries out the commands that add, combine and remove a profile's keywords. Each checks the
 * selection and the guard, collects names through a wizard, a dialog or the tree, and writes
 * through the session. changeFromDialog and storeOnAccept keep a dialog open when the write is
 * refused, and changeOrWarn tells other failures. After the add wizard, checkRequested can start a
 * check of the new keywords; progress and status notes go out as signals. Removal refuses
 * selections that include profile or group items, reach into another profile, or name every
 * keyword of the profile.
 */
#include "app/commands/KeywordCommands.h"

#include "app/CommandBusyDialog.h"
#include "app/MainWindowText.h"
#include "app/commands/CommandGuard.h"
#include "app/commands/ProfileCommands.h"
#include "app/commands/ProfileSelection.h"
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

#include <QApplication>
#include <QWidget>

namespace {

using Kind = ProfileSelection::ItemKind;

// The confirmation lists the names up to this many.
constexpr int maxListedNames = 30;

// How many keywords of the profile the names stand for.
int keywordsNamed(const KeywordProject* profile, const QStringList& names)
{
    // Counts the profile's keywords whose name is in names. For example, keywords a, b, c and
    // names [a, b] give 2.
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

void KeywordCommands::addKeywords()
{
    if (!m_selection->hasCurrentItem())
        return;
    // The row is read before the wizard opens and is reused for the check request afterwards.
    const int row = m_selection->currentProfileRow();
    const KeywordProject* profile = m_session->profileAt(row);
    // The guard is asked here and again at Finish, inside changeFromDialog.
    if (!profile || m_guard->refusedChangeWhileChecking())
        return;
    const QString url = profile->url();
    WizardAddKeywords wizard(m_session, m_parent);
    wizard.setWindowTitle(MainWindowText::tr("Add New Keywords For Profile: %1").arg(url));
    // The session fills this list with the new keywords; a check of them may be asked for
    // afterwards.
    QList<Keyword*> added;
    // Finish stores the list; the wizard stays open with it while the file
    // refuses it or a check (a scheduled one may have started) runs.
    wizard.setStoreStep([&] {
        return changeFromDialog(&wizard, MainWindowText::tr("Add New Keywords"),
                                MainWindowText::tr("The keywords could not be added."),
                                [&] { return storeWizardKeywords(wizard, url, &added); });
    });
    if (wizard.exec() != QDialog::Accepted)
        return;
    // The views follow the session's announcement of the profile's new keywords.
    emit progressText(MainWindowText::tr("Adding keywords finished."));
    // A check is asked for only when the wizard's update-now option is on and the proxy guard lets
    // it start. The keywords are stored either way.
    if (!wizard.isUpdateNow() || m_guard->refusedByProxyGuard())
        return;
    emit checkRequested(ProfileCommands::itemsOfKeywords(added), row);
}

bool KeywordCommands::storeWizardKeywords(const WizardAddKeywords& wizard, const QString& url, QList<Keyword*>* added)
{
    const bool withExtraInfo = wizard.isExtraInfoImported();
    const QStringList entries = wizard.keywordsList();
    // With imported information, names and entries are paired by index. names.value gives an empty
    // name when names is shorter.
    const QStringList names = withExtraInfo ? wizard.keywordsListForExtraInfo() : entries;
    // Without imported information the keywords the profile had keep theirs.
    QHash<QString, QString> extraInfo;
    if (withExtraInfo) {
        for (int index = 0; index < entries.size(); ++index)
            extraInfo.insert(names.value(index), KeywordTextFile::extraInfoOf(entries.at(index)));
    }
    emit progressText(MainWindowText::tr("Adding keywords now, please wait..."));
    // The window is disabled under a wait cursor while the session stores, then both are undone in
    // reverse order whether or not the store succeeded.
    m_parent->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool stored =
        m_session->addKeywords(url, names, m_session->store()->fullEngineListByProject(url), extraInfo, added);
    QApplication::restoreOverrideCursor();
    m_parent->setEnabled(true);
    // A failed store clears the progress line, so "Adding keywords now" does not stay up behind
    // the refusal.
    if (!stored)
        emit progressText(QString());
    return stored;
}

void KeywordCommands::combineKeywords()
{
    if (m_guard->refusedChangeWhileChecking())
        return;
    DialogKeywordsCombine dialog(m_parent);
    dialog.setProfileItems(m_session->profileUrls());
    storeOnAccept(dialog, MainWindowText::tr("Keywords Combine"),
                  MainWindowText::tr("The keywords could not be added."),
                  [&] { return storeCombinedKeywords(dialog.profileToAdd(), dialog.keywordsToAdd()); });
    // The writing happens on OK through storeOnAccept; exec's result is not needed.
    dialog.exec();
}

bool KeywordCommands::storeCombinedKeywords(const QString& url, const QStringList& keywords)
{
    // Found by its address.
    const KeywordProject* profile = m_session->profileByUrl(url);
    // An unknown address returns true, so the dialog closes as if stored with nothing written.
    if (!profile)
        return true;
    // The new keywords get the variants of the profile's first keyword.
    QStringList keys;
    // A profile without keywords gives an empty key list.
    if (!profile->keywords().isEmpty()) {
        for (const EngineItem* item : profile->keywords().constFirst()->engines())
            keys.append(EngineKeyParts::keyOf(item->engineName, item->language));
    }
    return m_session->addKeywords(url, keywords, keys);
}

// --- Removing ---

void KeywordCommands::removeKeywordsByRankRange()
{
    KeywordProject* profile = m_selection->currentProfile();
    if (!profile || m_guard->refusedChangeWhileChecking())
        return;
    DialogRemoveKeywordByRankRange dialog(m_parent);
    dialog.setKeywordProject(profile);
    // Asked again because a check may have started while the dialog was open.
    if (dialog.exec() != QDialog::Accepted || m_guard->refusedChangeWhileChecking())
        return;
    // A filter that lists nothing removes nothing and asks nothing.
    const QStringList names = dialog.keywordsToRemove();
    if (names.isEmpty())
        return;
    // This question defaults to Yes, unlike the one for selected keywords.
    if (ModalSeam::information(m_parent, MainWindowText::tr("Remove Keywords"),
                               MainWindowText::tr("Are you sure you want to remove these keywords?"),
                               QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Yes) == QMessageBox::Yes)
        removeKeywords(names);
}

void KeywordCommands::removeSelectedKeywords()
{
    if (!m_selection->hasCurrentItem())
        return;
    const QStringList names = removableSelection();
    if (names.isEmpty() || m_guard->refusedChangeWhileChecking())
        return;
    // Names are listed only while there are fewer than 30. For example, 29 are listed, but with 30
    // the question shows no list.
    const QString list = names.size() < maxListedNames ? names.join(QLatin1Char('\n')) : QString();
    // Cancel is the default, so pressing Enter keeps the keywords.
    if (ModalSeam::warning(m_parent, MainWindowText::tr("Remove Keywords"),
                           MainWindowText::tr("Are you sure you want to remove these keywords:\n%1").arg(list),
                           QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Yes)
        removeKeywords(names);
}

QStringList KeywordCommands::removableSelection()
{
    const Kind current = m_selection->currentKind();
    const KeywordProject* profile = m_selection->currentProfile();
    if (current == Kind::None || !profile)
        return {};
    // A current profile is refused here. A current group passes this test, but any group among the
    // selected items is refused in the loop.
    if (current == Kind::Profile) {
        ModalSeam::information(
            m_parent, MainWindowText::tr("Not a Keyword"),
            MainWindowText::tr("You are not selecting keywords. Please select the keywords you want to remove."),
            QMessageBox::Ok);
        return {};
    }
    const int profileRow = m_selection->currentProfileRow();
    QStringList names;
    for (const ProfileSelection::Item& item : m_selection->selectedItems(ProfileSelection::Order::Tree)) {
        if (item.kind != Kind::Keyword) {
            ModalSeam::information(m_parent, MainWindowText::tr("Selection Error"),
                                   MainWindowText::tr("Please make sure the profile or group item is not selected!"),
                                   QMessageBox::Ok);
            return {};
        }
        // Only the current profile's keywords are removed: a selection that
        // reaches into another profile would remove namesakes of its keywords.
        if (item.profileRow != profileRow) {
            ModalSeam::information(m_parent, MainWindowText::tr("Selection Error"),
                                   MainWindowText::tr("Please select keywords of one profile only!"), QMessageBox::Ok);
            return {};
        }
        names.append(item.name);
    }
    // Refuses a selection that covers every keyword. For example, a profile with 3 keywords, all
    // selected, gives 3 >= 3.
    if (!names.isEmpty() && keywordsNamed(profile, names) >= profile->keywords().size()) {
        ModalSeam::information(
            m_parent, MainWindowText::tr("Remove Keyword(s)"),
            MainWindowText::tr(
                "Sorry, if you want to delete all of keywords in profile, please just remove the profile directly."),
            QMessageBox::Ok);
        return {};
    }
    return names;
}

void KeywordCommands::removeKeywords(const QStringList& names)
{
    // The profile is read from the selection again when the removal runs; without one, nothing is
    // removed.
    const KeywordProject* profile = m_selection->currentProfile();
    if (names.isEmpty() || !profile)
        return;
    const auto removeKeywords = [&] {
        // The busy notice goes before a refusal's box shows.
        CommandBusyDialog busy(
            m_parent, MainWindowText::tr("Remove Keywords"),
            MainWindowText::tr(
                "Quorvane is removing keywords now, this may take a minute or more time... please wait..."));
        // The busy notice lives only for the session's removal and closes when the lambda returns.
        return m_session->removeKeywords(profile->url(), names);
    };
    if (!changeOrWarn(MainWindowText::tr("Remove Keywords"), MainWindowText::tr("The keywords could not be removed."),
                      removeKeywords))
        return;
    // Timeout 0: the note stays in the status line until something replaces it.
    emit statusMessage(MainWindowText::tr("Keyword(s) removed!"), 0);
}
