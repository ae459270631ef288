#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <utility>

// Values the store read ahead of being asked, by key, together with the
// file's change count they were read at (SqlDb::changeCount()). Each is
// given once, and only while the count is still the same: a write by this
// program or another since makes all of them count as older.
template <typename Value>
class ReadAheadValues
{
public:
    void keep(QHash<QString, Value> values, qint64 changes)
    {
        m_values = std::move(values);
        m_changes = changes;
    }
    void clear() { m_values.clear(); }

    // The value of key, taken out; none when there is none or the file
    // changed (currentChanges() differs). The count is asked only while
    // values are kept.
    template <typename ChangeCount>
    std::optional<Value> take(const QString& key, ChangeCount currentChanges)
    {
        if (m_values.isEmpty())
            return std::nullopt;
        if (currentChanges() != m_changes) {
            m_values.clear();
            return std::nullopt;
        }
        const auto found = m_values.find(key);
        if (found == m_values.end())
            return std::nullopt;
        Value value = std::move(found.value());
        m_values.erase(found);
        return value;
    }

private:
    QHash<QString, Value> m_values;
    qint64 m_changes = 0;
};
