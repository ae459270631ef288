#include "dialogs/profiles/EngineSettingsBinding.h"

#include "core/store/SqlDb.h"
#include "core/store/StoreTransaction.h"
#include "dialogs/profiles/DialogSetSearchEngine.h"
#include "dialogs/profiles/ProfileRecords.h"

#include <QCoreApplication>

namespace {

const QLatin1Char kKeySeparator(',');

} // namespace

// One value the dialog edits: how it is read from the store, shown in the
// dialog, taken back from it and written. The rows run in this order both
// ways: the keys must be shown before the colours of the ticked variants.
struct EngineSettingsBinding::Value
{
    Scope scope;
    QVariant (*read)(const EngineSettingsBinding& binding);
    void (*show)(DialogSetSearchEngine& dialog, const QVariant& value);
    QVariant (*take)(const DialogSetSearchEngine& dialog);
    bool (*write)(EngineSettingsBinding& binding, const DialogSetSearchEngine& dialog, const QVariant& loaded,
                  const QVariant& taken);
};

const EngineSettingsBinding::Value EngineSettingsBinding::kValues[] = {
    {Scope::Profile, &EngineSettingsBinding::readProfileKeys, &EngineSettingsBinding::showKeys,
     &EngineSettingsBinding::takeKeys, &EngineSettingsBinding::writeProfileKeys},
    {Scope::Profile, &EngineSettingsBinding::readColors, &EngineSettingsBinding::showColors,
     &EngineSettingsBinding::takeColors, &EngineSettingsBinding::writeColors},
    {Scope::Group, &EngineSettingsBinding::readGroupKeys, &EngineSettingsBinding::showKeys,
     &EngineSettingsBinding::takeKeys, &EngineSettingsBinding::writeGroupKeys},
};

EngineSettingsBinding::EngineSettingsBinding(SqlDb* store, Scope scope, const QString& url, const QString& group)
    : m_store(store), m_scope(scope), m_url(url), m_group(group)
{}

EngineSettingsBinding EngineSettingsBinding::forProfile(SqlDb* store, const QString& url)
{
    return EngineSettingsBinding(store, Scope::Profile, url, QString());
}

EngineSettingsBinding EngineSettingsBinding::forGroup(SqlDb* store, const QString& url, const QString& group)
{
    return EngineSettingsBinding(store, Scope::Group, url, group);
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
    m_loaded.clear();
    for (const Value& value : kValues) {
        const QVariant loaded = value.scope == m_scope ? value.read(*this) : QVariant();
        m_loaded.append(loaded);
        if (value.scope == m_scope)
            value.show(dialog, loaded);
    }
}

bool EngineSettingsBinding::store(const DialogSetSearchEngine& dialog)
{
    m_enginesChanged = false;
    StoreTransaction transaction(m_store->database());
    if (!transaction.isActive())
        return false;
    bool ok = true;
    for (int row = 0; row < int(std::size(kValues)); ++row) {
        const Value& value = kValues[row];
        if (value.scope == m_scope)
            ok = ok && value.write(*this, dialog, m_loaded.value(row), value.take(dialog));
    }
    if (!transaction.finish(ok)) {
        m_enginesChanged = false;
        return false;
    }
    return true;
}

QStringList EngineSettingsBinding::profileKeys(const QString& url) const
{
    if (m_store->keywordsForProfile(url).isEmpty())
        return {};
    return m_store->fullEngineListByProject(url);
}

QStringList EngineSettingsBinding::targetProfiles(bool everyProfile) const
{
    return everyProfile ? m_store->profilesList() : QStringList{m_url};
}

QVariant EngineSettingsBinding::readProfileKeys(const EngineSettingsBinding& binding)
{
    return binding.profileKeys(binding.m_url);
}

QVariant EngineSettingsBinding::readGroupKeys(const EngineSettingsBinding& binding)
{
    return binding.m_store->engineListOfGroup(binding.m_url, binding.m_group);
}

QVariant EngineSettingsBinding::readColors(const EngineSettingsBinding& binding)
{
    return binding.m_store->engineColor(binding.m_url);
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

bool EngineSettingsBinding::writeProfileKeys(EngineSettingsBinding& binding, const DialogSetSearchEngine& dialog,
                                             const QVariant& loaded, const QVariant& taken)
{
    const QStringList newKeys = taken.toStringList();
    if (newKeys == loaded.toStringList())
        return true;
    const bool everyProfile = dialog.isApplyEnginesSettingsToAllProfiles();
    bool ok = true;
    for (const QString& url : binding.targetProfiles(everyProfile))
        ok = ok && ProfileRecords::addRowsForNewKeys(binding.m_store, url, binding.profileKeys(url), newKeys);
    const QString text = newKeys.join(kKeySeparator);
    ok = ok && (everyProfile ? binding.m_store->setEnginesForAllProfiles(text)
                             : binding.m_store->setEnginesForProfile(binding.m_url, text));
    binding.m_enginesChanged = ok;
    return ok;
}

bool EngineSettingsBinding::writeGroupKeys(EngineSettingsBinding& binding, const DialogSetSearchEngine&,
                                           const QVariant& loaded, const QVariant& taken)
{
    const QStringList newKeys = taken.toStringList();
    if (newKeys == loaded.toStringList())
        return true;
    binding.m_enginesChanged = binding.m_store->setEngineForGroup(binding.m_url, binding.m_group, newKeys);
    return binding.m_enginesChanged;
}

bool EngineSettingsBinding::writeColors(EngineSettingsBinding& binding, const DialogSetSearchEngine& dialog,
                                        const QVariant&, const QVariant& taken)
{
    bool ok = true;
    for (const QString& url : binding.targetProfiles(dialog.isApplyColorForAll()))
        ok = ok && binding.m_store->setEngineColor(url, taken.toString());
    return ok;
}
