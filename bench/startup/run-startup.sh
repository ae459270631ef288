#!/bin/bash
# Times the whole program's start on a given data file, beside the same reads
# done by plain SQLite in a compiled program of its own. The built program
# runs offscreen in a throw-away home made for the run: the warm-up start
# makes its settings and caches, and every timed start finds them, as a
# returning user's start does. The times are read from the lines it writes
# to its standard error when its log is asked for (QUORVANE_VERBOSE=1):
#   quorvane: splash shown in N ms        (only when long work precedes the window)
#   quorvane: main window shown in N ms
#   quorvane: profiles loaded in N ms     (every result is loaded and shown)
# N counts from the start of main(); the script also times each line from the
# launch itself (each line is stamped as it arrives), and reads the program's
# processor time and resident memory when the profiles are loaded. Each run
# then ends the program with SIGTERM, as a logout would.
#
#   run-startup.sh [-n RUNS] [-k WARMUP] [-p PROGRAM] [-w WORK_FOLDER] [--without-indexes] [--program-only] DATA_FILE
#
# Each run of the program is paired with a run of bench_startup_plain_reads:
# the rows the program's start reads (profiles, keywords, the newest row of
# each keyword and variant, the columns the window shows), read and kept by
# plain SQLite with the settings of the program's reading connection, timed by its own clock from the
# start of its main() to the last row. The pair's order alternates from run
# to run, so that neither always meets the other's traces in the caches. The
# summary gives min / median / max of every figure, the processor times, the
# load average at each run, and the program's time from its launch over the
# plain reads' time, run by run. --program-only leaves the plain reads out.
#
# RUNS timed runs (7) follow WARMUP untimed ones (1). Without
# --without-indexes the data file is opened where it is (through a link; a
# start changes nothing in an up-to-date file, and the warm-up run brings an
# older one up to date and the file into the page cache). With it, the two
# result indexes a current version adds are dropped from a copy made once in
# WORK_FOLDER, and every run starts on a fresh copy of that: the first start
# of this version on an older file. Needs sqlite3 for that.
set -euo pipefail

runs=7
warmup=1
program="@QUORVANE_PROGRAM@"
plainReads="@QUORVANE_PLAIN_READS@"
work="${TMPDIR:-/tmp}"
withoutIndexes=0
besidePlainReads=1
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
    --program-only) besidePlainReads=0; shift ;;
    -h | --help) usage ;;
    -*) usage ;;
    *) break ;;
    esac
done
[ $# -eq 1 ] || usage
data="$(realpath "$1")"
[ -f "$data" ] || { echo "no data file: $data" >&2; exit 2; }
[ -x "$program" ] || { echo "no program: $program (give it with -p)" >&2; exit 2; }
[ "$besidePlainReads" = 0 ] || [ -x "$plainReads" ] || { echo "no plain reader: $plainReads (build bench_startup_plain_reads)" >&2; exit 2; }
case "$runs$warmup" in '' | *[!0-9]*) echo "runs and warm-up runs must be numbers" >&2; exit 2 ;; esac

ticksPerSecond=$(getconf CLK_TCK)
loadAverage() { cut -d ' ' -f 1 /proc/loadavg; }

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

home="$scratch/home"
mkdir -p "$home/.local/share/Quorvane" "$home/.config/Quorvane" "$home/runtime"
chmod 700 "$home/runtime" "$home/.local/share/Quorvane" "$home/.config/Quorvane"
[ "$withoutIndexes" = 1 ] || ln -s "$base" "$home/.local/share/Quorvane/data.db"

# Copies the program's standard error to the log, each line stamped with the
# wall clock as it arrives. At the line that tells the load is done, it notes
# the program's processor time and resident memory and ends the program (its
# process id is in the file pidFile by then). Nothing here starts a process:
# the measured start shares the machine with nothing of the script's.
stampLines() {
    local pidFile="$1" line pid stat key value rest
    while IFS= read -r line; do
        printf '%s %s\n' "${EPOCHREALTIME/[.,]/}" "$line"
        if [[ "$line" == "quorvane: profiles loaded in "* ]] && read -r pid < "$pidFile"; then
            read -r -a stat < "/proc/$pid/stat"
            while read -r key value rest; do
                [ "$key" = "VmRSS:" ] && break
            done < "/proc/$pid/status"
            printf 'usage %s %s\n' "$((stat[13] + stat[14]))" "$((value / 1024))"
            kill -TERM "$pid"
        fi
    done
}

# One program run; sets the globals the results line takes.
runProgram() {
    local run="$1" log started pid line sleeper
    if [ "$withoutIndexes" = 1 ]; then
        rm -f "$home/.local/share/Quorvane/data.db"
        cp --reflink=auto --sparse=always "$base" "$home/.local/share/Quorvane/data.db"
    fi
    log="$scratch/stderr-$run.log"
    : > "$log"
    started=${EPOCHREALTIME/[.,]/}
    HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
        XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen \
        QUORVANE_VERBOSE=1 QT_LOGGING_RULES="quorvane.*.debug=false" \
        "$program" 2> >(stampLines "$home/pid" > "$log") > /dev/null &
    pid=$!
    echo "$pid" > "$home/pid"
    # Whichever ends first: the program, or the time it is given.
    sleep "$timeoutSeconds" > /dev/null 2>&1 &
    sleeper=$!
    wait -n "$pid" "$sleeper" || true
    if kill -0 "$pid" 2> /dev/null && ! kill -0 "$sleeper" 2> /dev/null; then
        kill -KILL "$pid"
        echo "run $run: timed out" >&2
    fi
    kill "$sleeper" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    wait "$sleeper" 2> /dev/null || true
    # The stamper writes its last lines once the program's end closed the pipe.
    for _ in $(seq 100); do grep -q "^usage " "$log" && break; sleep 0.05; done
    if ! grep -q "^usage " "$log"; then echo "run $run: the program ended before the load was done; its log:" >&2; cat "$log" >&2; exit 1; fi

    own() { sed -n "s/^[0-9]* quorvane: $1 in \([0-9]*\) ms$/\1/p" "$log" | head -n 1; }
    fromLaunch() {
        line="$(grep -m 1 "^[0-9]* quorvane: $1 in " "$log" || true)"
        [ -n "$line" ] && echo $(((${line%% *} - started) / 1000)) || echo -
    }
    ownSplash=$(own "splash shown"); ownWindow=$(own "main window shown"); ownLoaded=$(own "profiles loaded")
    splash=$(fromLaunch "splash shown"); window=$(fromLaunch "main window shown"); loaded=$(fromLaunch "profiles loaded")
    read -r _ ticks rss <<< "$(grep -m 1 "^usage " "$log")"
    programCpu=$((ticks * 1000 / ticksPerSecond))
    rm -f "$log"
}

# One run of the plain reads; sets their globals.
runPlainReads() {
    local started line
    started=${EPOCHREALTIME/[.,]/}
    line="$("$plainReads" "$base")"
    plainLaunch=$(((${EPOCHREALTIME/[.,]/} - started) / 1000))
    plainMs=$(sed -E 's/.* in ([0-9]+) ms.*/\1/' <<< "$line")
    plainCpu=$(sed -E 's/.*processor ([0-9]+) ms.*/\1/' <<< "$line")
    plainRss=$(sed -E 's/.*peak RSS ([0-9]+) MB.*/\1/' <<< "$line")
    plainRows=$(sed -E 's/plain reads: (.*) in .*/\1/' <<< "$line")
}

results="$scratch/results"
: > "$results"
for run in $(seq $((1 - warmup)) "$runs"); do
    load=$(loadAverage)
    plainMs=- plainCpu=- plainRss=- plainLaunch=- ratio=-
    if [ "$besidePlainReads" = 1 ] && [ $((run % 2)) = 0 ]; then
        runPlainReads
        runProgram "$run"
    else
        runProgram "$run"
        [ "$besidePlainReads" = 1 ] && runPlainReads
    fi
    [ "$plainMs" != - ] && ratio=$((loaded * 100 / plainMs))
    [ "$run" -ge 1 ] && echo "${ownSplash:--} ${ownWindow:--} ${ownLoaded:--} $splash $window $loaded $programCpu $rss" \
        "$plainMs $plainCpu $plainRss $ratio $load $plainLaunch" >> "$results"
    echo "$([ "$run" -ge 1 ] && echo "run $run" || echo "warm-up"): profiles loaded ${loaded} ms from the launch" \
        "(program's clock: window ${ownWindow:--}, loaded ${ownLoaded:--} ms), processor ${programCpu} ms, ${rss} MB;" \
        "plain reads ${plainMs} ms (${plainLaunch} ms from its launch), processor ${plainCpu} ms, ${plainRss} MB;" \
        "ratio ${ratio} %; load average ${load}" >&2
done

summary() {
    # column number, label, unit
    awk -v column="$1" -v label="$2" -v unit="${3:-ms}" '
        $column != "-" { values[n++] = $column }
        END {
            if (n == 0) { printf "%-46s -\n", label; exit }
            for (i = 0; i < n; i++) for (j = i + 1; j < n; j++) if (values[j] + 0 < values[i] + 0) { t = values[i]; values[i] = values[j]; values[j] = t }
            median = (n % 2) ? values[(n - 1) / 2] : (values[n / 2 - 1] + values[n / 2]) / 2
            printf "%-46s min %7.2f  median %7.2f  max %7.2f %s  (%d runs)\n", label, values[0], median, values[n - 1], unit, n
        }' "$results"
}
echo "data file: $data$([ "$withoutIndexes" = 1 ] && echo ' (result indexes dropped)')"
[ "$besidePlainReads" = 1 ] && echo "plain reads: ${plainRows:-}"
summary 2 "main window shown (program's clock)"
summary 3 "profiles loaded (program's clock)"
summary 4 "splash shown (from the launch)"
summary 5 "main window shown (from the launch)"
summary 6 "profiles loaded (from the launch)"
summary 7 "program's processor time, profiles loaded"
summary 8 "program's resident memory, profiles loaded" MB
summary 9 "plain reads (their own clock)"
summary 14 "plain reads (from their launch)"
summary 10 "plain reads' processor time"
summary 11 "plain reads' peak memory" MB
summary 12 "profiles loaded (launch) / plain reads" %
summary 13 "load average (1 min) at each run" "(load)"
echo "load average now: $(cut -d ' ' -f 1-3 /proc/loadavg)"
