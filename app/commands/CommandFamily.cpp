#include "app/commands/CommandFamily.h"

#include "app/commands/CommandGuard.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "gui/ModalSeam.h"
#include "gui/StoringDialog.h"

#include <QWidget>

CommandFamily::CommandFamily(ProfileSession* session, ProfileSelection* selection, CommandGuard* guard, QWidget* parent)
    : QObject(parent), m_session(session), m_selection(selection), m_guard(guard), m_parent(parent)
{}

bool CommandFamily::changeOrWarn(const QString& title, const QString& sentence, const std::function<bool()>& change,
                                 const std::function<void()>& beforeBox)
{
    return changeOrWarnOver(m_parent, title, sentence, change, beforeBox);
}

bool CommandFamily::changeOrWarnOver(QWidget* over, const QString& title, const QString& sentence,
                                     const std::function<bool()>& change, const std::function<void()>& beforeBox)
{
    SqlDb* store = m_session->store();
    if (store)
        store->forgetLastWriteProblem();
    if (change())
        return true;
    if (beforeBox)
        beforeBox();
    ModalSeam::warning(over, title, store ? store->withLastWriteProblem(sentence) : sentence, QMessageBox::Ok);
    return false;
}

void CommandFamily::storeOnAccept(StoringDialog& dialog, const QString& title, const QString& sentence,
                                  std::function<bool()> change)
{
    dialog.setStoreStep([this, &dialog, title, sentence, change = std::move(change)] {
        return changeFromDialog(&dialog, title, sentence, change);
    });
}

bool CommandFamily::changeFromDialog(StoringDialog* dialog, const QString& title, const QString& sentence,
                                     const std::function<bool()>& change)
{
    return !m_guard->refusedChangeWhileChecking(dialog) && changeOrWarnOver(dialog, title, sentence, change);
}
