#pragma once

#include "app/commands/CommandFamily.h"

#include <QList>
#include <QString>
#include <QStringList>

class EngineItem;
class KeywordProject;

// The commands that start a rank check, one per scope, with their refusals.
// They collect the loaded items to check and ask the window to start the run
// (checkRequested); the run's progress is the window's.
class CheckCommands : public CommandFamily
{
    Q_OBJECT

public:
    // The scopes of the update-for-one-engine command, as the window counts them.
    enum Scope { CurrentProfile = 0, AllProfiles = 1, ProfilesInCategory = 2 };
    // What checkRequested gives for runs over more than one profile.
    enum Target { AllProfilesTarget = -1, CategoryTarget = -2 };

    using CommandFamily::CommandFamily;

    void updateKeyword();
    void updateSelectedKeywords();
    // The keywords of the current profile not checked today, or failed.
    void updateRemainingKeywords();
    void updateGroup();
    // An empty engine name checks every engine variant.
    void updateProfile(const QString& engine = QString());
    void updateAllProfiles(const QString& engine = QString());
    void updateProfilesInCategory(const QString& engine = QString());
    // The profiles of the scope, for the one engine ("Google", "Yahoo", ...)
    // only; refused when no profile watches it.
    void updateForEngine(const QString& engine, int scope);

signals:
    // A check of these items for the profile at target, or one of Target.
    void checkRequested(const QList<EngineItem*>& items, int target);

private:
    // The profile of the selection when the current item holds keywords and
    // a check may start; tells why not (status line or box) and gives none
    // otherwise.
    KeywordProject* selectedProfileForUpdate(int* row);
    // Checks the keywords of these names of the profile at row, in the
    // profile's order, unless the proxy guard refuses.
    void checkKeywordsNamed(int row, const QStringList& names);

};
