#include "dialogs/competitors/CompetitorEntry.h"

#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "gui/ModalSeam.h"

bool CompetitorEntry::store(ProfileSession* session, QWidget* parent, const QString& title, const QString& competitor,
                            const QString& url)
{
    if (!SqlDb::isValidCompetitorName(competitor)) {
        ModalSeam::information(parent, title,
                               tr("A competitor URL cannot contain \",\" or \"( # )\", please enter a new one!"),
                               QMessageBox::Ok);
        return false;
    }
    if (!session->addCompetitor(url, competitor)) {
        ModalSeam::warning(parent, title, tr("The competitor URL could not be saved."), QMessageBox::Ok);
        return false;
    }
    return true;
}
