/*
 * Serves as the base for command families, holding the session, selection, guard and parent widget
 * they all use. Each store change is routed through StoreChange::runOrWarn with the session's
 * store, and its warnings are placed over the parent window, a dialog or a prompt. Dialogs get a
 * store step that first asks the guard whether a running check forbids the change, and text
 * prompts get the same treatment when the prompt asks for it.
 */
#include "app/commands/CommandFamily.h"

#include "app/commands/CommandGuard.h"
#include "core/session/ProfileSession.h"
#include "gui/StoreChange.h"
#include "gui/StoringDialog.h"
#include "gui/StoringTextPrompt.h"

#include <QWidget>

// The family is a QObject child of parent, so Qt deletes it with that widget. m_parent is also
// where boxes appear.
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
    return StoreChange::runOrWarn(m_session->store(), over, title, sentence, change, beforeBox);
}

void CommandFamily::storeOnAccept(StoringDialog& dialog, const QString& title, const QString& sentence,
                                  std::function<bool()> change)
{
    // The step captures the dialog by reference and this by pointer, so both must still exist when
    // the dialog runs it. title, sentence and change are held by value.
    dialog.setStoreStep([this, &dialog, title, sentence, change = std::move(change)] {
        return changeFromDialog(&dialog, title, sentence, change);
    });
}

bool CommandFamily::changeFromDialog(QWidget* dialog, const QString& title, const QString& sentence,
                                     const std::function<bool()>& change)
{
    // The guard's refusal appears over the dialog, and when it refuses, the change is never run.
    return !m_guard->refusedChangeWhileChecking(dialog) && changeOrWarnOver(dialog, title, sentence, change);
}

bool CommandFamily::askUntilStored(const TextPrompt& prompt, const QString& sentence,
                                   const std::function<bool(const QString&)>& refusedOutright,
                                   const std::function<bool(const QString&)>& change)
{
    return StoringTextPrompt::ask(m_parent, {prompt.title, prompt.label, prompt.start}, refusedOutright,
                                  [&](const QString& typed) {
                                      // Only prompts that set refusedWhileChecking are stopped by
                                      // a running check. A refusal returns false without running
                                      // change.
                                      if (prompt.refusedWhileChecking && m_guard->refusedChangeWhileChecking())
                                          return false;
                                      return changeOrWarn(prompt.title, sentence, [&] { return change(typed); });
                                  });
}
