/*
 * The baseline of the profile data export: the same bytes as the program's
 * export of every profile, written by plain C on the SQLite C API in one
 * thread that streams each profile's rows once, straight into the target.
 *
 *   pd_writer <data file> <target.pd>
 *
 * The profiles come in their row order. Of each profile, table by table
 * (projects, keywords, engines), its row ids are read from the index on its
 * address and sorted, and its rows are read stretch by stretch of
 * consecutive ids, in the file's own order, each written as its statement
 * line as it comes into one buffer, which goes to the file when full;
 * nothing is written twice. The file is written under a temporary name,
 * synced and renamed, as the program writes it. The connection is as the
 * program's reading connections are: SQLite's default page cache, and no
 * locking of its own around each call (the database layer opens its
 * connections so, as one thread uses each).
 *
 * Prints one line: wall and processor milliseconds, peak memory, rows and
 * bytes written.
 */
#include "plain_run.h"

#include <sqlite3.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char* const project_columns[] = {"pro_url", "create_time", "keyword_count", "groupname", "color",
                                              "engines", "category",    "extra",         "sort_id",   "compe"};
static const char* const keyword_columns[] = {"pro_id", "create_time", "keyword_name", "groupname", "extra", "sort_id"};
static const char* const engine_columns[] = {"keyword_id", "engine_name", "language", "lup_rank", "lup_url", "lup_time",
                                             "nup_rank",   "nup_url",     "nup_time", "pro_url",  "note",    "compe"};

struct table
{
    const char* name;
    const char* const* columns;
    int column_count;
    const char* profile_column;
};

static const struct table tables[] = {
    {"projects", project_columns, 10, "pro_url"},
    {"keywords", keyword_columns, 6, "pro_id"},
    {"engines", engine_columns, 12, "pro_url"},
};
enum { TABLE_COUNT = 3, OUT_BYTES = 1 << 20 };

static char out_buffer[OUT_BYTES];
static size_t out_used;
static struct plain_run run;

static void flush_out(void)
{
    plain_run_write(&run, out_buffer, out_used);
    out_used = 0;
}

static void put(const char* bytes, size_t size)
{
    while (size > 0) {
        if (out_used == OUT_BYTES)
            flush_out();
        size_t room = OUT_BYTES - out_used;
        const size_t part = size < room ? size : room;
        memcpy(out_buffer + out_used, bytes, part);
        out_used += part;
        bytes += part;
        size -= part;
    }
}

static void put_text(const char* text)
{
    put(text, strlen(text));
}

/* A row's values, read before its line is written. */
struct value
{
    int type;
    const unsigned char* bytes;
    size_t size;
};

/* NULL, bytes as X'hex', anything else as text between "'" with "'" doubled,
 * written at out; returns the end. */
static char* write_value(char* out, const struct value* value)
{
    static const char hex[] = "0123456789abcdef";
    if (value->type == SQLITE_NULL) {
        memcpy(out, "NULL", 4);
        return out + 4;
    }
    if (value->type == SQLITE_BLOB) {
        *out++ = 'X';
        *out++ = '\'';
        for (size_t i = 0; i < value->size; ++i) {
            *out++ = hex[value->bytes[i] >> 4];
            *out++ = hex[value->bytes[i] & 15];
        }
        *out++ = '\'';
        return out;
    }
    const char* text = (const char*)value->bytes;
    size_t size = value->size;
    *out++ = '\'';
    const char* quote;
    while (size > 0 && (quote = memchr(text, '\'', size)) != NULL) {
        const size_t through = (size_t)(quote - text) + 1;
        memcpy(out, text, through);
        out += through;
        *out++ = '\'';
        text += through;
        size -= through;
    }
    memcpy(out, text, size);
    out += size;
    *out++ = '\'';
    return out;
}

/* The statement line of the row: the values read, room made for the longest
 * line they can give, the line written into the buffer. */
static void put_line(sqlite3_stmt* row, const char* start, size_t start_bytes, int column_count)
{
    struct value values[16];
    size_t most = start_bytes + 2 * (size_t)column_count + 4;
    for (int c = 0; c < column_count; ++c) {
        values[c].type = sqlite3_column_type(row, c);
        values[c].bytes = values[c].type == SQLITE_BLOB   ? sqlite3_column_blob(row, c)
                          : values[c].type == SQLITE_NULL ? NULL
                                                          : sqlite3_column_text(row, c);
        values[c].size = values[c].bytes ? (size_t)sqlite3_column_bytes(row, c) : 0;
        most += 3 + 2 * values[c].size;
    }
    if (most > OUT_BYTES - out_used)
        flush_out();
    char* line = most <= OUT_BYTES ? out_buffer + out_used : malloc(most);
    char* out = line;
    memcpy(out, start, start_bytes);
    out += start_bytes;
    for (int c = 0; c < column_count; ++c) {
        if (c) {
            *out++ = ',';
            *out++ = ' ';
        }
        out = write_value(out, &values[c]);
    }
    memcpy(out, ");\r\n", 4);
    out += 4;
    if (line == out_buffer + out_used) {
        out_used += (size_t)(out - line);
    } else {
        put(line, (size_t)(out - line));
        free(line);
    }
}

static int compare_ids(const void* a, const void* b)
{
    const sqlite3_int64 x = *(const sqlite3_int64*)a, y = *(const sqlite3_int64*)b;
    return (x > y) - (x < y);
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s <data file> <target.pd>\n", argv[0]);
        return 2;
    }
    if (!plain_run_start(&run, argv[2]))
        return 1;
    sqlite3* db = NULL;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, NULL) != SQLITE_OK)
        return plain_run_fail(db, "open");
    sqlite3_stmt* profiles = NULL;
    if (sqlite3_prepare_v2(db, "SELECT pro_url FROM projects ORDER BY id", -1, &profiles, NULL) != SQLITE_OK)
        return plain_run_fail(db, "profiles");
    sqlite3_stmt* ids[TABLE_COUNT];
    sqlite3_stmt* stretches[TABLE_COUNT];
    char starts[TABLE_COUNT][512];
    for (int t = 0; t < TABLE_COUNT; ++t) {
        char sql[1024];
        snprintf(sql, sizeof sql, "SELECT id FROM %s WHERE %s=?", tables[t].name, tables[t].profile_column);
        if (sqlite3_prepare_v2(db, sql, -1, &ids[t], NULL) != SQLITE_OK)
            return plain_run_fail(db, sql);
        int used = snprintf(sql, sizeof sql, "SELECT ");
        int start_used = snprintf(starts[t], sizeof starts[t], "insert or ignore into %s (", tables[t].name);
        for (int c = 0; c < tables[t].column_count; ++c) {
            used += snprintf(sql + used, sizeof sql - (size_t)used, "%s%s", c ? ", " : "", tables[t].columns[c]);
            start_used += snprintf(starts[t] + start_used, sizeof starts[t] - (size_t)start_used, "%s\"%s\"",
                                   c ? ", " : "", tables[t].columns[c]);
        }
        snprintf(sql + used, sizeof sql - (size_t)used, " FROM %s WHERE id>=? AND id<=? ORDER BY id", tables[t].name);
        snprintf(starts[t] + start_used, sizeof starts[t] - (size_t)start_used, ") values (");
        if (sqlite3_prepare_v2(db, sql, -1, &stretches[t], NULL) != SQLITE_OK)
            return plain_run_fail(db, sql);
    }

    put_text("BEGIN TRANSACTION;\r\n");
    sqlite3_int64* id_list = NULL;
    size_t id_capacity = 0;
    long long rows = 0;
    /* The profiles first, as the program is handed them. */
    char** profile_list = NULL;
    int profile_count = 0;
    int step;
    while ((step = sqlite3_step(profiles)) == SQLITE_ROW) {
        profile_list = realloc(profile_list, (size_t)(profile_count + 1) * sizeof *profile_list);
        profile_list[profile_count++] = strdup((const char*)sqlite3_column_text(profiles, 0));
    }
    if (step != SQLITE_DONE)
        return plain_run_fail(db, "profiles");
    sqlite3_finalize(profiles);
    for (int p = 0; p < profile_count; ++p) {
        const char* profile = profile_list[p];
        const int profile_bytes = (int)strlen(profile);
        /* One read transaction per profile: its rows as they stood at one moment. */
        sqlite3_exec(db, "BEGIN", NULL, NULL, NULL);
        for (int t = 0; t < TABLE_COUNT; ++t) {
            size_t id_count = 0;
            sqlite3_bind_text(ids[t], 1, profile, profile_bytes, SQLITE_TRANSIENT);
            while ((step = sqlite3_step(ids[t])) == SQLITE_ROW) {
                if (id_count == id_capacity) {
                    id_capacity = id_capacity ? id_capacity * 2 : 4096;
                    id_list = realloc(id_list, id_capacity * sizeof *id_list);
                }
                id_list[id_count++] = sqlite3_column_int64(ids[t], 0);
            }
            if (step != SQLITE_DONE)
                return plain_run_fail(db, "ids");
            sqlite3_reset(ids[t]);
            qsort(id_list, id_count, sizeof *id_list, compare_ids);
            const size_t start_bytes = strlen(starts[t]);
            for (size_t i = 0; i < id_count;) {
                size_t last = i;
                while (last + 1 < id_count && id_list[last + 1] == id_list[last] + 1)
                    ++last;
                sqlite3_bind_int64(stretches[t], 1, id_list[i]);
                sqlite3_bind_int64(stretches[t], 2, id_list[last]);
                while ((step = sqlite3_step(stretches[t])) == SQLITE_ROW) {
                    put_line(stretches[t], starts[t], start_bytes, tables[t].column_count);
                    ++rows;
                }
                if (step != SQLITE_DONE)
                    return plain_run_fail(db, "rows");
                sqlite3_reset(stretches[t]);
                i = last + 1;
            }
        }
        sqlite3_exec(db, "COMMIT", NULL, NULL, NULL);
        free(profile_list[p]);
    }
    free(profile_list);
    put_text("COMMIT;\r\n");
    flush_out();
    free(id_list);
    for (int t = 0; t < TABLE_COUNT; ++t) {
        sqlite3_finalize(ids[t]);
        sqlite3_finalize(stretches[t]);
    }
    sqlite3_close(db);
    if (!plain_run_finish(&run))
        return 1;
    char counts[64];
    snprintf(counts, sizeof counts, ", %lld rows", rows);
    plain_run_print(&run, counts);
    return 0;
}
