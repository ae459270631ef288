#!/bin/bash
# Times the start's check of the log an unexpected end left beside a large
# data file, and the fold that follows, as the program's verbose log tells
# them ("the log left beside the data file checked in N ms", "a leftover log
# was folded into the data file in N ms", "profiles loaded in N ms").
#
#   run-leftover-check.sh BUILD_DIR DATA_FILE RUNS crash|write|checkpoint
#
# The data file is copied once into a throw-away home, and a first start
# brings it up to date and ends cleanly. Then, RUNS times:
#   crash       the program is started, killed (SIGKILL) once its profiles
#               are loaded, and started again;
#   write       the program's store commits a note of 40 MB, a log about as
#               large as its checkpoints let one grow in a run, and is
#               killed (SIGKILL) with the log not yet copied into the file;
#               then the program starts;
#   checkpoint  the program's store removes a keyword of the largest profile,
#               which ends with a VACUUM, and is killed halfway through the
#               checkpoint that copies the VACUUM's log into the file (the
#               test tools' kill shim); then the program starts.
# Each start after the kill is ended with SIGTERM. Needs sqlite3, and a
# build with the test tools (QUORVANE_WITH_TEST_TOOLS=1) for checkpoint.
set -uo pipefail
[ $# -eq 4 ] || { sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
build="$1"; source="$2"; runs="$3"; mode="$4"
program="$build/app/quorvane"
worker="$build/tests/startup/quorvane_store_worker"
shim="$(find "$build/tests/startup" -name 'libquorvane_kill_shim*.so' 2>/dev/null | head -1)"
source "$(dirname "$0")/throwaway-home.sh"
export QUORVANE_VERBOSE=1 QT_LOGGING_RULES="quorvane.store.debug=false"

# Starts the program, its log into $1; waits until its profiles are loaded.
startUntilLoaded() {
    "$program" -forcenewinstance 2> "$1" &
    pid=$!
    until grep -q "profiles loaded in" "$1"; do
        kill -0 "$pid" 2> /dev/null || return 1
        sleep 0.25
    done
}

cp "$source" "$data"
startUntilLoaded "$home/first.log" || { echo "the first start failed"; tail "$home/first.log"; exit 1; }
kill -TERM "$pid"; wait "$pid"
for run in $(seq 1 "$runs"); do
    if [ "$mode" = crash ]; then
        startUntilLoaded "$home/killed.log" || { echo "start failed"; exit 1; }
        kill -KILL "$pid"; wait "$pid" 2> /dev/null
    elif [ "$mode" = write ]; then
        site=$(sqlite3 "$data" "SELECT pro_url FROM projects LIMIT 1")
        coproc writer { "$worker" add-note "$site" "2030-01-$(printf %02d "$run")" $((40 * 1024 * 1024)) 2> /dev/null; }
        read -r stored <&"${writer[0]}"
        [ "$stored" = stored ] || { echo "the store worker did not store its note"; exit 1; }
        kill -KILL "$writer_PID"; wait "$writer_PID" 2> /dev/null
    else
        pages=$(( $(stat -c %s "$data") / $(sqlite3 "$data" "PRAGMA page_size") ))
        site=$(sqlite3 "$data" "SELECT pro_url FROM projects ORDER BY keyword_count DESC LIMIT 1")
        keyword=$(sqlite3 "$data" "SELECT keyword_name FROM keywords WHERE pro_id='$site' LIMIT 1")
        LD_PRELOAD="$shim" QUORVANE_TEST_KILL_FILE="$(readlink -f "$data")" \
            QUORVANE_TEST_KILL_AFTER_WRITES=$((pages / 2)) "$worker" remove-keyword "$site" "$keyword" \
            > /dev/null 2>&1
    fi
    logBytes=$(stat -c %s "$data-wal" 2> /dev/null || echo 0)
    startUntilLoaded "$home/after.log" || { echo "the start after the kill failed"; tail "$home/after.log"; exit 1; }
    kill -TERM "$pid"; wait "$pid"
    echo "run $run: log of $logBytes bytes;" \
        "$(grep -o 'checked in [0-9]* ms' "$home/after.log" | head -1);" \
        "$(grep -o 'folded into the data file in [0-9]* ms' "$home/after.log" | head -1);" \
        "$(grep -o 'profiles loaded in [0-9]* ms' "$home/after.log")"
    grep -h "does not fit\|refused" "$home/after.log"
done
