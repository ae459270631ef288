#pragma once

#include "app/commands/CommandFamily.h"

#include <QList>

class EngineItem;
class Keyword;
class KeywordProject;
class ProgramOptions;

// Commands on whole profiles: a new profile (with its first check), a
// profile built elsewhere, the engine variants and colours, a new address,
// copies, keywords for several profiles, the customised order, removing one
// or every profile. They ask, write through the session, and the views
// follow the session's signals. While a check runs they refuse: its results
// must land in the items it started on.
class ProfileCommands : public CommandFamily
{
    Q_OBJECT

public:
    ProfileCommands(ProfileSession* session, ProfileSelection* selection, CommandGuard* guard,
                    ProgramOptions* options, QWidget* parent);

    void newProfile();
    // Stores a profile another part built whole; false (the user told) when
    // it was not stored. The object stays its creator's.
    bool addBuiltProfile(KeywordProject* project);
    void setSearchEngines();
    void renameProfile();
    void duplicateProfiles();
    void addKeywordsToProfiles();
    void reorderProfilesAndKeywords();
    void removeProfile();
    void removeAllProfiles();

    // The items of the keywords, in keyword and engine order: what a check of them runs on.
    static QList<EngineItem*> itemsOfKeywords(const QList<Keyword*>& keywords);

signals:
    // A check of these items for the profile at row (-1: all profiles).
    void checkRequested(const QList<EngineItem*>& items, int row);
    // Every keyword's results are to be read anew (the profiles stay).
    void resultsReloadRequested();
    // The summary and the keyword view are to be built anew.
    void viewsStale();
    // The views are to let go of every loaded object: they are about to go.
    void allProfilesAboutToGo();
    void statusMessage(const QString& text, int timeoutMs);

private:
    // The check of a new profile asked for in its dialog; true when it may
    // start (proxy mode needs proxies and assigned areas).
    bool mayCheckNewProfile();
    // A new address that is already a profile's, or empty: the box says so.
    bool refusedNewName(const QString& newName);
    // The box's sentence when the data file does not take a new profile.
    static QString newProfileRefusal(const QString& url);

    ProgramOptions* m_options;
};
