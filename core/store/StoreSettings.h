#pragma once

// The settings of the program's own connection to the data file, in one
// place: the store sets them, and the benchmarks give plain SQLite the same.
struct StoreSettings
{
    // SQLite's page cache of the connection, in KiB.
    static constexpr int pageCacheKiB = 8192;
    // The connection's own checkpoint runs once the log holds this many
    // pages: it only bounds the log's size (LogCheckpointer does the rest).
    static constexpr int logAutoCheckpointPages = 16384;
    // A log that grew larger (a long transaction) is cut back to this size.
    static constexpr long long logSizeLimitBytes = 64LL * 1024 * 1024;
    // Some 2,000 to 3,000 pages of log: a check run's results reach the data
    // file in steps of this many, copied by the checkpoint thread.
    static constexpr int resultsPerLogCheckpoint = 500;
};
