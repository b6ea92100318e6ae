#!/usr/bin/env bash
# Background Mode in the program's own window under Xvfb: with a window
# manager (openbox), Ctrl+B moves the picture onto a desktop-type window of
# the same process, over the whole monitor, and unmaps the host window;
# Shift+right click there opens the pop-up menu, whose Restore Zelk maps the
# host window again where it was and as large. Without a window manager (the
# one that ran has gone) the mode stays in the window, and one line on
# standard error says why.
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
fail() { echo "$1"; echo "--- errors"; cat "$work/err" 2>/dev/null; exit 1; }
export PM_RUNTIME_DIR="$work/run" PM_PROFILE="$work/profile" PM_LOG="$work/log" PM_CLOCK=1
export PM_SCREEN=400x300
unset PM_WINDOW_ID XSCREENSAVER_WINDOW PM_MONITOR PM_SCALE PM_HOST PM_FULLSCREEN WAYLAND_DISPLAY
. "$(dirname "$0")/../support/xvfb.sh"
. "$(dirname "$0")/../support/openbox.sh"
start_xvfb 800x600

start_openbox "$tool" || fail "openbox does not manage windows"
managed() { xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q "$(printf '0x%x' "$(($1))")"; }
sdl_sanitizer_options

# The script keeps the window list fresh, so the test can wait for states.
{
    echo idle
    echo "dump $work/windows"
    for _ in $(seq 2400); do echo "wait 50"; echo "dump $work/windows"; done
} >"$work/script"
start() {
    : >"$work/windows"
    PM_SCRIPT="$work/script" "$program" "$@" >/dev/null 2>"$work/err" &
    pid=$!
    win=""
    found() {
        win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
        [ -n "$win" ] && [ -s "$work/windows" ]
    }
    eventually found || fail "no window"
}
# A start in Background Mode: the wallpaper, without the host window.
start_on_wallpaper() {
    : >"$work/windows"
    PM_SCRIPT="$work/script" "$program" "$@" >/dev/null 2>"$work/err" &
    pid=$!
    win=""
    started() { wallpaper=$(desktop_window) && [ -s "$work/windows" ]; }
    eventually started || fail "$*: no wallpaper at the start"
}
# The placement of a window on the X screen, and whether it is mapped.
geometry() {
    xwininfo -id "$1" 2>/dev/null | sed -n 's/^ *\(Absolute upper-left [XY]\|Width\|Height\): *//p' |
        tr '\n' ' '
}
mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
unmapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsUnMapped'; }
# The window of our process whose type is the desktop's, if any.
desktop_window() {
    local w
    for w in $(xdotool search --pid "$pid" 2>/dev/null); do
        if mapped "$w" && xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null |
            grep -q '= _NET_WM_WINDOW_TYPE_DESKTOP$'; then
            echo "$w"
            return 0
        fi
    done
    return 1
}
screen_is() { head -1 "$work/windows" | grep -q "\"cx\":$1,\"cy\":$2,"; }
# In Background Mode the client covers the whole screen, the menu bar
# outside it as well; in the program window the menu bar takes the top.
in_background() {
    local h c
    h=$(head -1 "$work/windows" | sed -n 's/.*"cy":\([0-9]*\).*/\1/p')
    c=$(grep -m1 '"class":"PM Zelk!","id":61440,' "$work/windows" | sed -n 's/.*"cy":\([0-9]*\).*/\1/p')
    [ -n "$h" ] && [ -n "$c" ] && [ "$c" -ge "$h" ]
}
focus() {
    xdotool windowfocus "$1" 2>/dev/null
    has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
    eventually has_focus "$1" || fail "window $1 did not get the keyboard focus"
}
stop() {
    kill -TERM "$pid"
    local status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "ended with status $status"
}

# ---- with a window manager
start
host_managed() { managed "$win" && mapped "$win"; }
eventually host_managed || fail "openbox does not manage the host window"
before=$(geometry "$win")
focus "$win"
xdotool key ctrl+b
wallpaper=""
on_wallpaper() { wallpaper=$(desktop_window) && unmapped "$win"; }
eventually on_wallpaper || fail "Ctrl+B: no desktop-type window, or the host window is mapped"
xprop -id "$wallpaper" _NET_WM_PID | grep -q "= $pid\$" ||
    fail "the wallpaper is not the program's: $(xprop -id "$wallpaper" _NET_WM_PID)"
[ "$(geometry "$wallpaper")" = "0 0 800 600 " ] || fail "wallpaper placement: $(geometry "$wallpaper")"
# The screen is the monitor's, with the frame over it in Background Mode.
wallpaper_screen() { screen_is 800 600 && in_background; }
eventually wallpaper_screen || fail "screen on the wallpaper: $(head -1 "$work/windows")"

# Shift+right click: the pop-up menu at the pointer; Restore Zelk is the
# item above the last (Quit Zelk), each as high as the menu bar.
xdotool mousemove 400 300
focus "$wallpaper"
xdotool keydown shift click 3 keyup shift
menu=""
menu_up() {
    menu=$(grep '"class":"#menu","id":66,' "$work/windows" | grep '"visible":true' | grep -v '"cx":0,')
    [ -n "$menu" ]
}
eventually menu_up || fail "no pop-up menu"
echo "$menu" | grep -q '"~Restore Zelk","~Quit Zelk"\]' || fail "pop-up: $menu"
x=$(echo "$menu" | sed 's/.*"x":\([-0-9]*\),.*/\1/')
y=$(echo "$menu" | sed 's/.*"y":\([-0-9]*\),.*/\1/')
# Screen coordinates rise from the bottom; X's fall from the top.
xdotool mousemove $((x + 20)) $((600 - 1 - (y + 32))) click 1
back() { mapped "$win" && ! desktop_window >/dev/null && screen_is 400 300 && ! in_background; }
eventually back || fail "Restore Zelk: not back in the window ($(head -1 "$work/windows"))"
same_place() { [ "$(geometry "$win")" = "$before" ]; }
eventually same_place || fail "host window was at $before, is at $(geometry "$win")"
grep -q 'Background Mode stays' "$work/err" && fail "a refusal with a window manager"
stop

# A start in Background Mode (/b, or saved so) is the wallpaper from the
# start, over the whole monitor.
start_on_wallpaper /b
eventually wallpaper_screen || fail "/b: screen $(head -1 "$work/windows")"
hidden() {
    local w
    for w in $(xdotool search --pid "$pid" 2>/dev/null); do
        if [ "$w" != "$wallpaper" ] && mapped "$w"; then return 1; fi
    done
    return 0
}
eventually hidden || fail "/b: the host window is mapped beside the wallpaper"
stop

# ---- without one: the manager has gone, its check window with it.
kill "$wm"
wait "$wm" 2>/dev/null
wm=""
start
focus "$win"
xdotool key ctrl+b
in_window() { screen_is 400 300 && in_background; }
eventually in_window || fail "without a window manager: not in Background Mode in the window"
said() { [ "$(grep -c '^pmzelk: Background Mode stays in the window: ' "$work/err")" -eq 1 ]; }
eventually said || fail "without a window manager: no line (or more than one) saying why"
grep -q 'no window manager' "$work/err" || fail "the line does not say why"
mapped "$win" || fail "without a window manager the host window went away"
desktop_window >/dev/null && fail "without a window manager a desktop-type window was made"
stop
exit 0
