#pragma once

#include "app/commands/ReportCommands.h"

#include <QObject>

#include <functional>

class CheckCommands;
class CommandGuard;
class GroupCommands;
class KeywordCommands;
class ProfileCommands;
class ProfileFileCommands;
class ProfileSelection;
class ProfileSession;
class ProgramOptions;
class QWidget;

// Every command family of the main window with the guard they share, built
// over one session and one selection; their boxes and dialogs belong to the
// window given, which owns them all.
class CommandSet : public QObject
{
    Q_OBJECT

public:
    // checkRunning tells whether a check run is under way.
    CommandSet(ProfileSession* session, ProfileSelection* selection, ProgramOptions* options, QuickPrintViews views,
               std::function<bool()> checkRunning, QWidget* window);

    CommandGuard& guard() const { return *m_guard; }
    ReportCommands& reports() const { return *m_reports; }
    ProfileFileCommands& profileFiles() const { return *m_profileFiles; }
    ProfileCommands& profiles() const { return *m_profiles; }
    KeywordCommands& keywords() const { return *m_keywords; }
    GroupCommands& groups() const { return *m_groups; }
    CheckCommands& checks() const { return *m_checks; }

private:
    CommandGuard* m_guard;
    ReportCommands* m_reports;
    ProfileFileCommands* m_profileFiles;
    ProfileCommands* m_profiles;
    KeywordCommands* m_keywords;
    GroupCommands* m_groups;
    CheckCommands* m_checks;
};
