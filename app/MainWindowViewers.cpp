// The commands that open the viewer windows on the stored data: the history,
// the profile overview and the notes manager.
#include "app/MainWindow.h"

#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "dialogs/history/DialogDetail.h"
#include "dialogs/notes/DialogManageNote.h"
#include "dialogs/overview/DialogProfileManager.h"

void MainWindow::on_action_History_triggered()
{
    if (!isVisible())
        on_actionRestore_Quorvane_triggered();
    DialogDetail dialog(this);
    // Lent: the window draws from the session's profiles and frees none.
    dialog.setKeywordProjects(keywordProjects());
    dialog.setProfiles(m_session->profileUrls());
    dialog.setResultDepth(options->getResultDepth());
    dialog.exec();
}

void MainWindow::on_action_Profile_Manager_triggered()
{
    DialogProfileManager dialog(m_session, this);
    dialog.exec();
}

void MainWindow::on_action_Manage_Note_triggered()
{
    DialogManageNote dialog(m_session, this);
    dialog.setNoteMode(QStringLiteral("Profile"));
    // The manager only ever closes with Rejected; the chart shows the notes as they are now.
    if (dialog.exec() == QDialog::Rejected)
        showKeywordsDetail();
}
