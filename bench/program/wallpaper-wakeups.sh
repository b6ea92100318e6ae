#!/usr/bin/env bash
# The live wallpaper's cost in each state where no frame is wanted, against
# drawing: on a private Xvfb with two monitors (800x600 and 600x400 side by
# side, the wallpaper spanning both) under openbox, for the given seconds
# each (after 2 s to settle), without the statistics' own lines:
#   seen        drawing at the display's pace
#   covered     a window over all of it (the server calls it covered)
#   fullscreen  under openbox, a full-screen window on each monitor, every window
#               redirected as under a compositing manager (so only the
#               full-screen rule stops the frames)
#   battery     on a fake power supply with the adapter out
#   module-bat  the screen-saver module, in a window of the test's X client,
#               on battery too
# For each: the process's CPU as a share of one core, and per thread its
# share and its wake-ups a second (voluntary context switches: each wait that
# ended, a timer's or an answer's from the X server), "name cpu%/wakes".
#
#   bench/program/wallpaper-wakeups.sh [build/bin] [seconds, default 10]
set -euo pipefail
bin="${1:-build/bin}"
seconds="${2:-10}"
program="$bin/pmzelk"
tool="$bin/xwindow_tool"
[ -x "$program" ] && [ -x "$tool" ] || { echo "no pmzelk and xwindow_tool in $bin"; exit 2; }
for t in Xvfb xrandr openbox; do command -v $t >/dev/null || { echo "needs $t"; exit 2; }; done
work=$(mktemp -d)
pids=()
cleanup() {
    exec 5>&- 6>&- 7>&- 2>/dev/null || true
    kill "${pids[@]}" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
hz=$(getconf CLK_TCK)

mkfifo "$work/displayfd"
Xvfb -displayfd 8 -screen 0 1600x700x24 -nolisten tcp -noreset 8>"$work/displayfd" 2>/dev/null &
pids+=($!)
read -r -t 10 n <"$work/displayfd"
export DISPLAY=":$n"
xrandr --setmonitor A 800/200x600/150+0+0 screen >/dev/null
xrandr --setmonitor B 600/150x400/100+800+100 none >/dev/null
supplies="$work/sys/class/power_supply"
mkdir -p "$supplies/AC" "$supplies/BAT0"
echo Mains >"$supplies/AC/type"
echo Battery >"$supplies/BAT0/type"
echo 1 >"$supplies/AC/online"
echo Charging >"$supplies/BAT0/status"
export PM_SYSFS_ROOT="$work/sys" PM_RUNTIME_DIR="$work/run" PM_PROFILE="$work/profile" PM_CLOCK=1
unset PMZELK_STATS PM_HOST_STATS PM_MONITOR PM_BATTERY

# "name tid ticks wakes" for each thread of pid.
threads() {
    local t
    for t in /proc/"$1"/task/*; do
        local comm stat wakes
        comm=$(cat "$t/comm" 2>/dev/null) || continue
        stat=$(cat "$t/stat" 2>/dev/null) || continue
        stat=${stat##*) }
        wakes=$(awk '/^voluntary_ctxt_switches:/ { print $2 }' "$t/status" 2>/dev/null) || continue
        awk -v n="${comm// /_}" -v tid="${t##*/}" -v w="$wakes" '{ print n, tid, $12 + $13, w }' <<<"$stat"
    done
}
measure() {
    local state=$1 pid=$2
    sleep 2
    threads "$pid" >"$work/before"
    local t0
    t0=$(date +%s%N)
    sleep "$seconds"
    threads "$pid" >"$work/after"
    local t1
    t1=$(date +%s%N)
    awk -v s="$(((t1 - t0) / 1000000))" -v hz="$hz" -v state="$state" '
        FNR == NR { ticks[$2] = $3; wakes[$2] = $4; next }
        ($2 in ticks) {
            dt = $3 - ticks[$2]; dw = $4 - wakes[$2]; total += dt
            line = line sprintf(" %s %.1f%%/%.1f", $1, 100 * dt / hz / (s / 1000), dw / (s / 1000))
        }
        END { printf "%-11s cpu %5.1f%%  threads:%s\n", state, 100 * total / hz / (s / 1000), line }
    ' "$work/before" "$work/after"
}

PM_HOST=wallpaper "$program" >/dev/null 2>"$work/err" &
pid=$!
pids+=($pid)
measure seen "$pid"

mkfifo "$work/cover" "$work/redirect" "$work/a" "$work/b"
"$tool" make 1600 700 <"$work/cover" >/dev/null &
pids+=($!)
exec 5>"$work/cover"
measure covered "$pid"
exec 5>&-

# The window manager from here, to make the full-screen windows.
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

"$tool" composite <"$work/redirect" >/dev/null &
pids+=($!)
exec 7>"$work/redirect"
"$tool" make 100 100 100 100 fullscreen <"$work/a" >/dev/null &
pids+=($!)
exec 5>"$work/a"
"$tool" make 100 100 900 200 fullscreen <"$work/b" >/dev/null &
pids+=($!)
exec 6>"$work/b"
measure fullscreen "$pid"
exec 5>&- 6>&- 7>&-

echo 0 >"$supplies/AC/online"
echo Discharging >"$supplies/BAT0/status"
sleep 5 # the supplies are read every 5 s
measure battery "$pid"
kill -TERM "$pid"
wait "$pid" || true

# The screen-saver module in a window of its own, still on battery.
mkfifo "$work/saver"
"$tool" make 640 480 <"$work/saver" >"$work/saver.id" &
pids+=($!)
exec 5>"$work/saver"
while [ ! -s "$work/saver.id" ]; do sleep 0.1; done
XSCREENSAVER_WINDOW=$(cat "$work/saver.id") "$program" >/dev/null 2>"$work/err" &
pid=$!
pids+=($pid)
measure module-bat "$pid"
