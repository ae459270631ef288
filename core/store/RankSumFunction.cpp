/*
 * Provides the SQL aggregate as a pair of C callbacks. step adds each row's counted rank to a
 * 64-bit sum kept in SQLite's per-group aggregate memory, and finish returns that sum.
 */
#include "core/store/RankSumFunction.h"

#include <sqlite3.h>

#include <cmath>

namespace {

sqlite3_int64 countedRank(sqlite3_value* value)
{
    sqlite3_int64 rank = 0;
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        rank = sqlite3_value_int64(value);
        break;
    case SQLITE_FLOAT:
        rank = std::llround(sqlite3_value_double(value));
        break;
    default:
        break;
    }
    // For example, ranks 3, 0, -1 and 2.5 add 3 + 100 + 100 + 3 = 206.
    return rank == 0 || rank == -1 ? 100 : rank;
}

void step(sqlite3_context* context, int, sqlite3_value** arguments)
{
    auto* sum = static_cast<sqlite3_int64*>(sqlite3_aggregate_context(context, sizeof(sqlite3_int64)));
    // Null only when SQLite could not allocate the memory; the row then goes uncounted.
    if (sum)
        *sum += countedRank(arguments[0]);
}

void finish(sqlite3_context* context)
{
    // Asking for 0 bytes returns null when no row came, so an empty group sums to 0.
    auto* sum = static_cast<sqlite3_int64*>(sqlite3_aggregate_context(context, 0));
    sqlite3_result_int64(context, sum ? *sum : 0);
}

} // namespace

bool RankSumFunction::registerOn(sqlite3* connection)
{
    if (!connection)
        return false;
    return sqlite3_create_function_v2(connection, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, nullptr, step, finish, nullptr) == SQLITE_OK;
}
