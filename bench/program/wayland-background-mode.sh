#!/usr/bin/env bash
# The program window's Background Mode on Wayland: under a headless sway
# (pixman renderer) with two outputs of 1024x768 pels side by side, the
# window (1024x768) on the first, then in Background Mode on the background
# layer of both (a 2048x768 screen), then back in the window, in one process
# per round. For each state: the process's CPU as a share of one core, and
# per thread its share and its wake-ups a second (voluntary context
# switches), "name cpu%/wakes"; the SDL window's thread is "host", the
# layer's "layer". Beside them, how long each move took: from the script's
# go-ahead to its dump after the system settled (Ctrl+B or the Shift double
# click, the move, the frame placed and painted). As root, sway and the
# program run as nobody.
#
#   bench/program/wayland-background-mode.sh [build/bin] [seconds, default 5] [rounds, default 3]
set -euo pipefail
bin="$(cd "${1:-build/bin}" && pwd)"
seconds="${2:-5}"
rounds="${3:-3}"
for t in sway swaymsg setpriv; do
    command -v $t >/dev/null || { echo "needs $t"; exit 2; }
done
[ -x "$bin/pmzelk" ] || { echo "no pmzelk in $bin"; exit 2; }
work=$(mktemp -d)
pid=""
trap 'kill $pid 2>/dev/null || true; stop_sway; rm -rf "$work"' EXIT
. "$(dirname "$0")/../../tests/support/sway.sh"
hz=$(getconf CLK_TCK)

start_sway 2 "default_border none" "output HEADLESS-1 resolution 1024x768 position 0 0" \
    "output HEADLESS-2 resolution 1024x768 position 1024 0"
program=$(sway_program "$bin/pmzelk")
unset PMZELK_STATS PM_HOST_STATS PM_MONITOR PM_BATTERY PM_SCRIPT PM_SCALE

# "name ticks wakes" for each thread of pid.
threads() {
    local t comm stat wakes
    for t in /proc/"$1"/task/*; do
        comm=$(cat "$t/comm" 2>/dev/null) || continue
        stat=$(cat "$t/stat" 2>/dev/null) || continue
        stat=${stat##*) }
        wakes=$(awk '/^voluntary_ctxt_switches:/ { print $2 }' "$t/status" 2>/dev/null) || continue
        awk -v n="${comm// /_}" -v w="$wakes" '{ print n, $12 + $13, w }' <<<"$stat"
    done
}
# measure STATE: "STATE cpu% NAME cpu% wakes ..." on standard output.
measure() {
    sleep 2
    threads "$pid" >"$work/before"
    local t0 t1
    t0=$(date +%s%N)
    sleep "$seconds"
    threads "$pid" >"$work/after"
    t1=$(date +%s%N)
    awk -v s="$(((t1 - t0) / 1000000))" -v hz="$hz" -v state="$1" '
        FNR == NR { ticks[$1] += $2; wakes[$1] += $3; next }
        { now[$1] += $2; woke[$1] += $3 }
        END {
            for (n in now) {
                dt = now[n] - ticks[n]; total += dt
                line = line sprintf(" %s %.2f%%/%.1f", n, 100 * dt / hz / (s / 1000), (woke[n] - wakes[n]) / (s / 1000))
            }
            printf "%-7s cpu %5.2f%%  threads:%s\n", state, 100 * total / hz / (s / 1000), line
        }
    ' "$work/before" "$work/after"
}
# move FILE DUMP: lets the script go on and waits for its dump; the seconds.
move() {
    local t0 t1
    t0=$(date +%s%N)
    sway_user touch "$work/$1"
    for _ in $(seq 3000); do [ -s "$work/$2" ] && break; sleep 0.002; done
    t1=$(date +%s%N)
    awk -v ns=$((t1 - t0)) 'BEGIN { printf "%.3f s", ns / 1e9 }'
}

{
    echo idle
    echo "until $work/go"
    echo "key ctrl+b"
    echo idle
    echo "dump $work/layer"
    echo "until $work/restore"
    echo "hold shift"
    echo "dblclick 1 1024 384"
    echo "release shift"
    echo idle
    echo "dump $work/window"
} >"$work/script"
chmod a+r "$work/script"
for round in $(seq "$rounds"); do
    rm -f "$work"/{go,restore,layer,window}
    "${sway_as[@]}" env PM_HOST=sdl PM_SCREEN=1024x768 PM_CLOCK=$((1800000000 + round)) \
        PM_RUNTIME_DIR="$work/run" PM_PROFILE="$work/profile" PM_SCRIPT="$work/script" \
        "$program" >/dev/null 2>"$work/err" &
    pid=$!
    echo "round $round"
    measure window
    echo "to the layer: $(move go layer)"
    measure layer
    echo "back: $(move restore window)"
    measure back
    kill -TERM "$pid"
    wait "$pid" || { echo "round $round: the program did not end with 0"; tail -3 "$work/err"; }
    pid=""
done
