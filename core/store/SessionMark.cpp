#include "core/store/SessionMark.h"

SessionMark::State SessionMark::current(sqlite3* connection)
{
    // Every commit of another connection moves the count, and none of the
    // connection's own: where it moved, the state the mark names has
    // changed behind it.
    if (m_state != State::Stale && dataVersion(connection) != m_dataVersion)
        m_state = State::Stale;
    return m_state;
}

void SessionMark::noteStamped(sqlite3* connection)
{
    m_state = State::Stamped;
    m_dataVersion = dataVersion(connection);
}

void SessionMark::noteCheckpointed(sqlite3* connection)
{
    if (m_state == State::Stamped && dataVersion(connection) == m_dataVersion)
        m_state = State::Fresh;
    else
        m_state = State::Stale;
}

void SessionMark::finalize()
{
    m_readDataVersion.finalize();
}

qint64 SessionMark::dataVersion(sqlite3* connection)
{
    if (!m_readDataVersion.prepare(connection, "PRAGMA data_version") || !m_readDataVersion.next())
        return -1;
    const qint64 version = m_readDataVersion.number(0);
    m_readDataVersion.reset();
    return version;
}
