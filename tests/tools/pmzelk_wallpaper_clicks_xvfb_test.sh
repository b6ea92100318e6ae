#!/usr/bin/env bash
# The wallpaper (PM_HOST=wallpaper) under Xvfb with openbox passes the clicks
# it does not use to the root window: a plain right click opens openbox's
# root menu (a new window is mapped on the root), and Shift+right click
# still opens our pop-up menu (the window list shows it), and no menu of
# openbox's with it.
# Skipped (exit 77) without Xvfb, openbox, xdotool, xprop or xwininfo.
set -u
program="$1"
tool="$2"
for t in Xvfb openbox xdotool xprop xwininfo; do command -v $t >/dev/null || exit 77; done
work=$(mktemp -d)
xvfb=""
wm=""
pid=""
trap 'kill $pid $wm $xvfb 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/process_lib.sh"
fail() {
    echo "$1"
    [ -n "$pid" ] && describe_process "$pid"
    echo "--- errors"
    cat "$work/err" 2>/dev/null
    exit 1
}
export PM_RUNTIME_DIR="$work/run" PM_PROFILE="$work/profile" PM_LOG="$work/log" PM_CLOCK=1
unset PM_WINDOW_ID XSCREENSAVER_WINDOW PM_MONITOR PM_SCREEN PM_SCALE WAYLAND_DISPLAY
. "$(dirname "$0")/../support/xvfb.sh"
. "$(dirname "$0")/../support/openbox.sh"

start_xvfb 800x600
start_openbox "$tool" || fail "openbox does not manage windows"
sdl_sanitizer_options

# The script keeps the window list fresh for longer than the test may run,
# so the test can wait for states.
{
    echo idle
    echo "dump $work/windows"
    for _ in $(seq 4000); do echo "wait 50"; echo "dump $work/windows"; done
} >"$work/script"
PM_HOST=wallpaper PM_SCRIPT="$work/script" "$program" >/dev/null 2>"$work/err" &
pid=$!
win=""
found() { win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1); [ -n "$win" ]; }
eventually found || fail "no wallpaper window"
eventually test -s "$work/windows" || fail "no window list"

# The root's children mapped now: openbox's menus are among them once shown.
popups() {
    local w
    for w in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
        xwininfo -id "$w" 2>/dev/null | grep -q "Map State: IsViewable" && echo "$w"
    done
}
before=$(popups)
root_menu_up() { [ "$(popups)" != "$before" ]; }
our_menu_up() {
    grep '"class":"#menu","id":66,' "$work/windows" | grep '"visible":true' | grep -qv '"cx":0,'
}

xdotool mousemove 400 300
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$win" ]; }
xdotool windowfocus "$win" 2>/dev/null
eventually focused || fail "the wallpaper did not get the keyboard focus"

# A plain right click: openbox's root menu; Esc closes it.
xdotool click 3
eventually root_menu_up || fail "a plain right click did not open the window manager's root menu"
our_menu_up && fail "a plain right click opened our pop-up menu"
xdotool key Escape
root_menu_gone() { [ "$(popups)" = "$before" ]; }
eventually root_menu_gone || fail "the root menu did not close"

# The wallpaper still takes its clicks, and hears a Shift: the pop-up menu
# on Shift+right click, which is ours alone.
eventually focused || fail "the wallpaper lost the keyboard focus"
xdotool keydown shift click 3 keyup shift
eventually our_menu_up || fail "Shift+right click did not open our pop-up menu"
root_menu_up && fail "Shift+right click opened the window manager's root menu too"

kill -TERM "$pid"
wait_gone "$pid" || fail "SIGTERM did not end the program"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "SIGTERM: status $status"
exit 0
