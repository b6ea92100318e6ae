#!/usr/bin/env bash
# The program window, the SDL host's default, under Xvfb.
# With openbox: one top-level client window, named "PM Zelk!" with the
# program's icon, and so while a menu, Options and a message box are up; the
# frame's title bar just above the screen and its menu bar at the screen's
# top; after the window manager resizes the window the screen is the new
# drawable's size, drawn to its edge; minimised, no frames, restored, frames
# again; destroyed by the window manager (xdotool windowclose), the program
# ends with status 0.
# Without a window manager: a start-up message box (a bad switch) shows in a
# small window of its own, centred, and the program window follows it.
# Skipped (exit 77) without Xvfb, openbox, xdotool, xprop, xwininfo or
# ImageMagick.
set -u
program="$1"
tool="$2"
for t in Xvfb openbox xdotool xprop xwininfo import convert; do command -v $t >/dev/null || exit 77; done
work=$(mktemp -d)
xvfb=""
wm=""
pid=""
trap 'kill $pid $wm $xvfb 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "$1"; echo "--- errors"; cat "$work/err" 2>/dev/null; echo "--- log"; cat "$work/log" 2>/dev/null; exit 1; }
export PM_RUNTIME_DIR="$work/run" PM_PROFILE="$work/profile" PM_LOG="$work/log" PM_CLOCK=1
export PM_HOST=sdl PM_SCREEN=640x480
unset PM_WINDOW_ID XSCREENSAVER_WINDOW PM_MONITOR PM_SCALE PM_DESKTOP PM_FULLSCREEN WAYLAND_DISPLAY
. "$(dirname "$0")/../support/xvfb.sh"
. "$(dirname "$0")/../support/openbox.sh"

# The script keeps the window list fresh for longer than the test may run,
# so the test can wait for states.
{
    echo idle
    echo "dump $work/windows"
    for _ in $(seq 5000); do echo "wait 50"; echo "dump $work/windows"; done
} >"$work/script"

# A number of the dump's line for the window that `pattern` picks.
field() { grep -m1 -- "$1" "$work/windows" 2>/dev/null | sed -n "s/.*\"$2\":\\(-\\?[0-9]*\\).*/\\1/p"; }
screen_is() { [ "$(field '"class":"#desktop"' cx)x$(field '"class":"#desktop"' cy)" = "$1" ]; }
frame_hwnd() { field '"class":"#frame","id":10,"text":"PM Zelk!"' hwnd; }
# The frame's menu bar lies along the top of the screen and its title bar
# just above it; the frame's children are at screen coordinates.
bars_placed() {
    local f h
    f=$(frame_hwnd)
    h=$(field '"class":"#desktop"' cy)
    [ -n "$f" ] && [ -n "$h" ] || return 1
    [ "$(($(field "\"parent\":$f,.*\"class\":\"#menu\"" y) + $(field "\"parent\":$f,.*\"class\":\"#menu\"" cy)))" -eq "$h" ] &&
        [ "$(field "\"parent\":$f,.*\"class\":\"#titlebar\"" y)" -eq "$h" ]
}
menu_outside() {
    local f h
    f=$(frame_hwnd)
    h=$(field '"class":"#desktop"' cy)
    [ -n "$f" ] && [ -n "$h" ] && [ "$(field "\"parent\":$f,.*\"class\":\"#menu\"" y)" -ge "$h" ]
}
geometry() {
    local info
    info=$(xwininfo -id "$win")
    echo "$(echo "$info" | sed -n 's/^ *Width: //p')x$(echo "$info" | sed -n 's/^ *Height: //p')"
}
named() { xprop -id "$win" WM_NAME 2>/dev/null | grep -qx 'WM_NAME(STRING) = "PM Zelk!"'; }
has_icon() { xprop -id "$win" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (128 x 128)'; }
look_kept() { named && has_icon || fail "$1: the window is $(xprop -id "$win" WM_NAME), $(xprop -id "$win" _NET_WM_ICON | head -1)"; }
logged() { grep -q "^$1\$" "$work/log" 2>/dev/null; }
pel() {
    import -window "$win" "$work/shot.png" 2>/dev/null || return 1
    convert "$work/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}'
}

start_xvfb 1024x768
start_openbox "$tool" || fail "openbox does not manage windows"
sdl_sanitizer_options

PM_SCRIPT="$work/script" PMZELK_STATS=1 "$program" >"$work/out" 2>"$work/err" &
pid=$!
win=""
found_window() { win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1); [ -n "$win" ]; }
eventually found_window || fail "no program window"
eventually named || fail "the window is named $(xprop -id "$win" WM_NAME)"
eventually has_icon || fail "no 128 x 128 icon"
ours() {
    local n=0 w
    for w in $(xprop -root _NET_CLIENT_LIST | sed 's/.*# //; s/,//g'); do
        xprop -id "$w" _NET_WM_PID 2>/dev/null | grep -q "= $pid\$" && n=$((n + 1))
    done
    echo "$n"
}
[ "$(ours)" -eq 1 ] || fail "$(ours) client windows of the program"
eventually screen_is 640x480 || fail "screen: $(head -1 "$work/windows")"
eventually bars_placed || fail "the bars: $(grep "\"parent\":$(frame_hwnd)," "$work/windows")"

# The title and icon stay the program's while its menu, Options and a
# message box are up.
xdotool mousemove --window "$win" 320 240
xdotool key F10 Down
submenu_open() { [ "$(grep -c '"class":"#menu".*"visible":true' "$work/windows")" -ge 2 ]; }
eventually submenu_open || fail "F10 Down opened no menu"
look_kept "with a menu open"
xdotool key Escape Escape
eventually bash -c '! grep -q "\"hilite\":[0-9]" "$0"' "$work/windows" || fail "the menu did not close"
xdotool key ctrl+o
options_up() { grep -q '"text":"PM Zelk! Options".*"visible":true' "$work/windows"; }
eventually options_up || fail "Ctrl+O did not open Options"
options_frame=$(field '"text":"PM Zelk! Options"' parent)
options_cx=$(field "\"hwnd\":$options_frame," cx)
options_cy=$(field "\"hwnd\":$options_frame," cy)
look_kept "with Options up"
xdotool type 1
xdotool key Return
eventually logged "msgbox PM Zelk!: Invalid Minimum Number of Tubes" || fail "Options did not refuse Min Tubes 1"
look_kept "with a message box up"
[ "$(ours)" -eq 1 ] || fail "$(ours) client windows of the program with a box up"
xdotool key Return
eventually logged "msgbox-result 1" || fail "the message box did not close"
xdotool key Escape
options_gone() { ! options_up; }
eventually options_gone || fail "Escape did not close Options"

# The screen follows the window, and is drawn to its new edge: the top right
# pel is the menu bar's, as between its items.
xdotool windowsize "$win" 720 400
eventually screen_is 720x400 || fail "after windowsize, screen $(head -1 "$work/windows")"
eventually bars_placed || fail "the bars after windowsize: $(grep "\"parent\":$(frame_hwnd)," "$work/windows")"
[ "$(geometry)" = 720x400 ] || fail "the window is $(geometry)"
menu_grey() { [ "$(pel 716 4)" = "$(pel 400 4)" ]; }
eventually menu_grey || fail "the top right pel is $(pel 716 4), not the menu bar's $(pel 400 4)"

# The window is never smaller than a dialog (Options here) under the menu
# bar: the window manager is told so, and a tiny size is refused.
menu_cy=$(field "\"parent\":$(frame_hwnd),.*\"class\":\"#menu\"" cy)
min_hint() { xprop -id "$win" WM_NORMAL_HINTS | sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p'; }
read -r min_w min_h <<<"$(min_hint)"
[ -n "$min_w" ] && [ "$min_w" -ge "$options_cx" ] && [ "$min_h" -ge $((options_cy + menu_cy)) ] ||
    fail "minimum size '$(min_hint)', Options ${options_cx}x${options_cy}, menu bar $menu_cy"
xdotool windowsize "$win" 40 30
fits() {
    local g
    g=$(geometry)
    [ "${g%x*}" -ge "$min_w" ] && [ "${g#*x}" -ge "$min_h" ] && screen_is "$g"
}
eventually fits || fail "after windowsize 40 30, a window of $(geometry), minimum ${min_w}x$min_h"
xdotool windowsize "$win" 720 400
eventually screen_is 720x400 || fail "back to 720x400, screen $(head -1 "$work/windows")"

# Minimised by the window manager: no frames; restored: frames again.
# The program's frame rate as its statistics lines tell it: `mark` notes
# how many there are now, and `rate` is that of the latest line, once a line
# has come after the mark (a state, however loaded the machine).
lines() { grep -c '^pmzelk: [0-9]' "$work/err"; }
mark() { marked=$(lines); }
rate() {
    [ "$(lines)" -gt "$marked" ] || return 1
    grep '^pmzelk: [0-9]' "$work/err" | tail -1 | sed -n 's/^pmzelk: \([0-9]*\)\..*/\1/p'
}
drawing() { [ "$(rate)" -gt 0 ] 2>/dev/null; }
still() { [ "$(rate)" = 0 ]; }
mark
eventually drawing || fail "no frames to begin with"
xdotool windowminimize "$win"
# A line begun before the window went may still count frames.
mark
eventually still || fail "minimised, the program drew frames"
xdotool windowactivate "$win" 2>/dev/null || xdotool windowmap "$win"
mark
eventually drawing || fail "restored, the program drew no frames"

# Destroyed from outside: the program ends normally.
xdotool windowclose "$win"
ended() { ! kill -0 "$pid" 2>/dev/null; }
eventually ended || fail "the program did not end when its window went"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"

# Without a window manager.
kill "$wm"
wait "$wm" 2>/dev/null
wm=""
: >"$work/log"
rm -f "$work/windows"
PM_SCRIPT="$work/script" "$program" /k >"$work/out" 2>"$work/err" &
pid=$!
eventually found_window || fail "no window for the start-up box"
eventually logged "msgbox PM ZELK!: Invalid command line switch - 'k' - See Help" || fail "no message box for /k"
small() {
    local info x y w h
    info=$(xwininfo -id "$win")
    w=$(echo "$info" | sed -n 's/^ *Width: //p')
    h=$(echo "$info" | sed -n 's/^ *Height: //p')
    x=$(echo "$info" | sed -n 's/^ *Absolute upper-left X: *//p')
    y=$(echo "$info" | sed -n 's/^ *Absolute upper-left Y: *//p')
    [ "$w" -lt 500 ] && [ "$h" -lt 200 ] && [ $((x + w / 2 - 512)) -ge -2 ] && [ $((x + w / 2 - 512)) -le 2 ] &&
        [ $((y + h / 2 - 384)) -ge -2 ] && [ $((y + h / 2 - 384)) -le 2 ]
}
eventually small || fail "the box's window: $(xwininfo -id "$win" | grep -E 'Absolute|Width|Height')"
box_fills() { screen_is "$(geometry)"; }
eventually box_fills || fail "the box's screen $(head -1 "$work/windows") in a window of $(geometry)"
xdotool key --window "$win" Return
eventually logged "msgbox-result 1" || fail "the box did not close"
program_window() { [ "$(geometry)" = 640x480 ] && screen_is 640x480 && bars_placed; }
eventually program_window || fail "after the box, a window of $(geometry): $(head -1 "$work/windows")"

kill -TERM "$pid"
eventually ended || fail "SIGTERM did not end the program"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
exit 0
