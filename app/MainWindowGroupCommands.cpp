// The commands that organise and describe a profile's keywords
// (GroupCommands): keyword groups, extra information, competitor addresses;
// and the extra information edited in place in the summary.
#include "app/MainWindow.h"

#include "app/SummaryTableModel.h"
#include "app/commands/CommandSet.h"
#include "app/commands/GroupCommands.h"
#include "core/options/ProgramOptions.h"
#include "dialogs/summary/KeywordsSummaryTable.h"

#include <QLineEdit>

void MainWindow::on_action_Add_a_Group_triggered()
{
    m_commands->groups().addGroup();
}

void MainWindow::on_action_Remove_a_Group_triggered()
{
    m_commands->groups().removeGroup();
}

void MainWindow::on_action_Move_a_Keyword_to_Group_triggered()
{
    m_commands->groups().moveSelectedKeywords(false);
}

void MainWindow::on_actionMove_a_keyword_out_of_Group_triggered()
{
    m_commands->groups().moveSelectedKeywords(true);
}

void MainWindow::on_actionSet_Search_Engine_For_Group_triggered()
{
    m_commands->groups().setGroupSearchEngines();
}

void MainWindow::on_actionSet_Extra_Information_triggered()
{
    m_commands->groups().setExtraInformation();
}

void MainWindow::on_actionAdd_Competitor_URL_triggered()
{
    m_commands->groups().addCompetitor();
}

void MainWindow::slotEditExtraInfoFinished(QWidget* editor)
{
    if (!options->isShowExtraInfoInSummaryTable)
        return;
    const auto* lineEdit = qobject_cast<const QLineEdit*>(editor);
    // Only the extra-information column (column 1) is ever edited.
    const QModelIndex edited = summaryTable->currentIndex();
    if (!lineEdit || !edited.isValid() || edited.column() != 1)
        return;
    const QString keyword = m_summaryModel->keywordAt(edited.row());
    if (keyword.isEmpty() || m_summaryModel->profileUrl().isEmpty())
        return;
    m_commands->groups().storeKeywordExtraInfo(m_summaryModel->profileUrl(), keyword, lineEdit->text());
}
