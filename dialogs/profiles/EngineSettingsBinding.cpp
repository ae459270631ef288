/*
 * Fills the engine settings dialog from the store and writes it back through the session, either
 * for a profile or for a keyword group. load() and store() both walk kValues in order and act only
 * on rows whose scope matches the binding's: load() reads and shows each and records every row's
 * loaded value in m_loaded, an empty QVariant for rows of the other scope; store() takes each
 * row's value from the dialog into one EngineSettings change and hands it to the session. store()
 * relies on a prior load(), because putKeys compares the taken keys with m_loaded to decide
 * whether they changed.
 */
#include "dialogs/profiles/EngineSettingsBinding.h"

#include "core/store/DamageWatch.h"
#include "core/store/SqlDb.h"
#include "dialogs/profiles/DialogSetSearchEngine.h"

#include <QCoreApplication>

// One value the dialog edits: how it is read from the store, shown in the
// dialog, taken back from it and put into the change the session writes. The
// rows run in this order both ways: the keys must be shown before the colours
// of the ticked variants.
struct EngineSettingsBinding::Value
{
    // Rows of the other scope are skipped both when loading and when storing.
    Scope scope;
    QVariant (*read)(const EngineSettingsBinding& binding);
    void (*show)(DialogSetSearchEngine& dialog, const QVariant& value);
    QVariant (*take)(const DialogSetSearchEngine& dialog);
    void (*put)(ProfileSession::EngineSettings& change, const DialogSetSearchEngine& dialog, const QVariant& loaded,
                const QVariant& taken);
};

// The profile and group key rows share their show, take and put functions and differ only in how
// the keys are read.
const EngineSettingsBinding::Value EngineSettingsBinding::kValues[] = {
    {Scope::Profile, &EngineSettingsBinding::readProfileKeys, &EngineSettingsBinding::showKeys,
     &EngineSettingsBinding::takeKeys, &EngineSettingsBinding::putKeys},
    {Scope::Profile, &EngineSettingsBinding::readColors, &EngineSettingsBinding::showColors,
     &EngineSettingsBinding::takeColors, &EngineSettingsBinding::putColors},
    {Scope::Group, &EngineSettingsBinding::readGroupKeys, &EngineSettingsBinding::showKeys,
     &EngineSettingsBinding::takeKeys, &EngineSettingsBinding::putKeys},
};

EngineSettingsBinding::EngineSettingsBinding(ProfileSession* session, Scope scope, const QString& url,
                                             const QString& group)
    : m_session(session), m_scope(scope), m_url(url), m_group(group)
{}

EngineSettingsBinding EngineSettingsBinding::forProfile(ProfileSession* session, const QString& url)
{
    return EngineSettingsBinding(session, Scope::Profile, url, QString());
}

EngineSettingsBinding EngineSettingsBinding::forGroup(ProfileSession* session, const QString& url, const QString& group)
{
    return EngineSettingsBinding(session, Scope::Group, url, group);
}

void EngineSettingsBinding::load(DialogSetSearchEngine& dialog)
{
    // The name goes into rich text: shown as written, whatever it holds.
    const QString title = m_scope == Scope::Profile
                              ? QCoreApplication::translate("MainWindow", "Set search engine for profile: <b>%1</b>")
                                    .arg(m_url.toHtmlEscaped())
                              : QCoreApplication::translate("MainWindow", "Set search engine for group: <b>%1</b>")
                                    .arg(m_group.toHtmlEscaped());
    dialog.setLabelTitle(title);
    // Cleared so that a second load() does not append behind the first; the positions in m_loaded
    // must match the rows of kValues.
    m_loaded.clear();
    // Spans every read below and is then handed to tellReadFailure.
    const DamageWatch reads;
    for (const Value& value : kValues) {
        // The empty QVariant holds the slot for a row of the other scope, so store() can index
        // m_loaded by row.
        const QVariant loaded = value.scope == m_scope ? value.read(*this) : QVariant();
        m_loaded.append(loaded);
        if (value.scope == m_scope)
            value.show(dialog, loaded);
    }
    // Nothing ticked is then not what is stored.
    dialog.tellReadFailure(
        reads, m_scope == Scope::Profile
                   ? QCoreApplication::translate("MainWindow", "The search engines of the profile could not be read.")
                   : QCoreApplication::translate("MainWindow", "The search engines of the group could not be read."));
}

bool EngineSettingsBinding::store(const DialogSetSearchEngine& dialog)
{
    ProfileSession::EngineSettings change;
    // Without a prior load(), m_loaded.value(row) is an empty QVariant, whose string list is
    // empty, so the keys count as changed unless the dialog's list is empty too.
    for (int row = 0; row < int(std::size(kValues)); ++row) {
        const Value& value = kValues[row];
        if (value.scope == m_scope)
            value.put(change, dialog, m_loaded.value(row), value.take(dialog));
    }
    bool ok = true;
    // A profile's change is always handed over; a group is written only when its keys changed, and
    // otherwise store() returns true without a call.
    if (m_scope == Scope::Profile)
        ok = m_session->storeEngineSettings(m_url, change);
    else if (change.keysChanged)
        ok = m_session->setGroupEngines(m_url, m_group, change.keys);
    // A failed write never reports changed engines.
    m_enginesChanged = ok && change.keysChanged;
    return ok;
}

QVariant EngineSettingsBinding::readProfileKeys(const EngineSettingsBinding& binding)
{
    return binding.m_session->keysOfStoredKeywords(binding.m_url);
}

QVariant EngineSettingsBinding::readGroupKeys(const EngineSettingsBinding& binding)
{
    return binding.store()->engineListOfGroup(binding.m_url, binding.m_group);
}

QVariant EngineSettingsBinding::readColors(const EngineSettingsBinding& binding)
{
    return binding.store()->engineColor(binding.m_url);
}

void EngineSettingsBinding::showKeys(DialogSetSearchEngine& dialog, const QVariant& keys)
{
    dialog.setEngineList(keys.toStringList());
}

void EngineSettingsBinding::showColors(DialogSetSearchEngine& dialog, const QVariant& colors)
{
    dialog.setEngineColor(colors.toString());
}

QVariant EngineSettingsBinding::takeKeys(const DialogSetSearchEngine& dialog)
{
    return dialog.newEngineList();
}

QVariant EngineSettingsBinding::takeColors(const DialogSetSearchEngine& dialog)
{
    return dialog.newEngineColor();
}

void EngineSettingsBinding::putKeys(ProfileSession::EngineSettings& change, const DialogSetSearchEngine& dialog,
                                    const QVariant& loaded, const QVariant& taken)
{
    change.keys = taken.toStringList();
    // A plain list comparison: the same keys in a different order count as a change.
    change.keysChanged = change.keys != loaded.toStringList();
    change.keysForEveryProfile = dialog.isApplyEnginesSettingsToAllProfiles();
}

void EngineSettingsBinding::putColors(ProfileSession::EngineSettings& change, const DialogSetSearchEngine& dialog,
                                      const QVariant&, const QVariant& taken)
{
    change.colors = taken.toString();
    change.colorsForEveryProfile = dialog.isApplyColorForAll();
}
