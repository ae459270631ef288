#!/bin/bash
# Times the whole program's start on a given data file: the built program
# runs offscreen in a throw-away home, as a new user would start it, and the
# times are read from the lines it writes to its standard error when its log
# is asked for (QUORVANE_VERBOSE=1):
#   quorvane: splash shown in N ms        (only when long work precedes the window)
#   quorvane: main window shown in N ms
#   quorvane: profiles loaded in N ms     (the loaded profile list is usable)
# N counts from the start of main(); the script also measures from the
# launch itself, and reads the program's resident memory when the profiles
# are loaded. Each run ends the program with SIGTERM, as a logout would.
#
#   run-startup.sh [-n RUNS] [-k WARMUP] [-p PROGRAM] [-w WORK_FOLDER] [--without-indexes] [--beside-plain-reads] DATA_FILE
#
# With --beside-plain-reads every run is followed by plain-reads.py, the same
# reads done by plain SQLite with its default page cache, and the summary
# gives its time and memory and the program's time over it, run by run.
#
# RUNS timed runs (3) follow WARMUP untimed ones (1). Without
# --without-indexes the data file is opened where it is (through a link; a
# start changes nothing in an up-to-date file, and the warm-up run brings an
# older one up to date and the file into the page cache). With it, the two
# result indexes a current version adds are dropped from a copy made once in
# WORK_FOLDER, and every run starts on a fresh copy of that: the first start
# of this version on an older file. Needs sqlite3 for that.
set -euo pipefail

runs=3
warmup=1
program="@QUORVANE_PROGRAM@"
work="${TMPDIR:-/tmp}"
withoutIndexes=0
besidePlainReads=0
plainReads="@QUORVANE_SOURCE_DIR@/bench/startup/plain-reads.py"
timeoutSeconds=900

usage() {
    awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"
    exit 2
}

while [ $# -gt 0 ]; do
    case "$1" in
    -n) runs="$2"; shift 2 ;;
    -k) warmup="$2"; shift 2 ;;
    -p) program="$2"; shift 2 ;;
    -w) work="$2"; shift 2 ;;
    --without-indexes) withoutIndexes=1; shift ;;
    --beside-plain-reads) besidePlainReads=1; shift ;;
    -h | --help) usage ;;
    -*) usage ;;
    *) break ;;
    esac
done
[ $# -eq 1 ] || usage
data="$(realpath "$1")"
[ -f "$data" ] || { echo "no data file: $data" >&2; exit 2; }
[ -x "$program" ] || { echo "no program: $program (give it with -p)" >&2; exit 2; }
case "$runs$warmup" in '' | *[!0-9]*) echo "runs and warm-up runs must be numbers" >&2; exit 2 ;; esac

nowMs() { echo $(( $(date +%s%N) / 1000000 )); }

scratch="$(mktemp -d "$work/quorvane-startup.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

base="$data"
if [ "$withoutIndexes" = 1 ]; then
    command -v sqlite3 > /dev/null || { echo "sqlite3 is needed for --without-indexes" >&2; exit 2; }
    base="$scratch/older.db"
    echo "making a copy without the result indexes in $scratch ..." >&2
    cp --reflink=auto --sparse=always "$data" "$base"
    sqlite3 "$base" "DROP INDEX IF EXISTS engines_newest_index; DROP INDEX IF EXISTS engines_profile_variant_index;
                     PRAGMA wal_checkpoint(TRUNCATE);" > /dev/null
fi

# One line per run: the program's own figures and the launch-to-line times.
results="$scratch/results"
: > "$results"
for run in $(seq $((1 - warmup)) "$runs"); do
    home="$scratch/home-$run"
    mkdir -p "$home/.local/share/Quorvane" "$home/.config/Quorvane" "$home/runtime"
    chmod 700 "$home/runtime" "$home/.local/share/Quorvane" "$home/.config/Quorvane"
    if [ "$withoutIndexes" = 1 ]; then
        cp --reflink=auto --sparse=always "$base" "$home/.local/share/Quorvane/data.db"
    else
        ln -s "$base" "$home/.local/share/Quorvane/data.db"
    fi
    log="$home/stderr.log"

    started=$(nowMs)
    HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
        XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen \
        QUORVANE_VERBOSE=1 QT_LOGGING_RULES="quorvane.*.debug=false" "$program" 2> "$log" > /dev/null &
    pid=$!

    splash=- window=- loaded=-
    while :; do
        now=$(nowMs)
        if [ "$splash" = - ] && grep -q "^quorvane: splash shown in " "$log"; then splash=$((now - started)); fi
        if [ "$window" = - ] && grep -q "^quorvane: main window shown in " "$log"; then window=$((now - started)); fi
        if grep -q "^quorvane: profiles loaded in " "$log"; then
            loaded=$((now - started))
            rss=$(awk '/^VmRSS:/ { print int($2 / 1024) }' "/proc/$pid/status")
            break
        fi
        if ! kill -0 "$pid" 2> /dev/null; then echo "run $run: the program ended early; its log:" >&2; cat "$log" >&2; exit 1; fi
        if [ $((now - started)) -gt $((timeoutSeconds * 1000)) ]; then kill -KILL "$pid"; echo "run $run: timed out" >&2; exit 1; fi
        sleep 0.01
    done
    kill -TERM "$pid"
    wait "$pid" || true

    own() { sed -n "s/^quorvane: $1 in \([0-9]*\) ms$/\1/p" "$log" | head -n 1; }
    ownSplash=$(own "splash shown"); ownWindow=$(own "main window shown"); ownLoaded=$(own "profiles loaded")
    plainMs=- plainRss=- ratio=-
    if [ "$besidePlainReads" = 1 ]; then
        started=$(nowMs)
        plainLine="$(python3 "$plainReads" "$base")"
        plainMs=$(($(nowMs) - started))
        plainRss=$(sed -E 's/.*peak RSS ([0-9]+) MB.*/\1/' <<< "$plainLine")
        ratio=$((loaded * 100 / plainMs))
    fi
    [ "$run" -ge 1 ] && echo "${ownSplash:--} ${ownWindow:--} ${ownLoaded:--} $splash $window $loaded $rss $plainMs $plainRss $ratio" >> "$results"
    echo "$([ "$run" -ge 1 ] && echo "run $run" || echo "warm-up"): splash ${ownSplash:--} ms, window ${ownWindow:--} ms, profiles loaded ${ownLoaded:--} ms" \
        "(from the launch: ${splash} / ${window} / ${loaded} ms), ${rss} MB resident; plain reads ${plainMs} ms, ${plainRss} MB" >&2
    rm -rf "$home"
done

summary() {
    # column number, label
    awk -v column="$1" -v label="$2" -v unit="${3:-ms}" '
        $column != "-" { values[n++] = $column }
        END {
            if (n == 0) { printf "%-44s -\n", label; exit }
            for (i = 0; i < n; i++) for (j = i + 1; j < n; j++) if (values[j] < values[i]) { t = values[i]; values[i] = values[j]; values[j] = t }
            median = (n % 2) ? values[(n - 1) / 2] : (values[n / 2 - 1] + values[n / 2]) / 2
            printf "%-44s min %6d  median %6d  max %6d %s  (%d runs)\n", label, values[0], median, values[n - 1], unit, n
        }' "$results"
}
echo "data file: $data$([ "$withoutIndexes" = 1 ] && echo ' (result indexes dropped)')"
summary 1 "splash shown (program's clock)"
summary 2 "main window shown (program's clock)"
summary 3 "profiles loaded (program's clock)"
summary 4 "splash shown (from the launch)"
summary 5 "main window shown (from the launch)"
summary 6 "profiles loaded (from the launch)"
summary 7 "resident memory, profiles loaded" MB
summary 8 "plain reads (from the launch)"
summary 9 "plain reads, peak memory" MB
summary 10 "profiles loaded / plain reads" %
