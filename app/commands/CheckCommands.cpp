/*
 * Gathers the loaded engine items that a rank check should cover and asks the window to check them
 * by emitting checkRequested with a profile row or a Target value. Each command first asks the
 * guard and the selection whether it may run, and shows an information box when the selection does
 * not fit. Several commands share helpers: the keyword and group commands end in
 * checkKeywordsNamed, the profile commands start from selectedProfileForUpdate, and
 * updateForEngine hands off to the scope commands. itemsOfProfile reads the engine keys for the
 * whole profile in one store call and puts each keyword's items in that key order.
 */
#include "app/commands/CheckCommands.h"

#include "app/MainWindowText.h"
#include "app/commands/CommandGuard.h"
#include "app/commands/ProfileSelection.h"
#include "core/ProgramClock.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "gui/ModalSeam.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

using Kind = ProfileSelection::ItemKind;

// nupTime is parsed with this format. A text that does not match gives an invalid date, which
// never equals today, so such an item counts as remaining.
const char* const timeFormat = "yyyy-MM-dd hh:mm:ss";

// Every item of the profile's keywords, each keyword's in the order of the
// engine keys it follows; the keys are read for the whole profile at once.
QList<EngineItem*> itemsOfProfile(const KeywordProject* profile)
{
    // Names are collected in keyword order, and the loop below pairs keys.at(i) with
    // keywords.at(i). The store's lists are therefore read in the order of names.
    const QList<Keyword*> keywords = profile->keywords();
    QStringList names;
    names.reserve(keywords.size());
    for (const Keyword* keyword : keywords)
        names.append(keyword->name());
    SqlDb* store = SqlDb::instance();
    const QList<QStringList> keys =
        store->engineKeysOfKeywords(profile->url(), names, store->fullEngineListByProject(profile->url()));
    QList<EngineItem*> items;
    for (qsizetype i = 0; i < keywords.size(); ++i)
        items.append(keywords.at(i)->enginesInKeyOrder(keys.at(i)));
    return items;
}

// Every result of the profile's keywords, or those of one engine.
void appendProfileItems(const KeywordProject* profile, const QString& engine, QList<EngineItem*>& items)
{
    // An empty engine keeps every item. "Google" keeps only the items whose engineName is exactly
    // "Google".
    for (EngineItem* item : itemsOfProfile(profile)) {
        if (engine.isEmpty() || item->engineName == engine)
            items.append(item);
    }
}

} // namespace

// A missing profile at row returns before the proxy guard is asked, so no refusal is shown for it.
void CheckCommands::checkKeywordsNamed(int row, const QStringList& names)
{
    const KeywordProject* profile = m_session->profileAt(row);
    if (!profile || m_guard->refusedByProxyGuard())
        return;
    QList<EngineItem*> items;
    const QList<Keyword*> keywords = profile->keywords();
    // Items follow the profile's keyword order, not the order of names. A name given twice adds
    // its keyword once, and an empty names list still emits checkRequested with no items.
    for (const Keyword* keyword : keywords) {
        if (names.contains(keyword->name()))
            items.append(keyword->engines());
    }
    emit checkRequested(items, row);
}

// The guard is asked before the selection, so a running check refuses even when nothing is
// selected.
void CheckCommands::updateKeyword()
{
    if (m_guard->refusedWhileChecking() || !m_selection->hasCurrentItem())
        return;
    const Kind current = m_selection->currentKind();
    // In the group view, only a keyword item proceeds, and any other item returns without a box.
    if (m_selection->isGroupView() && current != Kind::Keyword)
        return;
    // The count is of selected items, so two keywords refuse even when the current item is one of
    // them.
    if (m_selection->selectedItems(ProfileSelection::Order::Tree).size() >= 2) {
        ModalSeam::information(
            m_parent, MainWindowText::tr("More Than One Keyword"),
            MainWindowText::tr(
                "Please make sure you are selecting a single keyword when using 'Update Single Keyword' menu!"),
            QMessageBox::Ok);
        return;
    }
    const int row = m_selection->currentProfileRow();
    // The proxy guard is asked before the "Not a Keyword" box, so a refused proxy hides that box.
    if (!m_session->profileAt(row) || m_guard->refusedByProxyGuard())
        return;
    if (current == Kind::Profile) {
        ModalSeam::information(
            m_parent, MainWindowText::tr("Not a Keyword"),
            MainWindowText::tr("You are not selecting a keyword. Please select the keyword you want to update."),
            QMessageBox::Ok);
        return;
    }
    // Nothing is emitted unless currentKeyword gives a keyword.
    if (const Keyword* keyword = m_selection->currentKeyword())
        emit checkRequested(keyword->engines(), row);
}

void CheckCommands::updateSelectedKeywords()
{
    if (m_guard->refusedWhileChecking() || !m_selection->hasCurrentItem())
        return;
    QStringList names;
    bool profileSelected = false;
    bool groupSelected = false;
    for (const ProfileSelection::Item& item : m_selection->selectedItems(ProfileSelection::Order::Tree)) {
        // Profile and group names are passed along too. In the tree view, a selected group's name
        // picks a keyword only if one bears the same name.
        names.append(item.name);
        profileSelected = profileSelected || item.kind == Kind::Profile;
        groupSelected = groupSelected || item.kind == Kind::Group;
    }
    const bool groupView = m_selection->isGroupView();
    // The group view refuses both profile and group items, while the tree view below refuses only
    // profile items.
    if (groupView && (profileSelected || groupSelected)) {
        ModalSeam::information(m_parent, MainWindowText::tr("Not Keywords"),
                               MainWindowText::tr("Please make sure you do not select the profile or group item!"),
                               QMessageBox::Ok);
        return;
    }
    if (!groupView && profileSelected) {
        ModalSeam::information(m_parent, MainWindowText::tr("Not Keywords"),
                               MainWindowText::tr("Please do not select profile item when updating multiple keywords!"),
                               QMessageBox::Ok);
        return;
    }
    // Names are matched only against the current item's profile, whatever profile the other
    // selected items belong to.
    checkKeywordsNamed(m_selection->currentProfileRow(), names);
}

KeywordProject* CheckCommands::selectedProfileForUpdate(int* row)
{
    if (m_guard->refusedWhileChecking() || !m_selection->hasCurrentItem())
        return nullptr;
    // Any item with no children is refused here. An item that has children passes this test
    // whatever its kind.
    if (m_selection->currentChildCount() == 0) {
        ModalSeam::information(
            m_parent, MainWindowText::tr("Not a Profile"),
            MainWindowText::tr("You are not selecting a profile. Please select the profile you want to update."),
            QMessageBox::Ok);
        return nullptr;
    }
    *row = m_selection->currentProfileRow();
    KeywordProject* profile = m_session->profileAt(*row);
    // row is written before the lookup, so the caller gets it even when nullptr comes back for a
    // missing profile or a proxy refusal.
    return profile && !m_guard->refusedByProxyGuard() ? profile : nullptr;
}

void CheckCommands::updateRemainingKeywords()
{
    // The helper leaves row untouched on its early refusals, so it starts at -1.
    int row = -1;
    const KeywordProject* profile = selectedProfileForUpdate(&row);
    if (!profile)
        return;

    const QDate today = ProgramClock::today();
    QList<EngineItem*> items;
    for (EngineItem* item : itemsOfProfile(profile)) {
        const QDate checked = QDateTime::fromString(item->nupTime, QLatin1String(timeFormat)).date();
        // An item checked today with rank 5 is skipped. An item checked today with rank -1
        // (failed) is kept, and so is an item checked on any other day.
        if (checked != today || item->nupRank == -1)
            items.append(item);
    }
    // Unlike updateProfile, an empty result shows a box and emits nothing.
    if (items.isEmpty()) {
        ModalSeam::information(
            m_parent, MainWindowText::tr("No Remaining Keywords"),
            MainWindowText::tr("The current profile does not have any remaining keywords to update!"), QMessageBox::Ok);
        return;
    }
    emit checkRequested(items, row);
}

void CheckCommands::updateGroup()
{
    if (m_guard->refusedWhileChecking() || !m_selection->hasCurrentItem())
        return;
    if (m_selection->currentKind() != Kind::Group) {
        ModalSeam::information(m_parent, MainWindowText::tr("Not a Group"),
                               MainWindowText::tr("This is not a group, please choose a group to update."),
                               QMessageBox::Ok);
        return;
    }
    if (m_selection->currentChildCount() == 0) {
        ModalSeam::information(m_parent, MainWindowText::tr("Empty Keywords"),
                               MainWindowText::tr("There are not any keywords in this group!"), QMessageBox::Ok);
        return;
    }
    const int row = m_selection->currentProfileRow();
    const KeywordProject* profile = m_session->profileAt(row);
    const QString group = m_selection->currentName();
    // When no profile is at row, the empty list never reaches a check, because checkKeywordsNamed
    // looks the profile up again and returns.
    checkKeywordsNamed(row, profile ? m_session->keywordsInGroup(profile->url(), group) : QStringList());
}

void CheckCommands::updateProfile(const QString& engine)
{
    int row = -1;
    const KeywordProject* profile = selectedProfileForUpdate(&row);
    if (!profile)
        return;
    QList<EngineItem*> items;
    appendProfileItems(profile, engine, items);
    // checkRequested is emitted even when the engine filter leaves no items.
    emit checkRequested(items, row);
}

void CheckCommands::updateAllProfiles(const QString& engine)
{
    // Having no profiles returns silently, and it is tested before the proxy guard is asked.
    if (m_guard->refusedWhileChecking() || m_session->profileCount() == 0)
        return;
    if (m_guard->refusedByProxyGuard())
        return;
    QList<EngineItem*> items;
    for (const KeywordProject* profile : m_session->profiles())
        appendProfileItems(profile, engine, items);
    emit checkRequested(items, AllProfilesTarget);
}

void CheckCommands::updateProfilesInCategory(const QString& engine)
{
    if (m_guard->refusedWhileChecking())
        return;
    const QString category = m_selection->shownCategory();
    // The filter's first entry, named by the window.
    if (category == QCoreApplication::translate("MainWindow", "All Profiles")) {
        updateAllProfiles(engine);
        return;
    }
    if (m_session->profileCount() == 0)
        return;
    // Profiles belong to the category by their url. They keep the session's order, not the store's
    // list order.
    const QStringList inCategory = m_session->store()->profileListInCategory(category);
    QList<EngineItem*> items;
    for (const KeywordProject* profile : m_session->profiles()) {
        if (inCategory.contains(profile->url()))
            appendProfileItems(profile, engine, items);
    }
    emit checkRequested(items, CategoryTarget);
}

void CheckCommands::updateForEngine(const QString& engine, int scope)
{
    if (m_guard->refusedWhileChecking())
        return;
    SqlDb* store = m_session->store();
    bool anyProfileHasEngine = false;
    const QStringList profiles = m_session->profileUrls();
    // The scan stops at the first profile whose engines include this one.
    for (const QString& url : profiles) {
        if (store->enginesForProfile(url).contains(engine)) {
            anyProfileHasEngine = true;
            break;
        }
    }
    if (!anyProfileHasEngine) {
        ModalSeam::information(
            m_parent, MainWindowText::tr("Set Engine for Profile First"),
            MainWindowText::tr("<p><b>%1</b> is not selected in profiles, please set the <b>%1</b> Search Engine "
                               "for profiles first!</p>")
                .arg(engine),
            QMessageBox::Ok);
        return;
    }
    // A scope outside the three named values does nothing after the engine test. CurrentProfile
    // depends on the current selection, like the plain profile command.
    if (scope == AllProfiles)
        updateAllProfiles(engine);
    else if (scope == ProfilesInCategory)
        updateProfilesInCategory(engine);
    else if (scope == CurrentProfile)
        updateProfile(engine);
}
