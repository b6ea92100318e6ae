#!/usr/bin/env bash
# Full screen in the program window, under Xvfb with openbox. F11 makes the
# window full screen on the monitor, with the menu bar above the screen and
# the client filling it; F10 brings the bar in, the first Esc closes the menu
# and sends the bar out again, the second leaves full screen, and the window
# has its old size and place back. The pointer resting on the top row brings
# the bar in and moving off it sends it out; F11 leaves full screen too.
# Started full screen, the bar is out from the start.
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
fail() { echo "$1"; echo "--- errors"; cat "$work/err" 2>/dev/null; echo "--- windows"; grep -v '"visible":false' "$work/windows" 2>/dev/null | head -20; exit 1; }
export PM_RUNTIME_DIR="$work/run" PM_PROFILE="$work/profile" PM_LOG="$work/log" PM_CLOCK=1
export PM_HOST=sdl PM_SCREEN=640x480
unset PM_WINDOW_ID XSCREENSAVER_WINDOW PM_MONITOR PM_SCALE PM_DESKTOP PM_FULLSCREEN WAYLAND_DISPLAY
. "$(dirname "$0")/../support/xvfb.sh"
. "$(dirname "$0")/../support/openbox.sh"

# The script keeps the window list fresh, so the test can wait for states.
{
    echo idle
    echo "dump $work/windows"
    for _ in $(seq 2400); do echo "wait 50"; echo "dump $work/windows"; done
} >"$work/script"

field() { grep -m1 -- "$1" "$work/windows" 2>/dev/null | sed -n "s/.*\"$2\":\\(-\\?[0-9]*\\).*/\\1/p"; }
screen_is() { [ "$(field '"class":"#desktop"' cx)x$(field '"class":"#desktop"' cy)" = "$1" ]; }
frame_hwnd() { field '"class":"#frame","id":10,"text":"PM Zelk!"' hwnd; }
bar() { field "\"parent\":$(frame_hwnd),.*\"class\":\"#menu\"" "$1"; }
client() { field "\"parent\":$(frame_hwnd),.*\"id\":61440," "$1"; }
# The menu bar along the screen's top, or just above it with the client's
# top at the screen's; the frame's children are at screen coordinates.
bar_in() {
    local h
    h=$(field '"class":"#desktop"' cy)
    [ -n "$h" ] && [ -n "$(bar y)" ] && [ -n "$(bar cy)" ] && [ $(($(bar y) + $(bar cy))) -eq "$h" ]
}
bar_out() {
    local h
    h=$(field '"class":"#desktop"' cy)
    [ -n "$h" ] && [ -n "$(bar y)" ] && [ -n "$(client y)" ] && [ "$(bar y)" -eq "$h" ] &&
        [ $(($(client y) + $(client cy))) -eq "$h" ]
}
menu_open() { grep -q '"class":"#menu".*"hilite":[0-9]' "$work/windows" 2>/dev/null; }
menu_closed() { [ -s "$work/windows" ] && ! menu_open; }
geometry() {
    local info
    info=$(xwininfo -id "$win")
    echo "$(echo "$info" | sed -n 's/^ *Width: //p')x$(echo "$info" | sed -n 's/^ *Height: //p')+$(echo "$info" | sed -n 's/^ *Absolute upper-left X: *//p')+$(echo "$info" | sed -n 's/^ *Absolute upper-left Y: *//p')"
}
full_state() { xprop -id "$win" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN; }
# Full screen: the state, the monitor's geometry, and a screen as large.
full() { full_state && [ "$(geometry)" = 1024x768+0+0 ] && screen_is 1024x768; }
windowed() { ! full_state && [ "$(geometry)" = "$normal" ] && screen_is "${normal%%+*}"; }

start_xvfb 1024x768
start_openbox "$tool" || fail "openbox does not manage windows"
sdl_sanitizer_options

PM_SCRIPT="$work/script" "$program" >"$work/out" 2>"$work/err" &
pid=$!
win=""
found_window() { win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1); [ -n "$win" ]; }
eventually found_window || fail "no program window"
eventually screen_is 640x480 || fail "screen: $(head -1 "$work/windows")"
eventually bar_in || fail "the menu bar is not at the top: $(grep "\"parent\":$(frame_hwnd)," "$work/windows")"
# Somewhere of its own, so that coming back to the same place shows.
start=$(geometry)
xdotool windowmove "$win" 60 50
moved() { [ "$(geometry)" != "$start" ] && [ "${start%%+*}" = 640x480 ]; }
eventually moved || fail "the window did not move from $start"
normal=$(geometry)
xdotool mousemove --window "$win" 320 240

# F11: full screen, the bar out; F10 in; Esc closes the menu and the bar goes
# out; Esc again leaves full screen.
xdotool key --window "$win" F11
eventually full || fail "after F11 the window is $(geometry), screen $(head -1 "$work/windows")"
eventually bar_out || fail "full screen, the menu bar is on the screen: $(grep "\"parent\":$(frame_hwnd)," "$work/windows")"
xdotool key --window "$win" F10
eventually menu_open || fail "F10 opened no menu"
eventually bar_in || fail "F10 did not bring the menu bar in"
xdotool key --window "$win" Escape
eventually menu_closed || fail "Esc did not close the menu"
eventually bar_out || fail "after the menu the bar stayed on the screen"
full || fail "Esc in the menu left full screen"
xdotool key --window "$win" Escape
eventually windowed || fail "after Esc the window is $(geometry), not $normal; screen $(head -1 "$work/windows")"
eventually bar_in || fail "back in the window, the menu bar is not at the top"

# The pointer resting on the top row brings the bar in, and leaving it
# sends the bar out; F11 again leaves full screen.
xdotool key --window "$win" F11
eventually full || fail "after the second F11 the window is $(geometry)"
eventually bar_out || fail "full screen again, the menu bar is on the screen"
xdotool mousemove 500 0
eventually bar_in || fail "the pointer at the top did not bring the bar in"
xdotool mousemove 500 400
eventually bar_out || fail "the pointer off the bar did not send it out"
xdotool key --window "$win" F11
eventually windowed || fail "after F11 the window is $(geometry), not $normal"
eventually bar_in || fail "after F11, the menu bar is not at the top"

stop() {
    kill -TERM "$pid"
    ended() { ! kill -0 "$pid" 2>/dev/null; }
    eventually ended || fail "SIGTERM did not end the program"
    status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}
stop

# Started full screen (PM_FULLSCREEN=1): the bar out from the first frame,
# and F11 gives the window the size the screen was asked for.
rm -f "$work/windows"
PM_FULLSCREEN=1 PM_SCRIPT="$work/script" "$program" >"$work/out" 2>"$work/err" &
pid=$!
eventually found_window || fail "no program window started full screen"
eventually full || fail "started full screen, the window is $(geometry), screen $(head -1 "$work/windows")"
eventually bar_out || fail "started full screen, the menu bar is on the screen"
xdotool key --window "$win" F11
windowed_at_start() { ! full_state && screen_is 640x480 && case "$(geometry)" in 640x480+*) true ;; *) false ;; esac; }
eventually windowed_at_start || fail "after F11 the window is $(geometry), screen $(head -1 "$work/windows")"
eventually bar_in || fail "after F11, the menu bar is not at the top"
stop
exit 0
