/*
 * Turns header clicks into the ordered key list: Ctrl picks the path that adds or moves one key,
 * any other click replaces them all.
 */
#include "gui/RecordedSortKeys.h"

void RecordedSortKeys::recordClick(int column, Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::ControlModifier))
        recordControlClick(column);
    else
        recordPlainClick(column);
}

int RecordedSortKeys::findSection(int column) const
{
    for (int i = 0; i < m_keys.size(); ++i) {
        if (m_keys.at(i).column == column)
            return i;
    }
    return -1;
}

void RecordedSortKeys::recordPlainClick(int column)
{
    const bool sameFirst = !m_keys.isEmpty() && m_keys.constFirst().column == column;
    // E.g. keys {2 true}: a plain click on 2 gives {2 false}, on 3 gives {3 true}.
    const bool order = sameFirst ? !m_keys.constFirst().order : true;
    m_keys = {SortData{column, order}};
}

void RecordedSortKeys::recordControlClick(int column)
{
    const int index = findSection(column);
    if (index < 0) {
        m_keys.append(SortData{column, true});
        return;
    }
    // E.g. {1 true, 2 true}: Ctrl+click 1 gives {2 true, 1 true}; Ctrl+click 2 gives {1 true, 2
    // false}.
    const bool wasLast = index == m_keys.size() - 1;
    const bool order = wasLast ? !m_keys.at(index).order : true;
    m_keys.removeAt(index);
    m_keys.append(SortData{column, order});
}
