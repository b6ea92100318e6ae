#!/usr/bin/env bash
# Runs the program headless on a 1024 x 768 screen with 6 and with 30 tubes,
# each with and without Memory Pig Mode, at both paces (one frame per display
# refresh, and Unlimited Frames), for a few seconds each. Reports the frames
# drawn per second and the paint thread's load that the program itself
# prints with PMZELK_STATS=1 (the averages over the run), and the processor
# time of the whole process as a share of one core.
#
#   bench/program/run-stats.sh [build/bin/pmzelk] [seconds]
set -euo pipefail
program="${1:-build/bin/pmzelk}"
seconds="${2:-5}"
[ -x "$program" ] || { echo "no program at $program (build it first)"; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The default settings block with the tube counts and Memory Pig Mode set.
block() {
    local tubes=$1 mempig=$2
    local -a b=(32 0 41 0 3 0 255 255 255 255 90 0 2 0 6 0 100 0 100 0 16 0
                1 0 1 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 1 0)
    b[12]=$tubes
    b[14]=$tubes
    b[40]=$mempig
    printf '%02x' "${b[@]}"
}
hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }

printf 'wait %d\nquit\n' "$((seconds * 1000))" >"$work/script"
printf '%-10s %-6s %-8s %12s %11s %13s\n' pace tubes "mem pig" "frames/s" "paint load" "process cpu"
for pace in display unlimited; do
    for tubes in 6 30; do
        for mempig in 0 1; do
            printf '[PM Zelk!]\nPMZELK!=%s\nPACE=%s\n' "$(block "$tubes" "$mempig")" \
                "$(hex "$pace")" >"$work/profile"
            # User and system seconds of the process, and the wall time.
            TIMEFORMAT='%U %S %R'
            times=$({ time PM_RUNTIME_DIR="$work/run" PM_HOST=headless PM_SCREEN=1024x768 PM_CLOCK=1 \
                PM_PROFILE="$work/profile" PM_SCRIPT="$work/script" PMZELK_STATS=1 \
                "$program" 2>"$work/err" >/dev/null || true; } 2>&1)
            line=$(grep '^pmzelk: ' "$work/err" | tail -1)
            fps=$(sed -n 's/^pmzelk: \([0-9.]*\) frames\/s.*/\1/p' <<<"$line")
            load=$(sed -n 's/.*paint thread \([0-9]*%\) busy.*/\1/p' <<<"$line")
            cpu=$(awk '{ if ($3 > 0) printf "%.1f%%", 100 * ($1 + $2) / $3 }' <<<"$times")
            printf '%-10s %-6s %-8s %12s %11s %13s\n' "$pace" "$tubes" \
                "$([ "$mempig" = 1 ] && echo on || echo off)" "${fps:-?}" "${load:-?}" "${cpu:-?}"
        done
    done
done
