#include "dialogs/competitors/CompetitorEntry.h"

#include "core/store/SqlDb.h"
#include "gui/ModalSeam.h"

bool CompetitorEntry::store(QWidget* parent, const QString& title, const QString& competitor, const QString& url)
{
    if (!SqlDb::isValidCompetitorName(competitor)) {
        ModalSeam::information(parent, title,
                               tr("A competitor URL cannot contain \",\" or \"( # )\", please enter a new one!"),
                               QMessageBox::Ok);
        return false;
    }
    if (!SqlDb::instance()->appendCompetitorForProfile(competitor, url)) {
        ModalSeam::warning(parent, title, tr("The competitor URL could not be saved."), QMessageBox::Ok);
        return false;
    }
    return true;
}
