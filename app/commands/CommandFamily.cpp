#include "app/commands/CommandFamily.h"

#include "app/commands/CommandGuard.h"
#include "core/session/ProfileSession.h"
#include "core/store/BriefLockWait.h"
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
    bool changed = false;
    {
        const BriefLockWait brief(store);
        changed = change();
    }
    if (changed)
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

bool CommandFamily::changeFromDialog(QWidget* dialog, const QString& title, const QString& sentence,
                                     const std::function<bool()>& change)
{
    return !m_guard->refusedChangeWhileChecking(dialog) && changeOrWarnOver(dialog, title, sentence, change);
}

bool CommandFamily::askUntilStored(const TextPrompt& prompt, const QString& sentence,
                                   const std::function<bool(const QString&)>& refusedOutright,
                                   const std::function<bool(const QString&)>& change)
{
    QString typed = prompt.start;
    for (;;) {
        bool ok = false;
        typed = ModalSeam::getText(m_parent, prompt.title, prompt.label, QLineEdit::Normal, typed, &ok);
        if (!ok || refusedOutright(typed))
            return false;
        if (prompt.refusedWhileChecking && m_guard->refusedChangeWhileChecking())
            continue;
        if (changeOrWarn(prompt.title, sentence, [&] { return change(typed); }))
            return true;
    }
}
