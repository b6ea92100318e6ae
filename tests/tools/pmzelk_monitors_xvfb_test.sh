#!/usr/bin/env bash
# The live wallpaper on an X display of two monitors (XRandR 1.5 monitors set
# up on Xvfb with xrandr --setmonitor): A 800x600 at 0,0 and B 600x400 at
# 800,100, so the box of both has parts on no monitor.
#   - unset PM_MONITOR: one window over the box of both, the screen 1400x600;
#   - PM_MONITOR=B: that monitor alone; an unknown name: one line listing
#     the monitors, status 1;
#   - a monitor set up while it runs: the window and the screen grow, and
#     the program's frame is placed anew on the screen's new size; and they
#     shrink again when it goes;
#   - under a window manager and a stand-in for a compositing manager (no
#     window is ever called covered): a full-screen window on A alone leaves
#     the frames going, one on B too stops them, and they come back when it
#     goes.
# Skipped (exit 77) without Xvfb, xrandr, xwininfo or openbox.
set -u
program="$1"
tool="$2"
for t in Xvfb xrandr xwininfo openbox; do command -v $t >/dev/null || exit 77; done
work=$(mktemp -d)
xvfb=""
wm=""
pid=""
holders=""
trap 'exec 5>&- 6>&- 7>&- 8>&- 2>/dev/null; kill $pid $holders $wm $xvfb 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "$1"; echo "--- errors"; cat "$work/err" 2>/dev/null; exit 1; }
export PM_RUNTIME_DIR="$work/run" PM_PROFILE="$work/profile" PM_LOG="$work/log" PM_CLOCK=1
# The module ends at once on SIGTERM (_exit), which ThreadSanitizer takes
# for a leak when a thread of ours has just ended and is not joined yet.
export TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}atexit_sleep_ms=0:report_thread_leaks=0"
unset PM_WINDOW_ID XSCREENSAVER_WINDOW PM_MONITOR PM_SCREEN PM_SCALE PM_HOST PM_BATTERY
. "$(dirname "$0")/../support/xvfb.sh"

start_xvfb 1600x700
unset WAYLAND_DISPLAY
sdl_sanitizer_options
xrandr --setmonitor A 800/200x600/150+0+0 screen >/dev/null &&
    xrandr --setmonitor B 600/150x400/100+800+100 none >/dev/null ||
    fail "xrandr cannot set up monitors: $(xrandr --listmonitors 2>&1)"

# The script keeps the window list fresh, so the test can wait for states.
{
    echo idle
    echo "dump $work/windows"
    for _ in $(seq 1200); do echo "wait 50"; echo "dump $work/windows"; done
} >"$work/script"
start() {
    rm -f "$work/windows"
    PM_HOST=wallpaper PM_SCRIPT="$work/script" "$@" "$program" >/dev/null 2>"$work/err" &
    pid=$!
}
stop() {
    kill -TERM "$pid"
    wait "$pid" || fail "the wallpaper did not end with status 0 on SIGTERM"
    pid=""
}
screen_is() { [ -s "$work/windows" ] && head -1 "$work/windows" | grep -q "\"cx\":$1,\"cy\":$2,"; }
# The wallpaper's window as xwininfo gives it on the root: WxH+X+Y.
placed() { xwininfo -root -tree | grep '("pmzelk" "pmzelk")' | awk '{ print $(NF-1) }'; }
placed_at() { [ "$(placed)" = "$1" ]; }

start
eventually screen_is 1400 600 || fail "spanning, screen: $(head -1 "$work/windows" 2>/dev/null)"
eventually placed_at 1400x600+0+0 || fail "spanning, window: $(placed)"
stop

start env PM_MONITOR=B
eventually screen_is 600 400 || fail "PM_MONITOR=B, screen: $(head -1 "$work/windows" 2>/dev/null)"
eventually placed_at 600x400+800+100 || fail "PM_MONITOR=B, window: $(placed)"
stop

status=0
PM_MONITOR=C PM_HOST=wallpaper "$program" >/dev/null 2>"$work/err" || status=$?
[ "$status" -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] &&
    grep -qF "PM_MONITOR=C names no monitor: the display has 0 A 800x600+0+0, 1 B 600x400+800+100" \
        "$work/err" || fail "PM_MONITOR=C: status $status"

# B set up while it runs.
xrandr --delmonitor B >/dev/null
start
eventually screen_is 800 600 || fail "one monitor, screen: $(head -1 "$work/windows" 2>/dev/null)"
frame() { grep '"class":"#frame","id":10,"text":"PM Zelk!"' "$work/windows" | head -1; }
before=$(frame)
[ -n "$before" ] || fail "no frame of the program"
xrandr --setmonitor B 600/150x400/100+800+100 none >/dev/null
eventually screen_is 1400 600 || fail "B added, screen: $(head -1 "$work/windows" 2>/dev/null)"
eventually placed_at 1400x600+0+0 || fail "B added, window: $(placed)"
replaced() { [ "$(frame | grep -o '"cx":[0-9]*')" != "$(echo "$before" | grep -o '"cx":[0-9]*')" ]; }
eventually replaced || fail "the frame stayed as it was: $(frame)"
# And B gone again.
xrandr --delmonitor B >/dev/null
eventually screen_is 800 600 || fail "B removed, screen: $(head -1 "$work/windows" 2>/dev/null)"
eventually placed_at 800x600+0+0 || fail "B removed, window: $(placed)"
stop
xrandr --setmonitor B 600/150x400/100+800+100 none >/dev/null

# Full-screen windows, under openbox and with every window redirected.
openbox >/dev/null 2>&1 &
wm=$!
mkfifo "$work/c.hold" "$work/a.hold" "$work/b.hold"
"$tool" composite <"$work/c.hold" >"$work/composite" &
holders="$holders $!"
exec 7>"$work/c.hold"
redirected() { grep -q redirected "$work/composite"; }
eventually redirected || fail "no redirection: $(cat "$work/composite")"
managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
eventually managed || fail "openbox did not start"

export PMZELK_STATS=1
start
lines() { grep -c '^pmzelk: [0-9]' "$work/err"; }
rate() { grep '^pmzelk: [0-9]' "$work/err" | tail -1 | sed -n 's/^pmzelk: \([0-9]*\)\..*/\1/p'; }
# rate_is COND: polls until a statistics line newer than the call has a
# frame rate that satisfies COND (awk on $1).
rate_is() {
    local since want="$1"
    since=$(lines)
    newer() { [ "$(lines)" -gt "$since" ] && echo "$(rate)" | awk "{ exit !($want) }"; }
    eventually newer
}
rate_is '$1 >= 20' || fail "before any full-screen window: $(rate) frames/s"
# over NAME W H: the window the tool made for NAME is W x H, as the manager
# made it full screen on its monitor.
over() {
    [ -s "$work/$1.id" ] && xwininfo -id "$(cat "$work/$1.id")" 2>/dev/null >"$work/$1.info" &&
        grep -q "Width: $2\$" "$work/$1.info" && grep -q "Height: $3\$" "$work/$1.info"
}
"$tool" make 100 100 100 100 fullscreen <"$work/a.hold" >"$work/a.id" &
holders="$holders $!"
exec 5>"$work/a.hold"
eventually over a 800 600 || fail "no full-screen window on A: $(cat "$work/a.info")"
rate_is '$1 >= 20' || fail "full screen on A alone: $(rate) frames/s"
"$tool" make 100 100 900 200 fullscreen <"$work/b.hold" >"$work/b.id" &
holders="$holders $!"
exec 6>"$work/b.hold"
eventually over b 600 400 || fail "no full-screen window on B: $(cat "$work/b.info")"
rate_is '$1 == 0' || fail "full screen on both: $(rate) frames/s"
exec 6>&-
rate_is '$1 >= 20' || fail "the one on B gone: $(rate) frames/s"
stop
exit 0
