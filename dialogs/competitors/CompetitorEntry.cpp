#include "dialogs/competitors/CompetitorEntry.h"

#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "gui/ModalSeam.h"

bool CompetitorEntry::store(ProfileSession* session, QWidget* parent, const QString& title, const QString& competitor,
                            const QString& url)
{
    if (refusedAddress(parent, title, competitor))
        return false;
    if (!session->addCompetitor(url, competitor)) {
        ModalSeam::warning(parent, title, refusalText(), QMessageBox::Ok);
        return false;
    }
    return true;
}

bool CompetitorEntry::refusedAddress(QWidget* parent, const QString& title, const QString& competitor)
{
    if (SqlDb::isValidCompetitorName(competitor))
        return false;
    ModalSeam::information(parent, title,
                           tr("A competitor URL cannot contain \",\" or \"( # )\", please enter a new one!"),
                           QMessageBox::Ok);
    return true;
}

QString CompetitorEntry::refusalText()
{
    return tr("The competitor URL could not be saved.");
}
