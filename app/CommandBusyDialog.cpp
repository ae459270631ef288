/*
 * Puts a window into a busy state for as long as the object lives: a window-modal progress dialog,
 * a wait cursor and the window taking no input. The destructor undoes all three.
 */
#include "app/CommandBusyDialog.h"

#include <QApplication>
#include <QProgressDialog>

CommandBusyDialog::CommandBusyDialog(QWidget* window, const QString& title, const QString& label)
    : m_window(window), m_dialog(new QProgressDialog(label, QString(), 0, 0, window))
{
    m_dialog->setWindowTitle(title);
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAutoClose(true);
    m_dialog->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_window->setEnabled(false);
}

CommandBusyDialog::~CommandBusyDialog()
{
    m_window->setEnabled(true);
    // This pops the one cursor pushed in the constructor.
    QApplication::restoreOverrideCursor();
    // reset() also stops the dialog's timer that would show it again later.
    m_dialog->reset();
    m_dialog->close();
    delete m_dialog;
}
