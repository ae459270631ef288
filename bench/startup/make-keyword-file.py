#!/usr/bin/env python3
"""Makes a data file of many keywords with a short history, for the start-up
timing's memory figures (memory grows with the keywords loaded, not with
their history): PROFILES profiles sharing KEYWORDS keywords, each on the five
engine variants of the year-of-history file, one result row a day for DAYS
days. The program's own start adds its indexes and columns.

    make-keyword-file.py NEW_DATA_FILE KEYWORDS [PROFILES] [DAYS]
"""
import sqlite3
import sys

VARIANTS = [("Google", "USA_English"), ("Google", "United Kingdom_English"), ("Yahoo", "USA_English"),
            ("Bing", "USA_English"), ("AOL", "USA_English")]


def main():
    path, keywords = sys.argv[1], int(sys.argv[2])
    profiles = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    days = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    db = sqlite3.connect(path)
    db.executescript("""
        PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;
        CREATE TABLE projects(id INTEGER PRIMARY KEY AUTOINCREMENT, pro_url VARCHAR(100) NOT NULL,
            create_time VARCHAR(20), keyword_count INTEGER);
        CREATE TABLE keywords(id INTEGER PRIMARY KEY AUTOINCREMENT, pro_id VARCHAR(100) NOT NULL,
            create_time VARCHAR(20), keyword_name VARCHAR(50) NOT NULL);
        CREATE TABLE engines(id INTEGER PRIMARY KEY AUTOINCREMENT, keyword_id VARCHAR(100) NOT NULL,
            engine_name VARCHAR(10), language VARCHAR(20), lup_rank INTEGER, lup_url VARCHAR(100),
            lup_time VARCHAR(20), nup_rank INTEGER, nup_url VARCHAR(100), nup_time VARCHAR(20) NOT NULL,
            pro_url VARCHAR(100));
        ALTER TABLE projects ADD groupname TEXT;
        ALTER TABLE keywords ADD groupname VARCHAR(50);
        ALTER TABLE projects ADD color TEXT;
        ALTER TABLE projects ADD engines TEXT;
    """)
    keys = ",".join("%s_%s" % variant for variant in VARIANTS)
    per_profile = keywords // profiles
    for p in range(profiles):
        site = "www.site-%03d.com" % p
        db.execute("INSERT INTO projects(pro_url, create_time, keyword_count, engines) VALUES(?,?,?,?)",
                   (site, "2025-01-01(08:00:00)", per_profile, keys))
        db.executemany("INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES(?,?,?)",
                       ((site, "2025-01-01 08:00:00", "blue widget %d model %d" % (p, k)) for k in range(per_profile)))
    for day in range(days):
        time = "2025-01-%02d 08:00:00" % (day + 1)
        for p in range(profiles):
            site = "www.site-%03d.com" % p
            rows = []
            for k in range(per_profile):
                for v, (engine, language) in enumerate(VARIANTS):
                    rank = (p + k + v + day) % 100 + 1
                    url = "http://%s/page-%d.html" % (site, rank)
                    rows.append(("blue widget %d model %d" % (p, k), engine, language, rank, url, time, rank, url,
                                 time, site))
            db.executemany("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, lup_url, lup_time, "
                           "nup_rank, nup_url, nup_time, pro_url) VALUES(?,?,?,?,?,?,?,?,?,?)", rows)
    db.commit()
    db.close()


main()
