#pragma once

#include "core/session/ResultWriteQueue.h"

#include <QString>

// What the window says about check results kept until the data file can
// take them: how many it took at last, and why each of the others never
// reaches it (the file refused it, or its keyword was removed after it was
// checked).
class KeptResultsTexts
{
public:
    // The start's line about the results an earlier run left waiting; empty
    // when it left none.
    static QString ofEarlierResults(const ResultWriteQueue::EarlierResults& earlier);
    // The line once no kept result waits any more.
    static QString ofDelayedWritesDone(int written, int refused, int keywordGone);
    // Added where results are said to wait: empty unless they are in memory
    // only, then a sentence that says so (with a space before it).
    static QString whenInMemoryOnly(const ResultWriteQueue& writes);

private:
    // The sentences that name why the refused results were not stored.
    static QString causesOfRefusal(int refused, int keywordGone);
};
