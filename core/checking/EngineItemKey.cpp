/*
 * Splits an item's language text at "_" into area and language, and joins the engine name to it as
 * the engine key.
 */
#include "core/checking/EngineItemKey.h"

#include "core/model/EngineItem.h"

QString EngineItemKey::area(const EngineItem& item)
{
    // With no "_", the whole text is the area.
    return item.language.section(QLatin1Char('_'), 0, 0).trimmed();
}

QString EngineItemKey::language(const EngineItem& item)
{
    // With no "_", the language is the whole text as well.
    return item.language.section(QLatin1Char('_'), -1).trimmed();
}

QString EngineItemKey::engineKey(const EngineItem& item)
{
    return item.engineName + QLatin1Char('_') + item.language;
}
