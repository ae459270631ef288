#pragma once

// Flags of areas and icons of engines from the compiled-in images. Whole-text,
// case-sensitive matching against the area or the engine name (never a whole
// engine key).

#include <QIcon>
#include <QString>

// The area's flag; a null icon for an area the catalog does not know.
QIcon iconForAera(const QString& area);

// Resource path of the area's flag, ":country/<file>.png"; the USA flag's path
// for an area the catalog does not know. Reports copy the file under the name
// after the first "/".
QString iconLocationForArea(const QString& area);

// The engine's icon ("Caffeine" shares Google's); a null icon for other names.
QIcon iconForEngine(const QString& engineName);

// Resource path of the engine's icon, ":/engines/<file>.png"; a null string for
// other names.
QString iconLocationInRes(const QString& engineName);
