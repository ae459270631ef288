#pragma once

#include <functional>

// What a dialog whose accepted content its caller stores runs when OK is
// pressed (StoringDialog, and dialogs that must derive from another class
// than QDialog, such as a wizard): the caller's store step, after which the
// dialog may close only when the step took what it holds. When the data
// file refuses it, the step tells the user why, and everything typed, ticked
// or chosen stays on screen for OK again once the cause is gone.
class AcceptStoreStep
{
public:
    // Stores what the dialog holds; false (the user told) keeps it open.
    void set(std::function<bool()> step);
    // True when the dialog may close: it has no step, or its step stored.
    bool allowsClosing();

private:
    std::function<bool()> m_step;
    bool m_storing = false;
};
