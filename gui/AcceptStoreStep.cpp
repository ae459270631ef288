#include "gui/AcceptStoreStep.h"

void AcceptStoreStep::set(std::function<bool()> step)
{
    m_step = std::move(step);
}

bool AcceptStoreStep::allowsClosing()
{
    // The step may show a box; an accept reached meanwhile stores nothing twice.
    if (m_storing)
        return false;
    if (!m_step)
        return true;
    m_storing = true;
    const bool stored = m_step();
    m_storing = false;
    return stored;
}
