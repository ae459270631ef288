#!/usr/bin/env python3
"""The reads of the program's start-up load done by plain SQLite, as the
baseline the program's start is measured against: profiles, keywords, each
profile's engine list, then every keyword's newest row of each engine variant
as the program reads it: one prepared look-up per variant, the columns the
program keeps, all inside one read transaction. The data file is opened
read-only and only read.

    plain-reads.py [--cache-kib N] DATA_FILE

Prints one line: the rows read, the seconds from the start of the script to
the last row, and the peak memory of the process in MB. --cache-kib gives
the page cache size (SQLite's default, 2,000 KiB, without it).
"""
import argparse
import resource
import sqlite3
import time

STARTED = time.monotonic()
PROBE = ("SELECT lup_rank, lup_url, lup_time, nup_rank, nup_url, nup_time, note, compe FROM engines "
         "WHERE pro_url=? AND keyword_id=? AND engine_name=? AND language=? ORDER BY nup_time DESC LIMIT 1")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cache-kib", type=int, default=0)
    parser.add_argument("data_file")
    arguments = parser.parse_args()
    db = sqlite3.connect("file:%s?mode=ro" % arguments.data_file, uri=True)
    if arguments.cache_kib:
        db.execute("PRAGMA cache_size=-%d" % arguments.cache_kib)
    profiles = [row[1] for row in db.execute("SELECT * FROM projects ORDER BY id")]
    keywords = {}
    for row in db.execute("SELECT * FROM keywords ORDER BY keyword_name, id"):
        keywords.setdefault(row[1], []).append(row[3])
    rows = 0
    # One snapshot for every look-up, as the program reads them.
    db.execute("BEGIN")
    for profile in profiles:
        stored = db.execute("SELECT engines FROM projects WHERE pro_url=?", (profile,)).fetchone()
        keys = [key for key in (stored[0] or "").split(",") if key]
        parts = [key.split("_", 1) for key in keys if "_" in key]
        for keyword in keywords.get(profile, []):
            for engine, language in parts:
                rows += len(db.execute(PROBE, (profile, keyword, engine, language)).fetchall())
    db.execute("COMMIT")
    elapsed = time.monotonic() - STARTED
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024
    print("plain reads: %d rows in %.3f s, peak RSS %.0f MB" % (rows, elapsed, peak))


main()
