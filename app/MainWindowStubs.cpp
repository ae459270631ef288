#include "app/MainWindow.h"

#include "core/options/ProgramOptions.h"

#include <QStatusBar>

// Commands whose subsystems are not in the program yet. Each one tells the
// user so in the status bar and reports its name, so that the window can be
// used and tested before those subsystems land. Each body is replaced (and
// moved into its subsystem's own file) when that subsystem is built.

void MainWindow::reportPendingCommand(const char* name)
{
    statusBar()->showMessage(tr("This command is not available yet."), 5000);
    emit pendingCommandCalled(QString::fromLatin1(name));
}

// Launchers of windows that are not built yet.

// Profile tree, keywords, groups, reports and views.

// Extra information edited in the summary table is stored with the
// extra-information commands.
