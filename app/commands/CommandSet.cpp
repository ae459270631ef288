/*
 * Builds every command family over one session and one selection, gives each the same guard (all
 * but the reports), and makes the window their owner and the place their boxes show.
 */
#include "app/commands/CommandSet.h"

#include "app/commands/CheckCommands.h"
#include "app/commands/CommandGuard.h"
#include "app/commands/GroupCommands.h"
#include "app/commands/KeywordCommands.h"
#include "app/commands/ProfileCommands.h"
#include "app/commands/ProfileFileCommands.h"

#include <QWidget>

#include <utility>

// m_guard is declared first in the header, so it is built before the families that take it.
// Members are initialised in declaration order, not in the order written here.
CommandSet::CommandSet(ProfileSession* session, ProfileSelection* selection, ProgramOptions* options,
                       QuickPrintViews views, std::function<bool()> checkRunning, QWidget* window)
    : QObject(window),
      m_guard(new CommandGuard(session, options, window, std::move(checkRunning))),
      m_reports(new ReportCommands(session, selection, options, std::move(views), window)),
      m_profileFiles(new ProfileFileCommands(session, selection, m_guard, window)),
      m_profiles(new ProfileCommands(session, selection, m_guard, options, window)),
      m_keywords(new KeywordCommands(session, selection, m_guard, window)),
      m_groups(new GroupCommands(session, selection, m_guard, window)),
      m_checks(new CheckCommands(session, selection, m_guard, window))
{
    // The guard's parent is its owner; the window is only where its boxes show.
    m_guard->setParent(this);
}
