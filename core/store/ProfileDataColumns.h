#pragma once

#include <iterator>

// What a profile data file (".pd") may hold: the tables it fills and their
// columns, every column but the row number id, which the importing store
// assigns itself. The export writes exactly these columns and the reader
// accepts no others, so files stay interchangeable.
namespace ProfileDataColumns {

struct Table
{
    const char* name;
    const char* const* columns;
    int columnCount;
    // The column holding the profile's address, by which the export picks rows.
    const char* profileColumn;
};

inline constexpr const char* projectColumns[] = {"pro_url", "create_time", "keyword_count", "groupname", "color",
                                                 "engines", "category",    "extra",         "sort_id",   "compe"};
inline constexpr const char* keywordColumns[] = {"pro_id",    "create_time", "keyword_name",
                                                 "groupname", "extra",       "sort_id"};
inline constexpr const char* engineColumns[] = {"keyword_id", "engine_name", "language", "lup_rank",
                                                "lup_url",    "lup_time",    "nup_rank", "nup_url",
                                                "nup_time",   "pro_url",     "note",     "compe"};

// In the order the export writes a profile's rows.
inline constexpr Table tables[] = {
    {"projects", projectColumns, int(std::size(projectColumns)), "pro_url"},
    {"keywords", keywordColumns, int(std::size(keywordColumns)), "pro_id"},
    {"engines", engineColumns, int(std::size(engineColumns)), "pro_url"},
};

inline constexpr int tableCount = int(std::size(tables));
inline constexpr int enginesTable = 2;
// The most columns a table has.
inline constexpr int maxColumns = int(std::size(engineColumns));

} // namespace ProfileDataColumns
