#!/usr/bin/env bash
# Background Mode of the program's window natively under Wayland (a headless
# sway with two outputs, no DISPLAY): Ctrl+B hides the window and shows the
# picture on the background layer of both outputs, lit and moving, with the
# screen spanning them and the frame placed over it in Background Mode;
# Shift+double click brings the window back at its old size, drawing again.
# A start in the mode (/b) is on the layer from the start. With PM_MONITOR
# naming no output the mode stays in the window, which goes on drawing, with
# one line saying why. Skipped (exit 77) without sway, grim or ImageMagick.
set -u
program="$1"
for tool in sway swaymsg grim convert setpriv; do
    command -v "$tool" >/dev/null || exit 77
done
work=$(mktemp -d)
pid=""
trap 'kill $pid 2>/dev/null; stop_sway; rm -rf "$work"' EXIT
fail() {
    echo "$1"
    echo "--- errors"
    tail -20 "$work/err" 2>/dev/null
    echo "--- sway's log"
    tail -20 "$work/sway.log"
    exit 1
}
. "$(dirname "$0")/../support/sway.sh"
. "$(dirname "$0")/../support/profile.sh"
. "$(dirname "$0")/../support/xvfb.sh" # for the sanitizers' options around SDL
sdl_sanitizer_options
unset PM_WINDOW_ID XSCREENSAVER_WINDOW PM_MONITOR PM_SCALE PM_BATTERY PM_SYSFS_ROOT PM_FULLSCREEN

start_sway 2 "default_border none" \
    "output HEADLESS-1 resolution 320x240 position 0 0" \
    "output HEADLESS-2 resolution 320x240 position 320 0"
prog=$(sway_program "$program")
busy_profile "$work/profile"

# The test says when the script goes on (`until`); the script dumps the
# windows at each step, and at the end keeps the list fresh. The first
# enters Background Mode with Ctrl+B, the second starts in it.
restore() {
    echo "until $work/restore"
    echo "hold shift"
    echo "dblclick 1 320 120"
    echo "release shift"
    echo idle
    for _ in $(seq 1200); do echo "wait 50"; echo "dump $work/windows"; done
}
{
    echo idle
    echo "dump $work/windows"
    echo "until $work/go"
    echo "key ctrl+b"
    echo idle
    echo "dump $work/windows"
    restore
} >"$work/ctrl-b.script"
{
    echo idle
    echo "dump $work/windows"
    restore
} >"$work/start.script"
chmod a+r "$work"/*.script
go() { sway_user touch "$work/$1"; }

# run SCRIPT [ENV=VALUE...] [-- ARGUMENT...]: the program on HEADLESS-1, as
# the compositor's user.
run() {
    local script="$1" env=()
    shift
    while [ $# -gt 0 ] && [ "$1" != -- ]; do env+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    rm -f "$work/windows" "$work/go" "$work/restore"
    sway_user mkdir -p -m 700 "$work/run"
    sway_msg focus output HEADLESS-1 >/dev/null
    "${sway_as[@]}" env HOME="$work/home" PM_HOST=sdl PM_SCREEN=320x240 PM_CLOCK=1 \
        PM_RUNTIME_DIR="$work/run" PM_PROFILE="$work/profile" \
        PM_SCRIPT="$work/$script.script" "${env[@]}" "$prog" "$@" >/dev/null 2>"$work/err" &
    pid=$!
}
# drawn_on WHEN OUTPUT...: the picture on each output, lit and moving.
drawn_on() {
    local when="$1" output first
    shift
    for output in "$@"; do
        drawn() { sway_shot "$work/$output.png" "$output" 2>/dev/null && shows_picture "$work/$output.png"; }
        eventually drawn || fail "$when: $output shows nothing"
        first=$(digest "$work/$output.png")
        moved() {
            sway_shot "$work/$output.png" "$output" 2>/dev/null &&
                [ "$(digest "$work/$output.png")" != "$first" ]
        }
        eventually moved || fail "$when: the picture on $output does not move"
    done
}
# on_wallpaper WHEN: the picture on both outputs, and no window of ours in
# the tree.
on_wallpaper() {
    eventually window_hidden || fail "$1: the window is still in sway's tree"
    drawn_on "$1" HEADLESS-1 HEADLESS-2
    grep -q 'Background Mode stays' "$work/err" && fail "$1: a refusal under sway"
}
stop() {
    kill -TERM "$pid"
    local status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "$1, SIGTERM: status $status"
}
screen_is() { head -1 "$work/windows" 2>/dev/null | grep -q "\"cx\":$1,\"cy\":$2,"; }
# In Background Mode the client covers the whole screen, the menu bar
# outside it as well; in the window the menu bar takes the top.
in_background() {
    local h c
    h=$(head -1 "$work/windows" | sed -n 's/.*"cy":\([0-9]*\).*/\1/p')
    c=$(grep -m1 '"class":"PM Zelk!","id":61440,' "$work/windows" | sed -n 's/.*"cy":\([0-9]*\).*/\1/p')
    [ -n "$h" ] && [ -n "$c" ] && [ "$c" -ge "$h" ]
}
# Our window in sway's tree, as its size, if it has one.
window_rect() {
    sway_msg -t get_tree 2>/dev/null | tr -d ' \n' | grep -o "\"geometry\":{[^}]*}[^{}]*\"pid\":$pid," |
        sed 's/.*"width":\([0-9]*\),"height":\([0-9]*\)}.*/\1x\2/'
}
window_shown() { [ -n "$(window_rect)" ]; }
window_hidden() { ! window_shown; }
digest() { convert "$1" rgb:- 2>/dev/null | md5sum; }

run ctrl-b
eventually window_shown || fail "no window of ours in sway's tree"
eventually screen_is 320 240 || fail "the window's screen: $(head -1 "$work/windows")"
before=$(window_rect)

# Ctrl+B: the screen spans the outputs, with the frame over it.
: >"$work/windows"
go go
spanning() { screen_is 640 240 && in_background; }
eventually spanning || fail "Ctrl+B: the screen is not the outputs' ($(head -1 "$work/windows"))"
on_wallpaper Ctrl+B

# Shift+double click: the window back as large as it was, and its screen.
go restore
back() { window_shown && screen_is 320 240 && ! in_background; }
eventually back || fail "Restore: not back in the window ($(head -1 "$work/windows"))"
same_size() { [ "$(window_rect)" = "$before" ]; }
eventually same_size || fail "the window was $before, is $(window_rect)"
drawn_on Restore HEADLESS-1
stop Restore

# Started in Background Mode (/b, as a saved one): on the wallpaper from the
# start, and the window shows once restored.
run start -- /b
eventually spanning || fail "/b: the screen is not the outputs' ($(head -1 "$work/windows"))"
on_wallpaper /b
go restore
eventually back || fail "/b, Restore: not back in the window ($(head -1 "$work/windows"))"
drawn_on "/b, Restore" HEADLESS-1
stop "/b, Restore"

# No output by that name: the mode stays in the window, with one line why.
run ctrl-b PM_MONITOR=DP-9
eventually window_shown || fail "PM_MONITOR=DP-9: no window"
go go
refused() { grep -q 'Background Mode stays in the window: .*DP-9' "$work/err"; }
eventually refused || fail "PM_MONITOR=DP-9: no line saying why the mode stays in the window"
in_window() { screen_is 320 240 && in_background && window_shown; }
eventually in_window || fail "PM_MONITOR=DP-9: not in the window ($(head -1 "$work/windows"))"
[ "$(grep -c 'Background Mode' "$work/err")" -eq 1 ] || fail "PM_MONITOR=DP-9: more than one line"
drawn_on PM_MONITOR=DP-9 HEADLESS-1
stop PM_MONITOR=DP-9
exit 0
