# Times a figure of the program beside its baseline, run by run. Sourced by
# the benchmarks' run scripts, which define
#
#   one_run <who>   runs the program (who = first name given to paired_runs)
#                   or the baseline once and prints two lines: the line it
#                   printed ("wall N ms, processor N ms, peak RSS N MB, ...")
#                   and the checksum of the file it wrote
#
# and then call paired_runs <program name> <baseline name> <runs>. Its
# local names begin with pr_ or are plain words the scripts do not use.

# The machine's load average over 1, 5 and 15 minutes.
load_average() { cut -d' ' -f1-3 /proc/loadavg; }

# The number before a word in a line such as "wall 1234 ms, processor 987 ms".
value_before() { # line, what follows the value
    sed -E "s/.*[^0-9.]([0-9.]+) $2.*/\1/" <<<"$1"
}

# min, median and max of the values: name, unit, values.
summary() {
    local name="$1" unit="$2"
    shift 2
    printf '%s\n' "$@" | sort -g | awk -v name="$name" -v unit="$unit" '
        { t[NR] = $1 }
        END { printf "%-40s min %8.2f  median %8.2f  max %8.2f %s (%d runs)\n", name, t[1], t[int((NR + 1) / 2)], t[NR], unit, NR }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
seconds_of() { awk -v ms="$1" 'BEGIN { printf "%.2f", ms / 1000 }'; }

# Alternates the two, the first of a pair alternating as well; prints each
# run with the load average before it, then the summaries. Fails when a run
# fails or the files written differ.
paired_runs() {
    local pr_program="$1" pr_baseline="$2" runs="$3" run who order line sum load
    local -A wall cpu peak
    local -a walls_p walls_b cpus_p cpus_b wall_ratios cpu_ratios peaks_p peaks_b loads sums
    for run in $(seq "$runs"); do
        order="$pr_program $pr_baseline"
        [ $((run % 2)) = 0 ] && order="$pr_baseline $pr_program"
        for who in $order; do
            load="$(load_average)"
            loads+=("${load%% *}")
            { read -r line && read -r sum; } < <(one_run "$who") || { echo "run $run of $who failed" >&2; return 1; }
            echo "run $run $who: $line (load average before: $load)"
            wall[$who]="$(value_before "$line" "ms, processor")"
            cpu[$who]="$(value_before "$line" "ms, peak")"
            peak[$who]="$(value_before "$line" "MB")"
            sums+=("$sum")
        done
        walls_p+=("$(seconds_of "${wall[$pr_program]}")")
        walls_b+=("$(seconds_of "${wall[$pr_baseline]}")")
        cpus_p+=("$(seconds_of "${cpu[$pr_program]}")")
        cpus_b+=("$(seconds_of "${cpu[$pr_baseline]}")")
        wall_ratios+=("$(ratio "${wall[$pr_program]}" "${wall[$pr_baseline]}")")
        cpu_ratios+=("$(ratio "${cpu[$pr_program]}" "${cpu[$pr_baseline]}")")
        peaks_p+=("${peak[$pr_program]}")
        peaks_b+=("${peak[$pr_baseline]}")
    done
    echo "$(nproc) cores; $pr_program beside $pr_baseline:"
    summary "$pr_program wall" s "${walls_p[@]}"
    summary "$pr_baseline wall" s "${walls_b[@]}"
    summary "$pr_program / $pr_baseline wall" "" "${wall_ratios[@]}"
    summary "$pr_program processor" s "${cpus_p[@]}"
    summary "$pr_baseline processor" s "${cpus_b[@]}"
    summary "$pr_program / $pr_baseline processor" "" "${cpu_ratios[@]}"
    summary "$pr_program peak RSS" MB "${peaks_p[@]}"
    summary "$pr_baseline peak RSS" MB "${peaks_b[@]}"
    summary "load average (1 min) before the runs" "" "${loads[@]}"
    if [ "$(printf '%s\n' "${sums[@]}" | sort -u | wc -l)" = 1 ]; then
        echo "every file written is the same: sha256 ${sums[0]}"
    else
        echo "THE FILES WRITTEN DIFFER:"
        printf '%s\n' "${sums[@]}" | sort | uniq -c
        return 1
    fi
}
