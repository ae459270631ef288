/*
 * Builds the catalog's fixed string lists as namespace-scope constants during static
 * initialisation.
 */
#include "core/catalog/EngineList.h"

#include "core/catalog/CatalogTables.h"

namespace {

QStringList engineKeyList()
{
    // The keys are copied in table order; reserving first avoids regrowth for all 431 keys.
    QStringList keys;
    keys.reserve(int(catalog::engineKeyCount));
    for (const char* key : catalog::engineKeys)
        keys.append(QString::fromLatin1(key));
    return keys;
}

} // namespace

const QStringList allEngineList = engineKeyList();

// Default-constructed, so the list is empty.
const QStringList yahooApiKeys;

const QStringList reportEncodingList = {
    QStringLiteral("StandardEncoding"), QStringLiteral("ISO8859-2"),  QStringLiteral("ISO8859-3"),
    QStringLiteral("ISO8859-4"),        QStringLiteral("ISO8859-5"),  QStringLiteral("ISO8859-9"),
    QStringLiteral("ISO8859-10"),       QStringLiteral("ISO8859-11"), QStringLiteral("ISO8859-13"),
    QStringLiteral("ISO8859-14"),       QStringLiteral("ISO8859-15"), QStringLiteral("ISO8859-16"),
    QStringLiteral("WinAnsiEncoding"),
};
