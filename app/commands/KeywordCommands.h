#pragma once

#include "app/commands/CommandFamily.h"

#include <QList>
#include <QStringList>

class EngineItem;
class Keyword;
class WizardAddKeywords;

// Commands on a profile's keywords: adding them (the add-keywords wizard,
// combined keywords) and removing them (those selected in the tree, those a
// rank filter lists). They write through the session; the views follow its
// signals.
class KeywordCommands : public CommandFamily
{
    Q_OBJECT

public:
    using CommandFamily::CommandFamily;

    void addKeywords();
    void combineKeywords();
    void removeKeywordsByRankRange();
    void removeSelectedKeywords();

signals:
    // A check of these items for the profile at row.
    void checkRequested(const QList<EngineItem*>& items, int row);
    // The line beside the progress bar (empty: cleared).
    void progressText(const QString& text);
    void statusMessage(const QString& text, int timeoutMs);

private:
    // Stores the keywords the wizard confirmed (with the extra information
    // it read, when asked) in the profile of url; added gets the new ones.
    bool storeWizardKeywords(const WizardAddKeywords& wizard, const QString& url, QList<Keyword*>* added);
    // Adds combined keywords to the profile of url with the variants of its
    // first keyword; true also when the profile went meanwhile.
    bool storeCombinedKeywords(const QString& url, const QStringList& keywords);
    // The names of the selected keywords, in tree order, when they may be
    // removed; tells the user why not and gives none otherwise.
    QStringList removableSelection();
    // Removes the current profile's keywords of these names from the data
    // file and the session.
    void removeKeywords(const QStringList& names);
};
