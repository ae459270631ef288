#include "core/catalog/EngineImages.h"

#include "core/catalog/CatalogTables.h"

namespace {

// Flag paths have no "/" after the colon: the reports cut the file name after
// the first "/", so the form is part of what they rely on.
QString flagPath(const catalog::AreaRow& row)
{
    return QLatin1String(":country/") + QLatin1String(row.flagFile) + QLatin1String(".png");
}

const catalog::EngineIconRow* findEngineIcon(const QString& engineName)
{
    for (const catalog::EngineIconRow& row : catalog::engineIconTable) {
        if (engineName == QLatin1String(row.engine))
            return &row;
    }
    return nullptr;
}

} // namespace

QIcon iconForAera(const QString& area)
{
    const catalog::AreaRow* row = catalog::findByArea(catalog::areaTable, area);
    return row ? QIcon(flagPath(*row)) : QIcon();
}

QString iconLocationForArea(const QString& area)
{
    const catalog::AreaRow* row = catalog::findByArea(catalog::areaTable, area);
    return flagPath(row ? *row : catalog::areaTable[0]);
}

QIcon iconForEngine(const QString& engineName)
{
    const catalog::EngineIconRow* row = findEngineIcon(engineName);
    return row ? QIcon(QString::fromLatin1(row->path)) : QIcon();
}

QString iconLocationInRes(const QString& engineName)
{
    const catalog::EngineIconRow* row = findEngineIcon(engineName);
    return row ? QString::fromLatin1(row->path) : QString();
}
