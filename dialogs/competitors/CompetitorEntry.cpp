/*
 * Checks the typed competitor address against SqlDb's name rule before the session stores it, so a
 * refused address never reaches the data file. Each refusal and each failed store ends in a box
 * under the caller's title.
 */
#include "dialogs/competitors/CompetitorEntry.h"

#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "gui/ModalSeam.h"
#include "gui/StoreChange.h"

bool CompetitorEntry::store(ProfileSession* session, QWidget* parent, const QString& title, const QString& competitor,
                            const QString& url)
{
    // The && keeps the order: a refused address returns false with its own box shown, and
    // runOrWarn, with its separate warning, never runs.
    return !refusedAddress(parent, title, competitor) &&
           StoreChange::runOrWarn(session->store(), parent, title, refusalText(),
                                  [&] { return session->addCompetitor(url, competitor); });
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
