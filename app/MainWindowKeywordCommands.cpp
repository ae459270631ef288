// The commands on a profile's keywords (KeywordCommands): adding them and
// removing them.
#include "app/MainWindow.h"

#include "app/commands/CommandSet.h"
#include "app/commands/KeywordCommands.h"

void MainWindow::on_action_Add_Keyword_triggered()
{
    m_commands->keywords().addKeywords();
}

void MainWindow::on_actionKeywords_Combine_triggered()
{
    m_commands->keywords().combineKeywords();
}

void MainWindow::on_actionRemove_Keywords_by_Rank_Range_triggered()
{
    m_commands->keywords().removeKeywordsByRankRange();
}

void MainWindow::on_action_Remove_Keyword_triggered()
{
    m_commands->keywords().removeSelectedKeywords();
}
