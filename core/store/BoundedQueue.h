#pragma once

#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include <deque>
#include <optional>
#include <utility>

// Hands items from one thread to another, holding at most a fixed number:
// the producer waits while it is full, so that a producer faster than its
// consumer never fills the memory. Closing it lets both sides go at once.
template <typename T> class BoundedQueue
{
public:
    explicit BoundedQueue(int capacity) : m_capacity(capacity) {}

    // Waits while full; false (the item dropped) once closed.
    bool push(T item)
    {
        QMutexLocker lock(&m_mutex);
        while (!m_closed && int(m_items.size()) >= m_capacity)
            m_changed.wait(&m_mutex);
        if (m_closed)
            return false;
        m_items.push_back(std::move(item));
        m_changed.wakeAll();
        return true;
    }

    // The next item, waiting up to timeoutMs (-1: as long as it takes);
    // none when it timed out or the queue is closed.
    std::optional<T> pop(int timeoutMs = -1)
    {
        QMutexLocker lock(&m_mutex);
        QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
        while (!m_closed && m_items.empty()) {
            if (!m_changed.wait(&m_mutex, deadline))
                break;
        }
        if (m_closed || m_items.empty())
            return std::nullopt;
        std::optional<T> item(std::move(m_items.front()));
        m_items.pop_front();
        m_changed.wakeAll();
        return item;
    }

    void close()
    {
        QMutexLocker lock(&m_mutex);
        m_closed = true;
        m_changed.wakeAll();
    }

private:
    const int m_capacity;
    QMutex m_mutex;
    QWaitCondition m_changed;
    std::deque<T> m_items;
    bool m_closed = false;
};
