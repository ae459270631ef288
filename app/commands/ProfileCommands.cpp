/*
 * Carries out the whole-profile commands. Most of them ask the command guard first and refuse
 * while a check runs. Each then confirms or gathers input through a box or a dialog, and writes
 * through the session in one of three ways: in the dialog's store step (changeFromDialog,
 * storeOnAccept), directly through changeOrWarn, or through askUntilStored. After a write the
 * commands only move the selection or emit signals, and the views and the result loader react to
 * those. ProgramOptions is read for two things: whether proxy mode is on, and which profile order
 * is chosen.
 */
#include "app/commands/ProfileCommands.h"

#include "app/CommandBusyDialog.h"
#include "app/MainWindowText.h"
#include "app/commands/CommandGuard.h"
#include "app/commands/ProfileSelection.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/model/ProxyItem.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "dialogs/order/DialogReorderManager.h"
#include "dialogs/profiles/DialogAddToMultipleProfiles.h"
#include "dialogs/profiles/DialogDuplicateProfile.h"
#include "dialogs/profiles/DialogNewProject.h"
#include "dialogs/profiles/DialogSetSearchEngine.h"
#include "dialogs/profiles/EngineSettingsBinding.h"
#include "gui/ModalSeam.h"

namespace {

using Kind = ProfileSelection::ItemKind;

// The value of the profile-order option that orders by the stored sort ids.
constexpr int kCustomisedOrder = 2;

} // namespace

ProfileCommands::ProfileCommands(ProfileSession* session, ProfileSelection* selection, CommandGuard* guard,
                                 ProgramOptions* options, QWidget* parent)
    : CommandFamily(session, selection, guard, parent), m_options(options)
{}

// Concatenates each keyword's engines() list, keyword by keyword. For example, two keywords with
// three engines each give six items, the first keyword's three coming first. An empty keyword list
// gives an empty list.
QList<EngineItem*> ProfileCommands::itemsOfKeywords(const QList<Keyword*>& keywords)
{
    QList<EngineItem*> items;
    for (const Keyword* keyword : keywords)
        items.append(keyword->engines());
    return items;
}

// --- New profiles ---

void ProfileCommands::newProfile()
{
    if (m_guard->refusedChangeWhileChecking())
        return;
    // The dialog runs the store step while it is open. The step captures profile by reference, so
    // the profile the session added is still visible here after exec returns. profile stays null
    // unless the session returned one.
    DialogNewProject dialog(m_session->store(), m_parent);
    KeywordProject* profile = nullptr;
    dialog.setStoreStep([&] {
        const QString url = dialog.projectUrl();
        return changeFromDialog(&dialog, MainWindowText::tr("New Profile"), newProfileRefusal(url), [&] {
            // The busy dialog lives only for the scope of this lambda, so it closes as soon as the
            // session call returns.
            CommandBusyDialog busy(m_parent, MainWindowText::tr("Creating New Profile"),
                                   MainWindowText::tr("Quorvane is creating new profile now... please wait..."));
            // One transaction: a profile is stored whole or not at all.
            profile = m_session->addNewProfile(url, dialog.projectKeywords(), dialog.projectSearchEngine());
            return profile != nullptr;
        });
    });
    if (dialog.exec() != QDialog::Accepted)
        return;
    // profile is dereferenced without a check, so an accepted dialog must mean the store step
    // returned true. The new profile is found by its address, since its row in the session's list
    // is not known until now.
    const int row = m_session->rowOfProfile(profile->url());
    m_selection->showProfile(row);
    // The new profile is shown in any case. A check follows only when the user ticked update-now
    // in the dialog and mayCheckNewProfile allows it.
    if (!dialog.isUpdateNow() || !mayCheckNewProfile())
        return;
    emit checkRequested(itemsOfKeywords(profile->keywords()), row);
}

bool ProfileCommands::mayCheckNewProfile()
{
    // Outside proxy mode nothing else has to hold before the first check.
    if (!m_options->getIsProxyMode())
        return true;
    // The proxies are loaded only to learn whether any exist. qDeleteAll frees them at once, so
    // only the flag outlives this block.
    const QList<ProxyItem*> proxies = m_session->store()->loadProxies();
    const bool noProxy = proxies.isEmpty();
    qDeleteAll(proxies);
    if (noProxy) {
        ModalSeam::information(
            m_parent, MainWindowText::tr("No Proxy"),
            MainWindowText::tr("You do not have any proxy items, please add your proxy server first! Goto "
                               "<b>(Tools->Proxy Manage)</b>, you can customize your proxy server items"),
            QMessageBox::Ok);
        return false;
    }
    // With at least one proxy, the guard's proxy check has the last word; it tells the user itself
    // when it refuses.
    return !m_guard->refusedByProxyGuard();
}

bool ProfileCommands::addBuiltProfile(KeywordProject* project)
{
    // Refuses during a check like the other commands. For a null project, the refusal text gets an
    // empty address instead of dereferencing it. The session's return value becomes the result.
    if (m_guard->refusedChangeWhileChecking())
        return false;
    return changeOrWarn(MainWindowText::tr("New Profile"), newProfileRefusal(project ? project->url() : QString()),
                        [&] { return m_session->addBuiltProfile(project); });
}

QString ProfileCommands::newProfileRefusal(const QString& url)
{
    // The address is HTML-escaped because the text is shown as rich text with a bold tag. An
    // address containing "<" therefore shows literally.
    return MainWindowText::tr("Quorvane could not store the new profile <b>%1</b> in its data file.")
        .arg(url.toHtmlEscaped());
}

// --- Engine variants and colours ---

void ProfileCommands::setSearchEngines()
{
    // Without profiles or a current item there is nothing to configure, so no box is shown.
    if (m_session->profiles().isEmpty() || m_selection->currentKind() == Kind::None)
        return;
    const KeywordProject* profile = m_selection->currentProfile();
    if (!profile || m_guard->refusedChangeWhileChecking())
        return;
    const QString url = profile->url();
    DialogSetSearchEngine dialog(m_parent);
    // The binding fills the dialog from the profile's stored settings. The store step writes them
    // back on accept. Afterwards enginesChanged tells whether more than the colours changed.
    EngineSettingsBinding binding = EngineSettingsBinding::forProfile(m_session, url);
    binding.load(dialog);
    storeOnAccept(dialog, MainWindowText::tr("Set Search Engine"),
                  MainWindowText::tr("The search engines could not be saved."), [&] { return binding.store(dialog); });
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The same keys in the same order: only the colours were stored.
    if (!binding.enginesChanged())
        return;
    // Every keyword's items follow the new keys once loaded again; the tree
    // keeps its keywords. The one change after which everything is read
    // again: every loaded item of every profile is replaced.
    if (dialog.isApplyEnginesSettingsToAllProfiles()) {
        // Only the apply-to-all choice needs every loaded item replaced. A change for one profile
        // alone is left to the session's own reload.
        emit resultsReloadRequested();
        return;
    }
    // One profile's new keys: the session reloads it and the views follow.
}

// --- Address ---

void ProfileCommands::renameProfile()
{
    // The profile is looked up through the row of the profile the current item belongs to, so a
    // selected keyword or group also names its profile.
    const KeywordProject* profile = m_session->profileAt(m_selection->currentProfileRow());
    if (!profile || m_guard->refusedChangeWhileChecking())
        return;
    const QString name = profile->url();
    const QString title = MainWindowText::tr("Rename Profile");
    // No is the default button. Any answer but Yes, including closing the box, ends the command
    // before anything is asked or written.
    if (ModalSeam::information(
            m_parent, title,
            MainWindowText::tr("Are you sure you want to rename the profile <b>%1</b>?<br>(Note: This will reset "
                               "all proxy assigned area.)")
                .arg(name.toHtmlEscaped()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // Asked again, with what was typed, while a running check or the data
    // file refuses the new name, until it is stored or the prompt cancelled.
    const TextPrompt prompt{
        title, MainWindowText::tr("Please enter a new name for profile <b>%1</b>").arg(name.toHtmlEscaped()), {}, true};
    // The first callable refuses a typed name, after telling the user why, so the prompt is shown
    // again. The second one writes. Both apply simplified(), so "  my   site " is checked and
    // stored as "my site". A false result means cancelled, so no message follows.
    if (!askUntilStored(
            prompt, MainWindowText::tr("The profile could not be renamed."),
            [this](const QString& typed) { return refusedNewName(typed.simplified()); },
            [&](const QString& typed) { return m_session->renameProfile(name, typed.simplified()); }))
        return;
    // Reached only after the session stored the new name.
    ModalSeam::information(m_parent, MainWindowText::tr("Rename Finished"),
                           MainWindowText::tr("Rename finished, Quorvane will reload the data!"), QMessageBox::Ok);
    // The session renamed what is loaded; the profile order may follow the addresses.
    m_session->followStoredOrder();
}

bool ProfileCommands::refusedNewName(const QString& newName)
{
    // Returns true only after its box has told the user why. A name some profile already uses is
    // checked before the empty case.
    if (m_session->store()->isKeyProjectExist(newName)) {
        ModalSeam::information(m_parent, MainWindowText::tr("Profile Already Exist"),
                               MainWindowText::tr("Sorry, the profile name already exist."), QMessageBox::Ok);
        return true;
    }
    if (newName.isEmpty()) {
        ModalSeam::information(m_parent, MainWindowText::tr("Empty Profile Name"),
                               MainWindowText::tr("Please enter a new profile name first."), QMessageBox::Ok);
        return true;
    }
    return false;
}

// --- Copies, keywords for several profiles, order ---

void ProfileCommands::duplicateProfiles()
{
    if (m_guard->refusedChangeWhileChecking())
        return;
    // The store step runs inside the dialog when it is accepted. The exec result is ignored
    // because nothing else follows either way.
    DialogDuplicateProfile dialog(m_session, m_parent);
    // The session adds the new profiles in their places; the views follow it.
    storeOnAccept(
        dialog, MainWindowText::tr("Duplicate Profiles"),
        MainWindowText::tr("Quorvane could not store the new profiles, so none was added."),
        [&] { return m_session->duplicateProfiles(dialog.profilesList(), dialog.keywordList(), dialog.engineList()); });
    dialog.exec();
}

void ProfileCommands::addKeywordsToProfiles()
{
    if (m_guard->refusedChangeWhileChecking())
        return;
    // As with duplicating: the write happens in the store step, and a failed write shows the given
    // text instead of adding part of the keywords.
    DialogAddToMultipleProfiles dialog(m_session, m_parent);
    // The session reads each profile given again; the views follow it.
    storeOnAccept(dialog, MainWindowText::tr("Add Keywords to Multiple Profiles"),
                  MainWindowText::tr("Quorvane could not store the keywords, so none was added."),
                  [&] { return m_session->addKeywordsToProfiles(dialog.keywordsList(), dialog.profilesList()); });
    dialog.exec();
}

void ProfileCommands::reorderProfilesAndKeywords()
{
    if (m_guard->refusedChangeWhileChecking())
        return;
    DialogReorderManager dialog(m_parent);
    storeOnAccept(dialog, MainWindowText::tr("Manage Profiles and Keywords Order"),
                  MainWindowText::tr("The order could not be saved."), [&] {
                      // The dialog gives keyword orders keyed by the place of their profile in the
                      // sorted profile list, and the session wants them keyed by address. For
                      // example, profiles [a.com, b.com] and places {0: [x, y], 1: [z]} become
                      // {a.com: [x, y], b.com: [z]}.
                      const QStringList profiles = dialog.sortedProfilesList();
                      const QHash<int, QStringList> byPlace = dialog.sortedKeywordsList();
                      QHash<QString, QStringList> keywordOrders;
                      for (auto order = byPlace.cbegin(); order != byPlace.cend(); ++order)
                          keywordOrders.insert(profiles.value(order.key()), order.value());
                      return m_session->storeCustomOrder(profiles, keywordOrders);
                  });
    // Only an accepted dialog has run its store step, so only then can the stored order differ.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Any other profile order leaves the tree as it is; the positions count
    // once the user chooses the customised order.
    if (m_options->getSortProfileListBy() == kCustomisedOrder)
        m_session->followStoredOrder();
}

// --- Removing ---

void ProfileCommands::removeProfile()
{
    // The selection checks come before the guard. A wrong selection is therefore reported even
    // while a check is running.
    const Kind kind = m_selection->currentKind();
    if (kind == Kind::None)
        return;
    const QString title = MainWindowText::tr("Not a Profile");
    // A group only gets its own message in group view. A keyword, or any other item that is not a
    // profile, falls to the general message below.
    if (m_selection->isGroupView() && kind == Kind::Group) {
        ModalSeam::information(m_parent, title,
                               MainWindowText::tr("This is a group item, please select a profile to remove."),
                               QMessageBox::Ok);
        return;
    }
    if (kind != Kind::Profile) {
        ModalSeam::information(
            m_parent, title,
            MainWindowText::tr("You are not selecting a profile. Please select the profile you want to remove."),
            QMessageBox::Ok);
        return;
    }
    if (m_guard->refusedChangeWhileChecking())
        return;
    // For a profile item, the name is its address. The same string is shown in the confirmation
    // and handed to the session as the key to remove.
    const QString name = m_selection->currentName();
    // Cancel is the default button. Removing needs an explicit Yes, because the profile's ranking
    // history goes with it.
    if (ModalSeam::warning(
            m_parent, MainWindowText::tr("Remove Profile"),
            MainWindowText::tr("Are you sure you want to remove profile <b>%1</b>?<br><b>This will delete the database "
                               "and all the ranking history!</b>")
                .arg(name.toHtmlEscaped()),
            QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    if (!changeOrWarn(MainWindowText::tr("Remove Profile"), MainWindowText::tr("The profile could not be removed."),
                      [&] { return m_session->removeProfile(name); }))
        return;
    // A timeout of 0 is passed with the status message.
    emit statusMessage(MainWindowText::tr("Profile %1 removed!").arg(name), 0);
}

void ProfileCommands::removeAllProfiles()
{
    // With no profiles loaded, nothing is asked.
    if (m_session->profiles().isEmpty() || m_guard->refusedChangeWhileChecking())
        return;
    if (ModalSeam::warning(
            m_parent, MainWindowText::tr("Remove All Profiles"),
            MainWindowText::tr("<b>Are you sure you want to remove all profiles?</b><br><b>This will delete the "
                               "database and all the ranking history!</b>"),
            QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    // The views let go of the objects before the session frees them.
    emit allProfilesAboutToGo();
    // allProfilesAboutToGo has already been emitted by this point, whether or not the removal then
    // succeeds. The rebuild of the views is handed to changeOrWarn as its extra callable.
    if (!changeOrWarn(
            MainWindowText::tr("Remove All Profiles"), MainWindowText::tr("The profiles could not be removed."),
            [this] { return m_session->removeAllProfiles(); }, [this] { emit viewsStale(); }))
        return;
    // Shown only when the session reported the removal as done.
    ModalSeam::information(m_parent, MainWindowText::tr("Profiles remove finished"),
                           MainWindowText::tr("All the profiles removed from the database!"), QMessageBox::Ok);
}
