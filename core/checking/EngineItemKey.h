#pragma once

#include <QString>

class EngineItem;

// The parts of an item's engine variant: "United Kingdom_English" gives the
// area "United Kingdom" and the language "English".
class EngineItemKey
{
public:
    // Before the first "_", trimmed.
    static QString area(const EngineItem& item);
    // After the last "_", trimmed.
    static QString language(const EngineItem& item);
    // "Google_USA_English": the engine name, "_" and the whole language part.
    static QString engineKey(const EngineItem& item);
};
