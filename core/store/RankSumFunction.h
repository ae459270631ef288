#pragma once

struct sqlite3;

// The SQL aggregate quorvane_rank_sum(rank) on one SQLite connection: the
// sum of the ranks as the profile-wide average counts them. A rank of 0
// (not found) or -1 (the check failed) adds 100, whatever the depth; a real
// is rounded first (half away from zero); a value that is no number reads 0
// and so adds 100.
//
// The same sum in plain SQL costs a dozen interpreted steps and two string
// comparisons for every row, and a year of a large profile is some 180,000
// rows; done here, each row costs one call.
class RankSumFunction
{
public:
    static constexpr const char* name = "quorvane_rank_sum";

    // False when it could not be added; the caller then sums in plain SQL.
    static bool registerOn(sqlite3* connection);
};
