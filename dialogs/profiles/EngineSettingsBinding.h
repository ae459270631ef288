#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class DialogSetSearchEngine;
class SqlDb;

// Where the values of the engine settings dialog live in the store: for a
// profile its engine keys and its chart colours, for a keyword group its
// engine keys. load() puts them into the dialog; store() writes what an
// accepted dialog holds. One table of values drives both.
class EngineSettingsBinding
{
public:
    static EngineSettingsBinding forProfile(SqlDb* store, const QString& url);
    static EngineSettingsBinding forGroup(SqlDb* store, const QString& url, const QString& group);

    // The title, the ticked keys and (for a profile) the colours.
    void load(DialogSetSearchEngine& dialog);

    // Writes what the accepted dialog holds, as one transaction; false (with
    // nothing written) when the store refused. A profile's colours are
    // always written (to every profile when the dialog says so, each list
    // replaced as a whole); engine keys only when they differ from the loaded
    // ones, with result rows for the keys new to each keyword (to every
    // profile when the dialog says so). Colours of a group are not kept.
    bool store(const DialogSetSearchEngine& dialog);

    // Whether the last store() changed engine keys: the caller reloads what
    // it shows of the profile (or of every profile).
    bool enginesChanged() const { return m_enginesChanged; }

private:
    enum class Scope { Profile, Group };
    struct Value;
    static const Value kValues[];

    EngineSettingsBinding(SqlDb* store, Scope scope, const QString& url, const QString& group);

    // The engine keys a profile's keywords are checked on; none for a
    // profile without keywords.
    QStringList profileKeys(const QString& url) const;
    QStringList targetProfiles(bool everyProfile) const;

    static QVariant readProfileKeys(const EngineSettingsBinding& binding);
    static QVariant readGroupKeys(const EngineSettingsBinding& binding);
    static QVariant readColors(const EngineSettingsBinding& binding);
    static void showKeys(DialogSetSearchEngine& dialog, const QVariant& keys);
    static void showColors(DialogSetSearchEngine& dialog, const QVariant& colors);
    static QVariant takeKeys(const DialogSetSearchEngine& dialog);
    static QVariant takeColors(const DialogSetSearchEngine& dialog);
    static bool writeProfileKeys(EngineSettingsBinding& binding, const DialogSetSearchEngine& dialog,
                                 const QVariant& loaded, const QVariant& taken);
    static bool writeGroupKeys(EngineSettingsBinding& binding, const DialogSetSearchEngine& dialog,
                               const QVariant& loaded, const QVariant& taken);
    static bool writeColors(EngineSettingsBinding& binding, const DialogSetSearchEngine& dialog, const QVariant& loaded,
                            const QVariant& taken);

    SqlDb* m_store = nullptr;
    Scope m_scope = Scope::Profile;
    QString m_url;
    QString m_group;
    // What load() showed, by row of the value table.
    QVariantList m_loaded;
    bool m_enginesChanged = false;
};
