#pragma once

// Shared set-up of the tests of the profile and keyword commands: the group
// commands' bench (a fresh copy of the view tests' data file per case), what
// the data file holds as text rows, and the agreement of memory, tree and the
// items' index fields that every command must leave behind.

#include "tests/mainwindow_groups/GroupsFixture.h"

#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"

#include <QStatusBar>

namespace commands {

using namespace groups;

inline const QString google = QStringLiteral("Google_USA_English");
inline const QString bing = QStringLiteral("Bing_Canada_French");
inline const QString yahoo = QStringLiteral("Yahoo_USA_English");

// Every profile, keyword and result row as "profile|keyword|engine|area|rank".
inline QStringList storedRows()
{
    return column(QStringLiteral("SELECT 'p|' || pro_url || '|' || IFNULL(engines, '') FROM projects ORDER BY 1")) +
           column(QStringLiteral("SELECT 'k|' || pro_id || '|' || keyword_name FROM keywords ORDER BY 1")) +
           column(QStringLiteral("SELECT 'e|' || pro_url || '|' || keyword_id || '|' || engine_name || '|' || language "
                                 "|| '|' || nup_rank || '|' || nup_time FROM engines ORDER BY 1"));
}

inline QStringList keywordsOf(const QString& url)
{
    return column(QStringLiteral("SELECT keyword_name FROM keywords WHERE pro_id=? ORDER BY id"), {url});
}

// "keyword|engine|area|rank" of the profile's result rows.
inline QStringList resultRowsOf(const QString& url)
{
    return column(QStringLiteral("SELECT keyword_id || '|' || engine_name || '|' || language || '|' || nup_rank FROM "
                                 "engines WHERE pro_url=? ORDER BY 1"),
                  {url});
}

inline QString statusText(MainWindow* window)
{
    return window->statusBar()->currentMessage();
}

// Profiles, tree rows and the items' index fields agree: the top-level row
// of a profile is its place in the list; in the flat view a keyword item's
// row is its place in the profile's keyword list; every item carries the
// places of its profile, keyword and itself.
inline bool indexesAgree(MainWindow* window, QString* why)
{
    if (!treeMatchesTheSession(window, why))
        return false;
    const ProfileTreeView* tree = treeOf(window);
    const bool groupView = window->findChild<QAction*>(QStringLiteral("actionKeywords_In_Group"))->isChecked();
    const QList<KeywordProject*>& profiles = window->keywordProjects();
    for (int row = 0; row < profiles.size(); ++row) {
        const QList<Keyword*> keywords = profiles.at(row)->keywords();
        if (!groupView && childTexts(topLevelRow(tree, row)) != profiles.at(row)->keywordList()) {
            *why = QStringLiteral("the tree shows other keywords of %1").arg(profiles.at(row)->url());
            return false;
        }
        for (int position = 0; position < keywords.size(); ++position) {
            const QList<EngineItem*> items = keywords.at(position)->engines();
            for (int place = 0; place < items.size(); ++place) {
                const EngineItem* item = items.at(place);
                if (item->projectIndex != row || item->keywordIndex != position || item->engineIndex != place) {
                    *why = QStringLiteral("%1 / %2 / %3_%4 carries %5, %6, %7")
                               .arg(item->proUrl, item->keywordId, item->engineName, item->language)
                               .arg(item->projectIndex)
                               .arg(item->keywordIndex)
                               .arg(item->engineIndex);
                    return false;
                }
            }
        }
    }
    return true;
}

#define VERIFY_INDEXES(window)                                                                                         \
    do {                                                                                                               \
        QString why;                                                                                                   \
        QVERIFY2(commands::indexesAgree(window, &why), qPrintable(why));                                               \
    } while (false)

} // namespace commands
