/*
 * Carries out the group, extra-information and competitor commands. Each one checks the tree's
 * selection and view, asks the guard whether a running check blocks changes, asks the user through
 * a box, prompt or dialog, and then writes through the session. The writes go through
 * changeOrWarn, askUntilStored or storeOnAccept, so a refused write is told and the user can try
 * again. Two rule tables are walked in order to vet new group names and keyword selections, and
 * the first rule broken gives the message.
 */
#include "app/commands/GroupCommands.h"

#include "app/MainWindowText.h"
#include "app/commands/CommandGuard.h"
#include "app/commands/ProfileSelection.h"
#include "core/model/KeywordProject.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "dialogs/competitors/CompetitorEntry.h"
#include "dialogs/profiles/DialogSetSearchEngine.h"
#include "dialogs/profiles/EngineSettingsBinding.h"
#include "gui/ModalSeam.h"

#include <QLineEdit>

namespace {

using Kind = ProfileSelection::ItemKind;
using Item = ProfileSelection::Item;

// Why a new group name is refused, tested in this order.
struct GroupNameRule
{
    // Gets the store, the profile's address and the trimmed typed name; true refuses the name.
    bool (*refuses)(SqlDb* store, const QString& url, const QString& name);
    // Source text only, marked for the "MainWindow" context; it is translated through
    // MainWindowText::tr when the box shows.
    const char* text;
};

// The first rule that refuses wins. For example, an empty name stops at this first rule, so
// isKeywordExist is never asked about it.
const GroupNameRule groupNameRules[] = {
    {[](SqlDb* store, const QString& url, const QString& name) {
         // An empty or all-blank name is refused with the same text as a duplicate.
         return name.isEmpty() || store->isGroupExist(url, name);
     },
     QT_TRANSLATE_NOOP("MainWindow", "This group has already exist, please enter a new name!")},
    {[](SqlDb* store, const QString& url, const QString& name) { return store->isKeywordExist(name, url); },
     QT_TRANSLATE_NOOP("MainWindow", "This name is the same as a keyword, please enter a different name!")},
    // The stored group list is joined by "#": such a name would read back as two groups.
    {[](SqlDb*, const QString&, const QString& name) { return !SqlDb::isValidGroupName(name); },
     QT_TRANSLATE_NOOP("MainWindow", "A group name cannot contain \"#\", please enter a new name!")},
};

bool isProfileOrGroup(const Item& item, int)
{
    // Profile items and group items are both refused, so a selection must hold only keywords.
    return item.kind != Kind::Keyword;
}

// The commands store the keywords under the current profile's address: a
// keyword of another profile would group a namesake of this one.
bool isOfAnotherProfile(const Item& item, int profileRow)
{
    return item.profileRow != profileRow;
}

bool isOutsideGroups(const Item& item, int)
{
    // Only consulted when taking keywords out, because its entry is marked takingOutOnly.
    return !item.inGroup;
}

// Why a selection of keywords cannot be moved, tested item by item in this
// order; takingOutOnly rules apply to taking keywords out of their group.
struct SelectionRule
{
    // Gets a selected item and the current profile's row; true means the selection cannot be
    // moved.
    bool (*refuses)(const Item& item, int profileRow);
    bool takingOutOnly;
    const char* title;
    const char* text;
};

// Walked by brokenSelectionRule in this order for each item.
const SelectionRule selectionRules[] = {
    {isProfileOrGroup, false, QT_TRANSLATE_NOOP("MainWindow", "Not a Keyword"),
     QT_TRANSLATE_NOOP("MainWindow", "Please make sure you are not selecting a profile or group item!")},
    {isOfAnotherProfile, false, QT_TRANSLATE_NOOP("MainWindow", "Selection Error"),
     QT_TRANSLATE_NOOP("MainWindow", "Please select keywords of one profile only!")},
    {isOutsideGroups, true, QT_TRANSLATE_NOOP("MainWindow", "Not in a Group"),
     QT_TRANSLATE_NOOP("MainWindow", "Please make sure all the keywords are in a group!")},
};

// The first rule the selection breaks, or null.
const SelectionRule* brokenSelectionRule(const QList<Item>& items, int profileRow, bool takingOut)
{
    // The items are walked in order, and each item is tried against every rule. For example, with
    // a foreign keyword first and a group item second, the message is "Please select keywords of
    // one profile only!".
    for (const Item& item : items) {
        for (const SelectionRule& rule : selectionRules) {
            // Rules marked takingOutOnly are skipped when keywords are put into a group.
            if ((takingOut || !rule.takingOutOnly) && rule.refuses(item, profileRow))
                return &rule;
        }
    }
    // An empty selection breaks no rule; the caller checks for emptiness afterwards.
    return nullptr;
}

// Keeps the items' order, which the move hands on to the session.
QStringList namesOf(const QList<Item>& items)
{
    QStringList names;
    for (const Item& item : items)
        names.append(item.name);
    return names;
}

} // namespace

// --- Keyword groups ---

void GroupCommands::addGroup()
{
    const Kind current = m_selection->currentKind();
    // With no profiles or no current item, the command ends without a word.
    if (m_session->profiles().isEmpty() || current == Kind::None)
        return;
    if (!m_selection->isGroupView()) {
        ModalSeam::information(
            m_parent, MainWindowText::tr("Not in Group View"),
            MainWindowText::tr("You are not in Group View now, please switch to Group View first (go to "
                               "View->Keywords in Group)!"),
            QMessageBox::Ok);
        return;
    }
    if (current != Kind::Profile) {
        ModalSeam::information(
            m_parent, MainWindowText::tr("Selection Error"),
            MainWindowText::tr("You are not selecting a profile. Please select a profile to add new keyword group!"),
            QMessageBox::Ok);
        return;
    }
    // Asked only after the view and the kind have passed, so a wrong selection is reported even
    // while a check runs.
    if (m_guard->refusedChangeWhileChecking())
        return;
    const QString url = m_selection->currentName();
    const QString title = MainWindowText::tr("Add New Keyword Group");
    // The last field is true: a running check refuses the save too, and the prompt comes back with
    // the text.
    const TextPrompt prompt{
        title,
        MainWindowText::tr("<p>Adding new keyword group for profile: <b>%1</b><br><br>Please enter the group name:</p>")
            .arg(url.toHtmlEscaped()),
        {},
        true};
    // Tests the trimmed text, which is what gets stored. Returning true after its box ends the
    // command.
    const auto refusedName = [&](const QString& typed) {
        for (const GroupNameRule& rule : groupNameRules) {
            if (rule.refuses(m_session->store(), url, typed.trimmed())) {
                ModalSeam::information(m_parent, title, MainWindowText::tr(rule.text), QMessageBox::Ok);
                return true;
            }
        }
        return false;
    };
    QString name;
    // The change keeps the trimmed name so the new group can be selected afterwards.
    if (!askUntilStored(prompt, MainWindowText::tr("The keyword group could not be saved."), refusedName,
                        [&](const QString& typed) {
                            name = typed.trimmed();
                            return m_session->addGroup(url, name);
                        }))
        return;
    // Finds the profile's row again by its address before selecting the new group in the tree.
    m_selection->showGroup(m_session->rowOfProfile(url), name);
}

void GroupCommands::removeGroup()
{
    const Kind current = m_selection->currentKind();
    if (m_session->profiles().isEmpty() || current == Kind::None)
        return;
    if (!m_selection->isGroupView()) {
        ModalSeam::information(
            m_parent, MainWindowText::tr("Not in Group View"),
            MainWindowText::tr("Sorry, can not do this in Default View, please switch to Group View first(go to "
                               "View->Keywords in Group)!"),
            QMessageBox::Ok);
        return;
    }
    if (current != Kind::Group) {
        ModalSeam::information(
            m_parent, MainWindowText::tr("Not a Keyword Group"),
            MainWindowText::tr("This is not a keyword group. Please select the keyword group you want to delete."),
            QMessageBox::Ok);
        return;
    }
    // The profile comes from the selection's current row; when no profile is there, the command
    // ends silently.
    const KeywordProject* profile = m_session->profileAt(m_selection->currentProfileRow());
    if (!profile || m_guard->refusedChangeWhileChecking())
        return;
    const QString title = MainWindowText::tr("Delete Keyword Group");
    // Read before the confirmation box, whose event loop lets the selection change. The deletion
    // then uses what was current when the command started.
    const QString url = profile->url();
    const QString group = m_selection->currentName();
    // No is the default button, so pressing Enter declines.
    if (ModalSeam::warning(m_parent, title,
                           MainWindowText::tr("Are you sure you want to delete this keyword group from profile?"),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    if (!changeOrWarn(title, MainWindowText::tr("The keyword group could not be deleted."),
                      [&] { return m_session->removeGroup(url, group); }))
        return;
    // Reached only when the session took the removal.
    ModalSeam::information(m_parent, title, MainWindowText::tr("Group is deleted!"), QMessageBox::Ok);
}

void GroupCommands::moveSelectedKeywords(bool takingOut)
{
    if (!m_selection->isGroupView()) {
        ModalSeam::information(
            m_parent, MainWindowText::tr("Not in Group View"),
            MainWindowText::tr("You are not in Group View, please switch to Group View before move a keyword!"),
            QMessageBox::Ok);
        return;
    }
    // A missing profile or no current item ends the command without a box.
    const int profileRow = m_selection->currentProfileRow();
    const KeywordProject* profile = m_session->profileAt(profileRow);
    if (m_selection->currentKind() == Kind::None || !profile)
        return;
    // The order in which the user selected them: the moved keywords keep it.
    const QList<Item> selected = m_selection->selectedItems(ProfileSelection::Order::Selection);
    if (const SelectionRule* rule = brokenSelectionRule(selected, profileRow, takingOut)) {
        ModalSeam::information(m_parent, MainWindowText::tr(rule->title), MainWindowText::tr(rule->text),
                               QMessageBox::Ok);
        return;
    }
    if (selected.isEmpty())
        return;
    // The guard is asked after the selection has passed, so a bad selection is reported first.
    if (m_guard->refusedChangeWhileChecking())
        return;
    const QString url = profile->url();
    // Stays empty when taking keywords out, so the session is given an empty group name for that
    // case.
    QString group;
    // Only the current item's name appears in the group prompt, even when several keywords are
    // selected.
    if (!takingOut && !chooseGroupFor(url, m_selection->currentName(), &group))
        return;
    // The result is not needed, because changeOrWarn has already told the user of any refusal.
    changeOrWarn(MainWindowText::tr("Keyword Group"), MainWindowText::tr("The keywords could not be moved."),
                 [&] { return m_session->moveKeywordsToGroup(url, namesOf(selected), group); });
}

bool GroupCommands::chooseGroupFor(const QString& url, const QString& keyword, QString* group)
{
    const QStringList groups = m_session->groupsOf(url);
    // A profile without groups is told so, and the move does not happen.
    if (groups.isEmpty()) {
        ModalSeam::information(
            m_parent, MainWindowText::tr("No Group"),
            MainWindowText::tr("There is not any group in profile %1, please add a new group for profile first!")
                .arg(url.toHtmlEscaped()),
            QMessageBox::Ok);
        return false;
    }
    // The list is not editable and starts at the first group.
    bool ok = false;
    *group = ModalSeam::getItem(m_parent, MainWindowText::tr("Add to Keyword Group"),
                                MainWindowText::tr("Choose a group for keyword(s):<br>%1").arg(keyword.toHtmlEscaped()),
                                groups, 0, false, &ok);
    // Cancel, or an empty choice, gives false.
    return ok && !group->isEmpty();
}

void GroupCommands::setGroupSearchEngines()
{
    const Kind current = m_selection->currentKind();
    const KeywordProject* profile = m_selection->currentProfile();
    if (current == Kind::None || !profile)
        return;
    const QString title = MainWindowText::tr("Set Search Engine");
    // A current profile or keyword is refused with a box; only a group item goes on.
    if (current != Kind::Group) {
        ModalSeam::information(m_parent, title, MainWindowText::tr("This is not a group, please choose a group item."),
                               QMessageBox::Ok);
        return;
    }
    if (m_guard->refusedChangeWhileChecking())
        return;
    const QString url = profile->url();
    const QString group = m_selection->currentName();
    DialogSetSearchEngine dialog(m_parent);
    // Loads the group's engine keys into the dialog. storeOnAccept then writes them on OK, keeping
    // the dialog open while the write is refused.
    EngineSettingsBinding binding = EngineSettingsBinding::forGroup(m_session, url, group);
    binding.load(dialog);
    storeOnAccept(dialog, title, MainWindowText::tr("The search engines of the group could not be saved."),
                  [&] { return binding.store(dialog); });
    // Cancel ends silently, even after a store that failed.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The same keys in the same order store nothing and say nothing.
    if (!binding.enginesChanged())
        return;
    // With the per-group engine mode on, the group's keywords follow the new
    // keys: the session has read the profile again.
    ModalSeam::information(
        m_parent, title,
        MainWindowText::tr(
            "Set search engine for group <b>%1</b> finished.<br><b>Note: You need to relaunch Quorvane manually to "
            "make "
            "this change work.</b><br><br>To enable different search engine settings mode, please go to settings page "
            "\"Advanced\", enable the mode check box.")
            .arg(group.toHtmlEscaped()),
        QMessageBox::Ok);
}

// --- Extra information ---

void GroupCommands::setExtraInformation()
{
    const Kind current = m_selection->currentKind();
    const KeywordProject* profile = m_selection->currentProfile();
    if (current == Kind::None || !profile)
        return;
    const QString title = MainWindowText::tr("Set Extra Information");
    // Groups are refused; only profiles and keywords carry extra information here.
    if (current == Kind::Group) {
        ModalSeam::information(
            m_parent, MainWindowText::tr("Not a Profile or Keyword"),
            MainWindowText::tr("Please choose a profile or keyword name to set the extra information!"),
            QMessageBox::Ok);
        return;
    }
    SqlDb* store = m_session->store();
    const QString url = profile->url();
    const bool forKeyword = current == Kind::Keyword;
    // For a profile, the keyword handed to setExtraInfo stays empty.
    const QString keyword = forKeyword ? m_selection->currentName() : QString();
    // The stored text fills the prompt, so the user edits what is there.
    const QString old = forKeyword ? store->extraInfoOfKeyword(url, keyword) : store->extraInfoOfProfile(url);
    // The kind is the program's own word, not translated.
    const QString kind = forKeyword ? QStringLiteral("keyword") : QStringLiteral("profile");
    // An empty text clears the information.
    const TextPrompt prompt{title,
                            MainWindowText::tr("<p>Please enter the extra information for %1 <b>%2</b>: <br></p>")
                                .arg(kind, (forKeyword ? keyword : url).toHtmlEscaped()),
                            old};
    // No text is refused outright: every answer, including an empty one, goes to the store. The
    // result is unused because failures are told inside askUntilStored.
    askUntilStored(
        prompt, extraInfoRefusal(), [](const QString&) { return false; },
        [&](const QString& typed) { return m_session->setExtraInfo(url, keyword, typed); });
}

void GroupCommands::storeKeywordExtraInfo(const QString& url, const QString& keyword, const QString& text)
{
    // Uses the same sentence as the prompt path, so a failed edit in place reads the same as a
    // failed prompt.
    changeOrWarn(MainWindowText::tr("Set Extra Information"), extraInfoRefusal(),
                 [&] { return m_session->setExtraInfo(url, keyword, text); });
}

// Shared by setExtraInformation and storeKeywordExtraInfo.
QString GroupCommands::extraInfoRefusal()
{
    return MainWindowText::tr("The extra information could not be saved.");
}

// --- Competitors ---

void GroupCommands::addCompetitor()
{
    const KeywordProject* profile = m_selection->currentProfile();
    // Without a current profile, nothing happens.
    if (!profile)
        return;
    const QString url = profile->url();
    const QString title = MainWindowText::tr("Add Competitor URL");
    const TextPrompt prompt{title, MainWindowText::tr("Please enter a Competitor URL for \"%1\": ").arg(url), {}};
    // An empty address is taken as a cancel.
    const auto refusedAddress = [&](const QString& typed) {
        const QString competitor = typed.trimmed();
        // Empty text ends the command without a box; any other text is judged by CompetitorEntry,
        // and a refusal there ends the command too.
        return competitor.isEmpty() || CompetitorEntry::refusedAddress(m_parent, title, competitor);
    };
    QString entered;
    if (!askUntilStored(prompt, CompetitorEntry::refusalText(), refusedAddress, [&](const QString& typed) {
            // The text is kept untrimmed for the success message, while the trimmed form is
            // stored.
            entered = typed;
            return m_session->addCompetitor(url, typed.trimmed());
        }))
        return;
    // Also when the list had the address already (in any letter case).
    ModalSeam::information(
        m_parent, MainWindowText::tr("Finished"),
        MainWindowText::tr("Competitor URL \"%1\" added successfully!<br>For further editing, please use this menu "
                           "'Tools-> Competitor Manager' to manage.")
            .arg(entered.toHtmlEscaped()),
        QMessageBox::Ok);
}
