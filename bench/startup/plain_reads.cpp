// The rows the program's start reads, read by plain SQLite and nothing else:
// the baseline the whole program's start is measured against. Profiles and
// keywords (the columns the window keeps), each profile's engine variants,
// then every keyword's newest row of each variant as the program reads it:
// one prepared look-up per variant on the result index, the columns the
// window shows, all in one read transaction. The values are kept in memory
// as the program keeps them. The connection has the settings of the
// program's reading connection: read-only, SQLite's default page cache; the
// file's own page size and log mode hold for both. The data file is only
// read.
//
//   bench_startup_plain_reads DATA_FILE
//
// Prints one line: the rows read, the milliseconds from the start of main()
// to the last row kept, the processor time in that span, and the peak
// resident memory.
#include "platform/HugePageHeap.h"

#include <sqlite3.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

const char* const kNewestRowProbe =
    "SELECT lup_rank, lup_url, lup_time, nup_rank, nup_url, nup_time, note, compe FROM engines "
    "WHERE pro_url=?1 AND keyword_id=?2 AND engine_name=?3 AND language=?4 ORDER BY nup_time DESC LIMIT 1";

// An engine key ("Google_USA_English") split at its first "_", as result
// rows store it.
struct EngineKey
{
    std::string engine;
    std::string language;
};

struct Profile
{
    std::string url;
    std::string createTime;
    int keywordCount = 0;
    std::vector<EngineKey> engineKeys;
};

struct Keyword
{
    std::string name;
    std::string createTime;
    std::string group;
};

struct NewestRow
{
    bool found = false;
    int lupRank = 0;
    int nupRank = 0;
    std::string lupUrl;
    std::string lupTime;
    std::string nupUrl;
    std::string nupTime;
    std::string note;
    std::string competitors;
};

std::string textOf(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, size_t(sqlite3_column_bytes(statement, column))) : std::string();
}

int columnIndex(sqlite3_stmt* statement, const char* name)
{
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        if (std::string(sqlite3_column_name(statement, column)) == name)
            return column;
    }
    return -1;
}

// The comma-separated keys that split into an engine and an area; the
// program reads no rows for others.
std::vector<EngineKey> splitKeys(const std::string& text)
{
    std::vector<EngineKey> keys;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const size_t end = comma == std::string::npos ? text.size() : comma;
        const std::string key = text.substr(start, end - start);
        const size_t split = key.find('_');
        if (split != std::string::npos && split > 0 && split + 1 < key.size())
            keys.push_back({key.substr(0, split), key.substr(split + 1)});
        start = end + 1;
    }
    return keys;
}

double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

bool fail(sqlite3* connection, const char* what)
{
    std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(connection));
    return false;
}

// Profiles in the program's default order, a profile address once.
bool readProfiles(sqlite3* connection, std::vector<Profile>* profiles)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, "SELECT * FROM projects ORDER BY id", -1, &statement, nullptr) != SQLITE_OK)
        return fail(connection, "profiles");
    const int url = columnIndex(statement, "pro_url");
    const int created = columnIndex(statement, "create_time");
    const int count = columnIndex(statement, "keyword_count");
    const int engines = columnIndex(statement, "engines");
    std::unordered_set<std::string> seen;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        Profile profile;
        profile.url = textOf(statement, url);
        if (!seen.insert(profile.url).second)
            continue;
        profile.createTime = textOf(statement, created);
        profile.keywordCount = sqlite3_column_int(statement, count);
        profile.engineKeys = splitKeys(textOf(statement, engines));
        profiles->push_back(std::move(profile));
    }
    sqlite3_finalize(statement);
    return true;
}

// Keywords of each profile in the program's default order, a name once.
bool readKeywords(sqlite3* connection, std::unordered_map<std::string, std::vector<Keyword>>* keywords)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, "SELECT * FROM keywords ORDER BY keyword_name, id", -1, &statement, nullptr) !=
        SQLITE_OK)
        return fail(connection, "keywords");
    const int profile = columnIndex(statement, "pro_id");
    const int created = columnIndex(statement, "create_time");
    const int name = columnIndex(statement, "keyword_name");
    const int group = columnIndex(statement, "groupname");
    std::unordered_set<std::string> seen;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string url = textOf(statement, profile);
        Keyword keyword{textOf(statement, name), textOf(statement, created), textOf(statement, group)};
        if (!seen.insert(url + '\x1f' + keyword.name).second)
            continue;
        (*keywords)[url].push_back(std::move(keyword));
    }
    sqlite3_finalize(statement);
    return true;
}

void bindText(sqlite3_stmt* statement, int position, const std::string& text)
{
    sqlite3_bind_text(statement, position, text.data(), int(text.size()), SQLITE_STATIC);
}

bool readNewestRows(sqlite3* connection, const std::vector<Profile>& profiles,
                    const std::unordered_map<std::string, std::vector<Keyword>>& keywords, std::vector<NewestRow>* rows)
{
    sqlite3_stmt* probe = nullptr;
    if (sqlite3_prepare_v2(connection, kNewestRowProbe, -1, &probe, nullptr) != SQLITE_OK)
        return fail(connection, "newest rows");
    // One row per keyword and key, made in place.
    size_t count = 0;
    for (const Profile& profile : profiles) {
        const auto ofProfile = keywords.find(profile.url);
        if (ofProfile != keywords.end())
            count += ofProfile->second.size() * profile.engineKeys.size();
    }
    rows->reserve(count);
    for (const Profile& profile : profiles) {
        const auto ofProfile = keywords.find(profile.url);
        if (ofProfile == keywords.end())
            continue;
        for (const Keyword& keyword : ofProfile->second) {
            for (const EngineKey& key : profile.engineKeys) {
                bindText(probe, 1, profile.url);
                bindText(probe, 2, keyword.name);
                bindText(probe, 3, key.engine);
                bindText(probe, 4, key.language);
                NewestRow& row = rows->emplace_back();
                const int step = sqlite3_step(probe);
                if (step == SQLITE_ROW) {
                    row.found = true;
                    row.lupRank = sqlite3_column_int(probe, 0);
                    row.lupUrl = textOf(probe, 1);
                    row.lupTime = textOf(probe, 2);
                    row.nupRank = sqlite3_column_int(probe, 3);
                    row.nupUrl = textOf(probe, 4);
                    row.nupTime = textOf(probe, 5);
                    row.note = textOf(probe, 6);
                    row.competitors = textOf(probe, 7);
                } else if (step != SQLITE_DONE) {
                    return fail(connection, "newest row");
                }
                sqlite3_reset(probe);
            }
        }
    }
    sqlite3_finalize(probe);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const auto started = std::chrono::steady_clock::now();
    const double processorAtStart = processorMs();
    // The heap as the program prepares its own.
    HugePageHeap::adviseProcessHeap();
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA_FILE\n", argv[0]);
        return 2;
    }
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(argv[1], &connection, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        fail(connection, argv[1]);
        return 1;
    }
    std::vector<Profile> profiles;
    std::unordered_map<std::string, std::vector<Keyword>> keywords;
    std::vector<NewestRow> rows;
    // One snapshot for every read.
    const bool ok = sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
                    readProfiles(connection, &profiles) && readKeywords(connection, &keywords) &&
                    readNewestRows(connection, profiles, keywords, &rows) &&
                    sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    const double elapsedMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    const double processor = processorMs() - processorAtStart;
    sqlite3_close(connection);
    if (!ok)
        return 1;
    size_t found = 0;
    for (const NewestRow& row : rows)
        found += row.found ? 1 : 0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("plain reads: %zu profiles, %zu rows (%zu found) in %.0f ms, processor %.0f ms, peak RSS %ld MB\n",
                profiles.size(), rows.size(), found, elapsedMs, processor, usage.ru_maxrss / 1024);
    return 0;
}
