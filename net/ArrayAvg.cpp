/*
 * Keeps a bounded list of float samples and reports their plain mean: with capacity 3, adding 1,
 * 2, 3 and then 6 drops the 1 and returns 11/3.
 */
#include "net/ArrayAvg.h"

ArrayAvg::ArrayAvg(int capacity) : m_capacity(capacity) {}

float ArrayAvg::add(float value)
{
    if (!m_samples.isEmpty() && m_samples.size() >= m_capacity)
        m_samples.removeFirst();
    m_samples.append(value);
    return avg();
}

float ArrayAvg::avg() const
{
    if (m_samples.isEmpty())
        return 0.0f;
    float sum = 0.0f;
    for (const float sample : m_samples)
        sum += sample;
    return sum / float(m_samples.size());
}

void ArrayAvg::reset()
{
    m_samples.clear();
}
