/*
 * Swaps context help for a maximise button, then adds maximised to the window's existing state.
 */
#include "gui/MaximisedWindow.h"

#include <QWidget>

void MaximisedWindow::ask(QWidget* window)
{
    window->setWindowFlags((window->windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}
