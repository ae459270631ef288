#pragma once

#include <QObject>

class CommandGuard;
class ProfileSelection;
class ProfileSession;
class QWidget;

// What every family of commands works with: the session it writes through,
// the tree's selection it reads, the guard it asks first, and the window
// its boxes and dialogs belong to (also its owner).
class CommandFamily : public QObject
{
    Q_OBJECT

public:
    CommandFamily(ProfileSession* session, ProfileSelection* selection, CommandGuard* guard, QWidget* parent);

protected:
    ProfileSession* const m_session;
    ProfileSelection* const m_selection;
    CommandGuard* const m_guard;
    QWidget* const m_parent;
};
