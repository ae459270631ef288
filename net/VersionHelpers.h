#pragma once

// Comparison of version texts such as "3.5.0", "3,5,1", "3.5.0b" or
// "3.5.0 BETA".

#include <QString>

// 1 when `second` is newer than `first`, -1 when it is older, 0 when both
// count as the same.
int compareVersions(const QString& first, const QString& second);
// Every "a" -> " Alpha", then every "b" -> " Beta", then every "f" -> " Final".
QString convertEmbededSubVersionToStandardSubVersion(const QString& version);
// alpha/a 1, beta/b 2, final/f 3 (any case), anything else 4.
int subVersionToInt(const QString& subVersion);
