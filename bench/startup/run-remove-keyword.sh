#!/bin/bash
# Times Remove Keyword on a large data file: the program's store removing a
# keyword of the largest profile (its rows, then a VACUUM of the file, then
# the close that folds the log in) beside the sqlite3 command-line tool doing
# the same deletes in one transaction and the same VACUUM, with the program's
# settings, on the same file. Each side of each run starts from a fresh copy
# of the file, made before the time is taken, and the two take turns.
#
#   run-remove-keyword.sh BUILD_DIR DATA_FILE [RUNS]
#
# Prints, for each run and side, the wall time, the processor time (user +
# system) and the peak memory as /usr/bin/time -v gives them, and the load
# average; then min / median / max of each. Needs sqlite3, /usr/bin/time and
# the store worker of the start-up tests (built with the tests). The file is
# one a store of this version opened before (the benchmarks' year-of-history
# file is), so that neither side's time holds bringing its schema up to date.
set -uo pipefail
[ $# -ge 2 ] || { sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
build="$1"; source="$2"; runs="${3:-3}"
worker="$build/tests/startup/quorvane_store_worker"
[ -x "$worker" ] || { echo "build the store worker first: cmake --build $build --target quorvane_store_worker"; exit 2; }
source "$(dirname "$0")/throwaway-home.sh"
export QT_LOGGING_RULES="quorvane.store.debug=false"

# The program's connection settings (core/store/StoreSettings.h, SqlDb::tuneConnection).
cacheKiB=8192 autoCheckpointPages=16384 logLimitBytes=$((64 * 1024 * 1024))

freshCopy() {
    rm -f "$data" "$data-wal" "$data-shm"
    cp --sparse=always "$source" "$data"
    sync "$data"
}

site=$(sqlite3 "$source" "SELECT pro_url FROM projects ORDER BY keyword_count DESC LIMIT 1")
keyword=$(sqlite3 "$source" "SELECT keyword_name FROM keywords WHERE pro_id='${site//\'/\'\'}' LIMIT 1")
rows=$(sqlite3 "$source" "SELECT count(*) FROM engines WHERE pro_url='${site//\'/\'\'}' AND keyword_id='${keyword//\'/\'\'}'")
echo "removing \"$keyword\" of $site ($rows result rows) from a copy of $2 ($(du -h "$source" | cut -f1))"

plainSql() {
    local s="${site//\'/\'\'}" k="${keyword//\'/\'\'}"
    printf '%s\n' "PRAGMA synchronous=NORMAL;" "PRAGMA cache_size=-$cacheKiB;" \
        "PRAGMA wal_autocheckpoint=$autoCheckpointPages;" "PRAGMA journal_size_limit=$logLimitBytes;" \
        "BEGIN;" "DELETE FROM keywords WHERE pro_id='$s' AND keyword_name='$k';" \
        "DELETE FROM engines WHERE pro_url='$s' AND keyword_id='$k';" "COMMIT;" "VACUUM;"
}

# Runs one side under /usr/bin/time; prints "wall processor peakKiB".
timed() {
    local report="$home/time.txt"
    /usr/bin/time -v -o "$report" "$@" > /dev/null 2> "$home/side.err" || { echo "failed: $*" >&2; cat "$home/side.err" >&2; }
    awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); wall = (n == 3 ? t[1] * 3600 + t[2] * 60 + t[3] : t[1] * 60 + t[2]) }
        /User time/ { cpu += $2 } /System time/ { cpu += $2 } /Maximum resident/ { peak = $2 }
        END { printf "%.2f %.2f %d\n", wall, cpu, peak }' "$report"
}

results="$home/results.txt"
: > "$results"
for run in $(seq 1 "$runs"); do
    load=$(cut -d' ' -f1 /proc/loadavg)
    freshCopy
    read -r pw pc pm < <(timed "$worker" remove-keyword "$site" "$keyword")
    left=$(sqlite3 "$data" "SELECT count(*) FROM engines WHERE pro_url='${site//\'/\'\'}' AND keyword_id='${keyword//\'/\'\'}'")
    freshCopy
    plainSql > "$home/plain.sql"
    read -r sw sc sm < <(timed sqlite3 -bail "$data" -init "$home/plain.sql" ".quit")
    echo "run $run: program ${pw} s (processor ${pc} s, peak $((pm / 1024)) MB, $left rows left)," \
        "sqlite3 ${sw} s (processor ${sc} s, peak $((sm / 1024)) MB), load average $load"
    echo "$pw $pc $pm $sw $sc $sm $load" >> "$results"
done
summary() {
    sort -g | awk -v name="$1" -v unit="$2" '{ v[NR] = $1 } END { printf "%s: min %.2f, median %.2f, max %.2f %s (%d runs)\n", name, v[1], v[int((NR + 1) / 2)], v[NR], unit, NR }'
}
awk '{ print $1 }' "$results" | summary "program" "s"
awk '{ print $4 }' "$results" | summary "sqlite3" "s"
awk '{ print $2 }' "$results" | summary "program's processor time" "s"
awk '{ print $5 }' "$results" | summary "sqlite3's processor time" "s"
awk '{ print $3 / 1024 }' "$results" | summary "program's peak memory" "MB"
awk '{ print $6 / 1024 }' "$results" | summary "sqlite3's peak memory" "MB"
awk '{ print $1 / $4 }' "$results" | summary "program's time / sqlite3's time" ""
awk '{ print $3 / $6 }' "$results" | summary "program's peak memory / sqlite3's" ""
awk '{ print $7 }' "$results" | summary "load average (1 min) at each run" ""
echo "load average now: $(cut -d' ' -f1 /proc/loadavg)"
