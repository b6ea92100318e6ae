#!/usr/bin/env bash
# Starts the program headless and quits it, many times and several at once,
# with and without Memory Pig Mode. Every run must end by itself with status
# 0: a signal (a crash while the process ends, say) or a run that never ends
# fails the test.
#
#   pmzelk_start_quit_test.sh PROGRAM [RUNS [AT_ONCE]]
#
# RUNS is per mode (50 unless given), AT_ONCE how many run side by side (8).
# The last line gives the figures, for instance for 1000 runs.
set -u
program="$1"
runs="${2:-50}"
atOnce="${3:-8}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Quit once the program waits for input: `idle` holds until its message loop
# runs, so the quit cannot come before its frame exists.
printf 'idle\nquit\n' >"$work/script"

# One run: "MODE STATUS". Each run has a home of its own, so that the copies
# running side by side do not see one another.
one() {
    local mode="$1" n="$2" dir="$work/$1-$2"
    mkdir -p "$dir"
    local args=()
    [ "$mode" = mempig ] && args=(/m)
    PM_HOST=headless PM_SCREEN=640x480 PM_PROFILE="$dir/profile" PM_SCRIPT="$work/script" \
        PM_LOG="$dir/log" PM_RUNTIME_DIR="$dir/run" XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir" \
        timeout -s KILL 120 "$program" "${args[@]}" >/dev/null 2>"$dir/err"
    local status=$?
    echo "$mode $status"
    [ "$status" -eq 0 ] && rm -rf "$dir"
}
export -f one
export program work

for mode in plain mempig; do
    seq "$runs" | xargs -P "$atOnce" -I{} bash -c "one $mode {}"
done >"$work/results"

failed=0
for mode in plain mempig; do
    total=$(grep -c "^$mode " "$work/results")
    ok=$(grep -c "^$mode 0$" "$work/results")
    hung=$(grep -c "^$mode 137$" "$work/results")
    signals=$(awk -v m="$mode" '$1 == m && $2 > 128 && $2 != 137' "$work/results" | wc -l)
    other=$((total - ok - hung - signals))
    echo "$mode: $total runs, $ok ended with status 0, $signals with a signal," \
        "$hung did not end, $other with another status"
    if [ "$ok" -ne "$runs" ]; then
        failed=1
        for dir in "$work/$mode"-*; do # the runs that failed keep their folder
            [ -d "$dir" ] || continue
            echo "--- run ${dir##*/}, its last errors:"
            tail -n 3 "$dir/err"
        done | head -n 40
    fi
done
exit "$failed"
