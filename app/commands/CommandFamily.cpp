#include "app/commands/CommandFamily.h"

#include <QWidget>

CommandFamily::CommandFamily(ProfileSession* session, ProfileSelection* selection, CommandGuard* guard,
                             QWidget* parent)
    : QObject(parent), m_session(session), m_selection(selection), m_guard(guard), m_parent(parent)
{
}
