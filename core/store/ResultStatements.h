#pragma once

// The statement that stores a check's result of a new day, with its values
// numbered as ResultRowBinding binds them (?11 the competitors, ?12 and ?13
// the item's bare day and the next one): the store runs it, and the commit
// benchmark runs it through plain SQLite. Any row within the day's bounds,
// even one whose time does not read as a time, means the day has its row.
namespace ResultStatements {

inline constexpr const char* insertUnlessDayHasRow =
    "INSERT INTO engines(nup_time, keyword_id, engine_name, language, lup_rank, lup_url, lup_time, nup_rank, nup_url, "
    "pro_url, compe) SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11 WHERE NOT EXISTS (SELECT 1 FROM engines WHERE "
    "pro_url=?10 AND keyword_id=?2 AND engine_name=?3 AND language=?4 AND nup_time>=?12 AND nup_time<=?13)";

} // namespace ResultStatements
