#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace commandtests {

// The longest time the thread's event loop went without a turn while this
// lives, nested loops of dialogs and prompts included: a timer of no
// interval stamps every turn. A window stands still for the user exactly
// as long.
class EventLoopGaps
{
public:
    EventLoopGaps()
    {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_longestMs = std::max(m_longestMs, now - m_lastTurnMs);
            m_lastTurnMs = now;
        });
        m_timer.start(0);
    }

    // Up to now, the last stretch without a turn included.
    qint64 longestMs() const { return std::max(m_longestMs, m_clock.elapsed() - m_lastTurnMs); }

    // Far from the seconds the store's usual wait for a lock would hold the
    // window, with room for a busy machine.
    static constexpr qint64 boundMs = 1000;

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastTurnMs = 0;
    qint64 m_longestMs = 0;
};

} // namespace commandtests
