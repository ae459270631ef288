#pragma once

#include <QList>
#include <Qt>

// The sort keys a table records from clicks on its header: a plain click
// makes the clicked column the one key (flipping its order when it was the
// first key already), a Ctrl+click adds the column as a further key (flipping
// it when it was the last one). The tables keep the keys; nothing sorts by
// them, the rows stay in the order the views give them.
class RecordedSortKeys
{
public:
    struct SortData
    {
        int column = 0;
        // A new key is true.
        bool order = true;
    };

    void recordClick(int column, Qt::KeyboardModifiers modifiers);
    // Index of the first key of the column, -1 when none.
    int findSection(int column) const;
    const QList<SortData>& keys() const { return m_keys; }

private:
    void recordPlainClick(int column);
    void recordControlClick(int column);

    QList<SortData> m_keys;
};
