/*
 * The baseline of the all-profiles CSV report: the same bytes as the
 * program's rank-history CSV of every profile, written by plain C on the
 * SQLite C API, once, and timed by its own clock.
 *
 *   csv_writer <data file> <target.csv> <from> <to> <top rank> <bottom rank>
 *
 * from and to bound nup_time as texts, both included, as the report's period
 * does ("2025-01-01" and the day after the last day); ranks outside top to
 * bottom are left out. The work is the program's: the keywords in the
 * report's order (by name, then row), per keyword its rows of the period in
 * time order through one statement prepared once, every line UTF-16LE after
 * a byte-order mark with "," after each field, a field holding "," "\"" CR or
 * LF quoted, dates shown as "yyyy-MM-dd" (empty when nup_time is no valid
 * "yyyy-MM-dd hh:mm:ss"), the file written under a temporary name, synced and
 * renamed. The connection is the program's: its page cache (8 MB), and no
 * locking of its own around each call (the database layer opens its
 * connections so, as one thread uses each).
 *
 * Prints one line: wall and processor milliseconds, peak memory, lines and
 * bytes written.
 */
#include "plain_run.h"

#include <sqlite3.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { OUT_UNITS = 1 << 19 };

static uint16_t out_buffer[OUT_UNITS];
static size_t out_used;
static long long out_lines;
static struct plain_run run;

static void flush_out(void)
{
    plain_run_write(&run, out_buffer, out_used * 2);
    out_used = 0;
}

/* Room for a line of at most units: the writers below then write without a
 * check per unit. */
static void make_room(size_t units)
{
    if (out_used + units > OUT_UNITS)
        flush_out();
    if (units > OUT_UNITS) {
        fprintf(stderr, "csv_writer: a line of more than %d characters\n", OUT_UNITS);
        exit(1);
    }
}

static void put_unit(uint16_t unit)
{
    out_buffer[out_used++] = unit;
}

static void put_ascii(const char* text, size_t size)
{
    uint16_t* out = out_buffer + out_used;
    for (size_t i = 0; i < size; ++i)
        out[i] = (unsigned char)text[i];
    out_used += size;
}

/* UTF-8 as UTF-16 (x86: little-endian as it lies in memory); at most one
 * unit a byte. */
static void put_utf8(const unsigned char* text, size_t size)
{
    unsigned char high_bits = 0;
    for (size_t i = 0; i < size; ++i)
        high_bits |= text[i];
    if (high_bits < 0x80) {
        put_ascii((const char*)text, size);
        return;
    }
    size_t i = 0;
    while (i < size) {
        const unsigned char c = text[i];
        uint32_t code;
        if (c < 0x80) {
            put_unit(c);
            ++i;
            continue;
        }
        if (c >= 0xf0 && i + 3 < size) {
            code = ((uint32_t)(c & 0x07) << 18) | ((uint32_t)(text[i + 1] & 0x3f) << 12) |
                   ((uint32_t)(text[i + 2] & 0x3f) << 6) | (uint32_t)(text[i + 3] & 0x3f);
            i += 4;
        } else if (c >= 0xe0 && i + 2 < size) {
            code =
                ((uint32_t)(c & 0x0f) << 12) | ((uint32_t)(text[i + 1] & 0x3f) << 6) | (uint32_t)(text[i + 2] & 0x3f);
            i += 3;
        } else if (c >= 0xc0 && i + 1 < size) {
            code = ((uint32_t)(c & 0x1f) << 6) | (uint32_t)(text[i + 1] & 0x3f);
            i += 2;
        } else {
            code = 0xfffd;
            ++i;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            put_unit((uint16_t)(0xd800 + (code >> 10)));
            put_unit((uint16_t)(0xdc00 + (code & 0x3ff)));
        } else {
            put_unit((uint16_t)code);
        }
    }
}

/* A field and its ",": between double quotes, inner ones doubled, when it
 * holds a separator, a quote or a line break. */
static void put_field(const unsigned char* text, size_t size)
{
    int quote = 0;
    for (size_t i = 0; i < size && !quote; ++i)
        quote = text[i] == ',' || text[i] == '"' || text[i] == '\r' || text[i] == '\n';
    if (!quote) {
        put_utf8(text, size);
    } else {
        put_unit('"');
        size_t start = 0;
        for (size_t i = 0; i < size; ++i) {
            if (text[i] == '"') {
                put_utf8(text + start, i + 1 - start);
                put_unit('"');
                start = i + 1;
            }
        }
        put_utf8(text + start, size - start);
        put_unit('"');
    }
    put_unit(',');
}

static void put_number(int number)
{
    char digits[12];
    int at = sizeof digits;
    unsigned magnitude = number < 0 ? 0u - (unsigned)number : (unsigned)number;
    do {
        digits[--at] = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (number < 0)
        digits[--at] = '-';
    put_ascii(digits + at, sizeof digits - (size_t)at);
}

static void put_column(sqlite3_stmt* statement, int column)
{
    const unsigned char* text = sqlite3_column_text(statement, column);
    put_field(text ? text : (const unsigned char*)"", (size_t)sqlite3_column_bytes(statement, column));
}

static int digits(const unsigned char* text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

static int is_leap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

/* "yyyy-MM-dd" of a valid check time into shown (10 characters); 0 when the
 * time is no valid "yyyy-MM-dd hh:mm:ss". */
static int shown_day(const unsigned char* time, int size, char* shown)
{
    static const int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (size != 19 || time[4] != '-' || time[7] != '-' || time[10] != ' ' || time[13] != ':' || time[16] != ':')
        return 0;
    const int hour = digits(time, 11, 2), minute = digits(time, 14, 2), second = digits(time, 17, 2);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return 0;
    const int year = digits(time, 0, 4), month = digits(time, 5, 2), day = digits(time, 8, 2);
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return 0;
    if (day > month_days[month - 1] + (month == 2 && is_leap(year)))
        return 0;
    memcpy(shown, time, 10);
    return 1;
}

int main(int argc, char** argv)
{
    if (argc != 7) {
        fprintf(stderr, "usage: %s <data file> <target.csv> <from> <to> <top rank> <bottom rank>\n", argv[0]);
        return 2;
    }
    const char* from = argv[3];
    const char* to = argv[4];
    const int top_rank = atoi(argv[5]);
    const int bottom_rank = atoi(argv[6]);

    if (!plain_run_start(&run, argv[2]))
        return 1;
    sqlite3* db = NULL;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, NULL) != SQLITE_OK)
        return plain_run_fail(db, "open");
    sqlite3_exec(db, "PRAGMA cache_size=-8192", NULL, NULL, NULL);
    sqlite3_stmt* keywords = NULL;
    sqlite3_stmt* rows = NULL;
    if (sqlite3_prepare_v2(db, "SELECT pro_id, keyword_name FROM keywords ORDER BY keyword_name, id", -1, &keywords,
                           NULL) != SQLITE_OK)
        return plain_run_fail(db, "keywords");
    if (sqlite3_prepare_v3(db,
                           "SELECT engine_name, language, nup_rank, nup_url, nup_time FROM engines "
                           "WHERE pro_url=? AND keyword_id=? AND nup_time>=? AND nup_time<=? "
                           "ORDER BY nup_time ASC, id ASC",
                           -1, SQLITE_PREPARE_PERSISTENT, &rows, NULL) != SQLITE_OK)
        return plain_run_fail(db, "rows");
    sqlite3_bind_text(rows, 3, from, -1, SQLITE_STATIC);
    sqlite3_bind_text(rows, 4, to, -1, SQLITE_STATIC);

    make_room(64);
    put_unit(0xfeff);
    static const char head[] = "Update Date,Profile,Keyword,Search Engine,Area,Rank,URL,\n";
    put_ascii(head, sizeof head - 1);
    ++out_lines;

    /* The keyword's profile and name as fields, made once per keyword. */
    uint16_t* keyword_fields = NULL;
    size_t keyword_units = 0;
    char day[10];
    int step;
    while ((step = sqlite3_step(keywords)) == SQLITE_ROW) {
        sqlite3_bind_value(rows, 1, sqlite3_column_value(keywords, 0));
        sqlite3_bind_value(rows, 2, sqlite3_column_value(keywords, 1));
        /* Made at the start of an emptied output buffer, then moved aside. */
        flush_out();
        sqlite3_column_text(keywords, 0);
        sqlite3_column_text(keywords, 1);
        make_room(6 + 2 * (size_t)(sqlite3_column_bytes(keywords, 0) + sqlite3_column_bytes(keywords, 1)));
        put_column(keywords, 0);
        put_column(keywords, 1);
        keyword_units = out_used;
        keyword_fields = realloc(keyword_fields, keyword_units * 2);
        memcpy(keyword_fields, out_buffer, keyword_units * 2);
        out_used = 0;

        while ((step = sqlite3_step(rows)) == SQLITE_ROW) {
            const int rank = sqlite3_column_int(rows, 2);
            if (rank < top_rank || rank > bottom_rank)
                continue;
            const unsigned char* time = sqlite3_column_text(rows, 4);
            const int time_bytes = sqlite3_column_bytes(rows, 4);
            /* Each text field at most doubles with its quotes. */
            static const int text_columns[] = {0, 1, 3};
            size_t most = 11 + keyword_units + 16;
            for (int i = 0; i < 3; ++i) {
                sqlite3_column_text(rows, text_columns[i]);
                most += 3 + 2 * (size_t)sqlite3_column_bytes(rows, text_columns[i]);
            }
            make_room(most);
            if (time && shown_day(time, time_bytes, day))
                put_ascii(day, 10);
            put_unit(',');
            memcpy(out_buffer + out_used, keyword_fields, keyword_units * 2);
            out_used += keyword_units;
            put_column(rows, 0);
            put_column(rows, 1);
            put_number(rank);
            put_unit(',');
            put_column(rows, 3);
            put_unit('\n');
            ++out_lines;
        }
        if (step != SQLITE_DONE)
            return plain_run_fail(db, "rows");
        sqlite3_reset(rows);
    }
    if (step != SQLITE_DONE)
        return plain_run_fail(db, "keywords");
    flush_out();
    free(keyword_fields);
    sqlite3_finalize(rows);
    sqlite3_finalize(keywords);
    sqlite3_close(db);
    if (!plain_run_finish(&run))
        return 1;
    char counts[64];
    snprintf(counts, sizeof counts, ", %lld lines", out_lines);
    plain_run_print(&run, counts);
    return 0;
}
