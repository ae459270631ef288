#pragma once

#include <QString>

// The core's way to ask the user something or tell of a failure without
// knowing about windows. The program installs an implementation that shows
// message boxes; tests install one that answers directly. With none
// installed, questions get their default answer and notices go to the log.
class UserPrompter
{
public:
    virtual ~UserPrompter() = default;

    // A blocking failure the user must read (one OK button).
    virtual void critical(const QString& title, const QString& text) = 0;
    // A failure after which the program ends: a critical box whose only
    // button is Cancel, none of them the default, since the text tells the
    // user to click Cancel to exit.
    virtual void fatalError(const QString& title, const QString& text) { critical(title, text); }
    // The same with one way forward besides the end: the box offers Open as
    // well, Cancel staying the default. True when the user chose Open.
    virtual bool fatalErrorOrOpen(const QString& title, const QString& text)
    {
        fatalError(title, text);
        return false;
    }
    // A notice with one OK button.
    virtual void information(const QString& title, const QString& text) = 0;
    // A yes/no question; returns true for yes.
    virtual bool question(const QString& title, const QString& text, bool defaultYes) = 0;
    // An information box with the buttons Ignore and Cancel, Cancel being the
    // default; returns true for Cancel.
    virtual bool cancelOrIgnore(const QString& title, const QString& text) { return question(title, text, true); }

    static UserPrompter* instance();
    // Installs the prompter (not owned); nullptr removes it.
    static void setInstance(UserPrompter* prompter);
};
