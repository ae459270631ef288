#pragma once

#include "app/commands/CommandFamily.h"

#include <QString>

// Commands that organise a profile's keywords and describe them: keyword
// groups (new, deleted, keywords put in or taken out, a group's own engine
// variants), the extra information of profiles and keywords, and competitor
// addresses. They ask, write through the session, and the views follow its
// signals.
class GroupCommands : public CommandFamily
{
    Q_OBJECT

public:
    using CommandFamily::CommandFamily;

    void addGroup();
    void removeGroup();
    // Puts the selected keywords of the current profile into a group the
    // user chooses, or takes them out of theirs.
    void moveSelectedKeywords(bool takingOut);
    void setGroupSearchEngines();
    // Asks for the extra information of the current profile or keyword.
    void setExtraInformation();
    // Stores a keyword's extra information edited in place; a failure is told.
    void storeKeywordExtraInfo(const QString& url, const QString& keyword, const QString& text);
    void addCompetitor();

private:
    // Asks for one of the profile's groups; false when it has none or the
    // user did not choose one.
    bool chooseGroupFor(const QString& url, const QString& keyword, QString* group);
    // The box's sentence when the data file does not take extra information.
    static QString extraInfoRefusal();
};
