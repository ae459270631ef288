#pragma once

#include <QObject>
#include <QString>

#include <functional>

class CommandGuard;
class ProfileSelection;
class ProfileSession;
class QWidget;
class StoringDialog;

// What every family of commands works with: the session it writes through,
// the tree's selection it reads, the guard it asks first, and the window
// its boxes and dialogs belong to (also its owner).
class CommandFamily : public QObject
{
    Q_OBJECT

public:
    CommandFamily(ProfileSession* session, ProfileSelection* selection, CommandGuard* guard, QWidget* parent);

protected:
    // Runs a change of the session's. When the data file refuses it, a
    // warning box gives the sentence followed by why the file refused it
    // (another program holds it, its disk is full), as far as the file told;
    // beforeBox runs first (the views follow what is stored now). False then.
    // The change waits only a moment for another program's lock: the window
    // never stands still for it, and the user asks again once it is gone.
    bool changeOrWarn(const QString& title, const QString& sentence, const std::function<bool()>& change,
                      const std::function<void()>& beforeBox = {});
    // The same with the box over the window over.
    bool changeOrWarnOver(QWidget* over, const QString& title, const QString& sentence,
                          const std::function<bool()>& change, const std::function<void()>& beforeBox = {});
    // Makes the dialog's OK run the change (changeFromDialog()).
    void storeOnAccept(StoringDialog& dialog, const QString& title, const QString& sentence,
                       std::function<bool()> change);
    // The change a dialog's OK asks for: refused while a check runs (one may
    // have started while the dialog was open), and told as changeOrWarn()
    // tells it, over the dialog, when the data file refuses. Either way the
    // dialog stays open with what the user typed or chose, for OK again once
    // the cause is gone, or Cancel.
    bool changeFromDialog(QWidget* dialog, const QString& title, const QString& sentence,
                          const std::function<bool()>& change);

    // A text prompt whose answer a change stores.
    struct TextPrompt
    {
        QString title; // also the title of the refusal's box
        QString label;
        QString start; // the text the prompt first holds
        // A running check refuses the change too (it changes what a check runs on).
        bool refusedWhileChecking = false;
    };
    // Asks with the prompt and stores the answer through change. The prompt
    // comes back with what was typed in it while the change is refused (a
    // running check, or the data file as changeOrWarn() tells it), until the
    // change takes the text or the user cancels. refusedOutright tells the
    // user why a typed text can never be stored and ends the command. True
    // once the change took the text.
    bool askUntilStored(const TextPrompt& prompt, const QString& sentence,
                        const std::function<bool(const QString&)>& refusedOutright,
                        const std::function<bool(const QString&)>& change);

    ProfileSession* const m_session;
    ProfileSelection* const m_selection;
    CommandGuard* const m_guard;
    QWidget* const m_parent;
};
