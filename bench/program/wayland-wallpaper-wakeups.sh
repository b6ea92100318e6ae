#!/usr/bin/env bash
# The Wayland wallpaper's cost, seen and when no frame is wanted: under a
# headless sway (pixman renderer) with two outputs of 1280x720 pels, the
# second at scale 2 (a 1920x720 screen), the wallpaper spanning both, in
# rounds of three states measured one after the other in one process:
#   seen     drawing at the compositor's pace
#   unseen   a full-screen window over both outputs (sway's "fullscreen
#            global"): no frame callbacks come
#   battery  a fake power supply (PM_SYSFS_ROOT) with the adapter out
# Each round starts a new process, and the states are measured within a
# round, so each round gives one figure of each. For each state: the median
# over the rounds of the process's CPU as a share of one core, and per thread
# its share and its wake-ups a second (voluntary context switches: each wait
# that ended, a timer's or the compositor's), "name cpu%/wakes"; sway's own
# CPU beside it. As root, sway and the program run as nobody.
#
#   bench/program/wayland-wallpaper-wakeups.sh [build/bin] [seconds, default 5] [rounds, default 5]
set -euo pipefail
bin="$(cd "${1:-build/bin}" && pwd)"
seconds="${2:-5}"
rounds="${3:-5}"
for t in sway swaymsg setpriv weston-flower; do
    command -v $t >/dev/null || { echo "needs $t"; exit 2; }
done
[ -x "$bin/pmzelk" ] || { echo "no pmzelk in $bin"; exit 2; }
work=$(mktemp -d)
pid=""
client=""
cleanup() {
    kill $pid $client 2>/dev/null || true
    stop_sway
    rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/../../tests/support/sway.sh"
hz=$(getconf CLK_TCK)

start_sway 2 "output HEADLESS-1 resolution 1280x720 position 0 0" \
    "output HEADLESS-2 resolution 1280x720 scale 2 position 1280 0" \
    'for_window [app_id="org.freedesktop.weston.flower"] fullscreen enable global'
program=$(sway_program "$bin/pmzelk")
supplies="$work/sys/class/power_supply"
mkdir -p "$supplies/AC" "$supplies/BAT0"
echo Mains >"$supplies/AC/type"
echo Battery >"$supplies/BAT0/type"
export PM_SYSFS_ROOT="$work/sys" PM_RUNTIME_DIR="$work/run" PM_PROFILE="$work/profile" PM_CLOCK=1
unset PMZELK_STATS PM_HOST_STATS PM_MONITOR PM_BATTERY PM_SCRIPT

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
ticks() { awk '{ t += $3 } END { print t }' <(threads "$1"); }
# measure STATE: one line to $work/figures, "STATE cpu NAME cpu wakes ...".
measure() {
    local state=$1
    sleep 2
    threads "$pid" >"$work/before"
    local s0 t0 t1 s1
    s0=$(ticks "$sway")
    t0=$(date +%s%N)
    sleep "$seconds"
    threads "$pid" >"$work/after"
    s1=$(ticks "$sway")
    t1=$(date +%s%N)
    awk -v s="$(((t1 - t0) / 1000000))" -v hz="$hz" -v state="$state" -v sway=$((s1 - s0)) '
        FNR == NR { ticks[$2] = $3; wakes[$2] = $4; next }
        ($2 in ticks) {
            dt = $3 - ticks[$2]; dw = $4 - wakes[$2]; total += dt
            line = line sprintf(" %s %.2f %.1f", $1, 100 * dt / hz / (s / 1000), dw / (s / 1000))
        }
        END {
            printf "%s %.2f sway %.2f%s\n", state, 100 * total / hz / (s / 1000),
                100 * sway / hz / (s / 1000), line
        }
    ' "$work/before" "$work/after" >>"$work/figures"
}
plugged() { echo 1 >"$supplies/AC/online"; echo Charging >"$supplies/BAT0/status"; }
unplugged() { echo 0 >"$supplies/AC/online"; echo Discharging >"$supplies/BAT0/status"; }

for round in $(seq "$rounds"); do
    plugged
    PM_HOST=wallpaper "${sway_as[@]}" "$program" >/dev/null 2>"$work/err" &
    pid=$!
    measure seen
    "${sway_as[@]}" weston-flower >/dev/null 2>&1 &
    client=$!
    measure unseen
    kill "$client"
    wait "$client" 2>/dev/null || true
    client=""
    unplugged
    sleep 5 # the supplies are read every 5 s
    measure battery
    kill -TERM "$pid"
    wait "$pid" || { echo "round $round: the wallpaper did not end with 0"; tail -3 "$work/err"; }
    pid=""
    echo "round $round: $(tail -3 "$work/figures" | awk '{ printf "%s %s%% ", $1, $2 }')"
done

# The medians, by state and thread (threads by name; a thread missing from a
# round counts as idle there).
echo "medians of $rounds rounds, $seconds s a state: CPU % of a core; per thread cpu%/wake-ups a second"
awk -v rounds="$rounds" '
    function median(key,   n, i, j, v, t) {
        n = 0
        for (i = 1; i <= rounds; i++) v[++n] = (key SUBSEP i) in val ? val[key, i] : 0
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
        return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    {
        r = ++seen[$1]
        if (!($1 in order)) { order[$1] = ++states; name[states] = $1 }
        val[$1 ",cpu", r] = $2; val[$1 ",sway", r] = $4
        for (i = 5; i + 2 <= NF; i += 3) {
            if (!(($1, $i) in has)) { has[$1, $i] = 1; list[$1] = list[$1] " " $i }
            val[$1 "," $i ",cpu", r] += $(i + 1); val[$1 "," $i ",wakes", r] += $(i + 2)
        }
    }
    END {
        for (k = 1; k <= states; k++) {
            s = name[k]
            line = sprintf("%-8s cpu %5.2f%%  sway %5.2f%%  threads:", s, median(s ",cpu"), median(s ",sway"))
            n = split(list[s], th, " ")
            for (i = 1; i <= n; i++)
                line = line sprintf(" %s %.2f%%/%.1f", th[i], median(s "," th[i] ",cpu"), median(s "," th[i] ",wakes"))
            print line
        }
    }
' "$work/figures"
