#pragma once

#include "core/session/ProfileSession.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class DialogSetSearchEngine;
class SqlDb;

// Where the values of the engine settings dialog live in the store: for a
// profile its engine keys and its chart colours, for a keyword group its
// engine keys. load() puts them into the dialog; store() has the session
// write what an accepted dialog holds. One table of values drives both.
class EngineSettingsBinding
{
public:
    static EngineSettingsBinding forProfile(ProfileSession* session, const QString& url);
    static EngineSettingsBinding forGroup(ProfileSession* session, const QString& url, const QString& group);

    // The title, the ticked keys and (for a profile) the colours.
    void load(DialogSetSearchEngine& dialog);

    // Writes what the accepted dialog holds, as one transaction; false (with
    // nothing written) when the store refused. A profile's colours are
    // always written (to every profile when the dialog says so, each list
    // replaced as a whole); engine keys only when they differ from the loaded
    // ones, with result rows for the keys new to each keyword (to every
    // profile when the dialog says so). Colours of a group are not kept.
    // The session reads a profile (or group) with new keys again.
    bool store(const DialogSetSearchEngine& dialog);

    // Whether the last store() changed engine keys: for every profile the
    // caller reads the results again.
    bool enginesChanged() const { return m_enginesChanged; }

private:
    enum class Scope { Profile, Group };
    struct Value;
    static const Value kValues[];

    EngineSettingsBinding(ProfileSession* session, Scope scope, const QString& url, const QString& group);

    static QVariant readProfileKeys(const EngineSettingsBinding& binding);
    static QVariant readGroupKeys(const EngineSettingsBinding& binding);
    static QVariant readColors(const EngineSettingsBinding& binding);
    static void showKeys(DialogSetSearchEngine& dialog, const QVariant& keys);
    static void showColors(DialogSetSearchEngine& dialog, const QVariant& colors);
    static QVariant takeKeys(const DialogSetSearchEngine& dialog);
    static QVariant takeColors(const DialogSetSearchEngine& dialog);
    // Each puts what the dialog changed into the change the session writes.
    static void putKeys(ProfileSession::EngineSettings& change, const DialogSetSearchEngine& dialog,
                        const QVariant& loaded, const QVariant& taken);
    static void putColors(ProfileSession::EngineSettings& change, const DialogSetSearchEngine& dialog,
                          const QVariant& loaded, const QVariant& taken);
    SqlDb* store() const { return m_session->store(); }

    ProfileSession* m_session = nullptr;
    Scope m_scope = Scope::Profile;
    QString m_url;
    QString m_group;
    // What load() showed, by row of the value table.
    QVariantList m_loaded;
    bool m_enginesChanged = false;
};
