#pragma once

#include <QList>

// Moving average over the last `capacity` samples (the downloader's speed).
class ArrayAvg
{
public:
    explicit ArrayAvg(int capacity);

    // Appends a sample, dropping the oldest when full; returns the new mean.
    float add(float value);
    // Sum of the samples divided by their count; 0 without samples.
    float avg() const;
    void reset();

    int capacity() const { return m_capacity; }
    int count() const { return int(m_samples.size()); }

private:
    int m_capacity;
    QList<float> m_samples;
};
