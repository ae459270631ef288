#pragma once

// The catalog's fixed tables. Every lookup of the catalog reads these rows and
// nothing else keeps a copy, so a host or code is changed in one place only.
// All rows are constant-initialised plain data: safe to read from any thread at
// any time, also before main().

#include <QLatin1String>
#include <QString>

#include <cstddef>

namespace catalog {

// One Google language: the language part of an engine key and Google's "hl" code.
struct LanguageRow
{
    const char* language;
    const char* hl;
};

// One area as the engine keys spell it, with everything keyed by the area alone:
// Google's country code ("gl"), the ending of Google's domain for that country
// (the text after "google.") and the file name of its flag below ":country/".
struct AreaRow
{
    const char* area;
    const char* gl;
    const char* googleDomain;
    const char* flagFile;
};

// A host of one engine for one area. A null language matches every language;
// only "Canada" is split by language.
struct HostRow
{
    const char* area;
    const char* language;
    const char* host;
};

// Bing: the first label of the country's Bing host and the market code ("mkt").
struct BingRow
{
    const char* area;
    const char* language;
    const char* hostLabel;
    const char* market;
};

struct EngineIconRow
{
    const char* engine;
    const char* path;
};

inline constexpr std::size_t engineKeyCount = 431;
// 131 languages as Google names them, plus "Chinese (Traditional)" as the engine
// keys write it, so that those variants ask for and show Chinese, not English.
inline constexpr std::size_t languageRowCount = 132;
inline constexpr std::size_t areaRowCount = 154;
inline constexpr std::size_t yahooRowCount = 36;
inline constexpr std::size_t bingRowCount = 47;
inline constexpr std::size_t aolRowCount = 19;
inline constexpr std::size_t askRowCount = 12;
inline constexpr std::size_t engineIconRowCount = 6;

extern const char* const engineKeys[engineKeyCount];
extern const LanguageRow languageTable[languageRowCount];
extern const AreaRow areaTable[areaRowCount];
extern const HostRow yahooTable[yahooRowCount];
extern const BingRow bingTable[bingRowCount];
extern const HostRow aolTable[aolRowCount];
extern const HostRow askTable[askRowCount];
extern const EngineIconRow engineIconTable[engineIconRowCount];

// The first row of every table ("English", "USA") also answers any text that
// the table does not hold; only Yahoo answers such text with an empty host.

// The domain every Bing country host shares; a host is "<label>." + this.
inline constexpr const char* bingDomain = "bing.com";

// The engines in their fixed order: the tab order of the main window and the
// order in which the engine keys are listed.
inline constexpr const char* engineNames[] = {"Google", "Yahoo", "Bing", "Ask", "AOL"};

// Row lookups shared by every table: the whole text is compared, letter case
// included, with no trimming; null when no row matches.
template <typename Row, std::size_t N> const Row* findByArea(const Row (&rows)[N], const QString& area)
{
    for (const Row& row : rows) {
        if (area == QLatin1String(row.area))
            return &row;
    }
    return nullptr;
}

template <typename Row, std::size_t N>
const Row* findByAreaAndLanguage(const Row (&rows)[N], const QString& area, const QString& language)
{
    for (const Row& row : rows) {
        if (area == QLatin1String(row.area) && (!row.language || language == QLatin1String(row.language)))
            return &row;
    }
    return nullptr;
}

const LanguageRow* findLanguage(const QString& language);

} // namespace catalog
