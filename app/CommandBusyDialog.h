#pragma once

#include <QString>

class QProgressDialog;
class QWidget;

// What the user sees while a command of the main window writes: a busy
// dialog (an indicator without end, no cancel button, window-modal), the
// wait cursor and the window taking no input, for as long as the object
// lives.
class CommandBusyDialog
{
public:
    CommandBusyDialog(QWidget* window, const QString& title, const QString& label);
    ~CommandBusyDialog();
    CommandBusyDialog(const CommandBusyDialog&) = delete;
    CommandBusyDialog& operator=(const CommandBusyDialog&) = delete;

private:
    QWidget* m_window;
    QProgressDialog* m_dialog;
};
