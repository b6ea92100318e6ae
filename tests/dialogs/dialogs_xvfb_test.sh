#!/usr/bin/env bash
# The dialogs in a real SDL window under Xvfb, driven with xdotool: Options
# refuses a bad number with its message and closes on Escape; in Active
# Shapes, Space toggles the focused preview and a click another, keypad Enter
# is Ok; the saved settings then hold the new shapes. Skipped (exit 77) when
# Xvfb, xdotool, xprop or ImageMagick is missing.
set -u
program="$1"
for tool in Xvfb xdotool xprop import; do command -v "$tool" >/dev/null || exit 77; done
work=$(mktemp -d)
xvfb=""
pid=""
trap 'kill $xvfb $pid 2>/dev/null; rm -rf "$work"' EXIT

fail() { echo "$1"; echo "--- log"; cat "$work/log" 2>/dev/null; echo "--- errors"; cat "$work/err" 2>/dev/null; exit 1; }
. "$(dirname "$0")/../support/xvfb.sh"

start_xvfb
eventually xdotool getmouselocation >/dev/null 2>&1 || { echo "Xvfb on $DISPLAY does not answer"; exit 1; }

sdl_sanitizer_options
PM_HOST=sdl PM_DESKTOP=1 PM_SCREEN=800x600 PM_CLOCK=1 PM_PROFILE="$work/profile" PM_LOG="$work/log" \
    PM_RUNTIME_DIR="$work/run" "$program" >"$work/out" 2>"$work/err" &
pid=$!
win=""
found() { win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1); [ -n "$win" ]; }
eventually found || fail "no SDL window"
xdotool windowmove --sync "$win" 0 0
# The keys go where the pointer is: over the frame's client.
xdotool mousemove --window "$win" 400 500
logged() {
    local n
    n=$(grep -c "^$1\$" "$work/log" 2>/dev/null)
    [ "${n:-0}" -ge "${2:-1}" ]
}

# A pel of the screen, y from the bottom as the program counts.
pel() {
    import -window root "$work/shot.png" 2>/dev/null || return 1
    convert "$work/shot.png" -crop "1x1+$1+$((599 - $2))" -depth 8 txt:- | tail -1 |
        grep -o '#[0-9A-F]\{6\}'
}
is() { [ "$(pel "$1" "$2")" = "$3" ]; }
# Each dialog is up when pels of it show where the dump of the headless run
# at this screen size puts them: for Options the dialog's grey below its
# Color Cycle field and the white inside Min Mass's; for Active Shapes the
# grey between the Rectangle's and the Star's previews and the white inside
# the Star's.
options_up() { is 220 200 "#CCCCCC" && is 540 346 "#FFFFFF"; }
options_gone() { ! options_up; }
shapes_up() { is 278 310 "#CCCCCC" && is 292 333 "#FFFFFF"; }
shapes_gone() { ! shapes_up; }

# The program takes keys once its frame is active: the host window then
# bears the program's title. Each key below is sent once, when the state
# before it shows.
named() { xprop -id "$win" WM_NAME 2>/dev/null | grep -qx 'WM_NAME(STRING) = "PM Zelk!"'; }
eventually named || fail "the program's frame did not become active"

# Options: Min Tubes "1" is refused; the box goes with Enter, the dialog with
# Escape.
xdotool key ctrl+o
eventually options_up || fail "Ctrl+O did not open Options"
xdotool type 1
xdotool key Return
eventually logged "msgbox PM Zelk!: Invalid Minimum Number of Tubes" ||
    fail "Options did not refuse Min Tubes 1"
xdotool key Return
eventually logged "msgbox-result 1" || fail "the message box did not close"
xdotool key Escape
eventually options_gone || fail "Escape did not close Options"

xdotool key ctrl+s
eventually shapes_up || fail "Active Shapes did not open"
# Space on the focused Rectangle, a click on the Star (the screen is shown
# 1:1, y flipped): each shows inverted, dark green turned to FF7FFF.
xdotool key space
eventually is 237 310 "#FF7FFF" || fail "Space did not toggle the Rectangle"
xdotool mousemove --window "$win" 318 $((599 - 310)) click 1
eventually is 318 310 "#FF7FFF" || fail "the click did not toggle the Star"
xdotool key KP_Enter
eventually shapes_gone || fail "keypad Enter did not close Active Shapes"
xdotool key ctrl+w
saved() { grep -q '^PMZELK!=' "$work/profile" 2>/dev/null; }
eventually saved || fail "the settings were not saved"
# fsActiveShapes at byte 20: rectangle 2 + star 4 + octagon 16 = 22.
shapes=$(sed -n 's/^PMZELK!=//p' "$work/profile" | cut -c41-44)
[ "$shapes" = "1600" ] || fail "the saved shapes are $shapes, not 1600 (22)"

xdotool key alt+F4
ended() { ! kill -0 "$pid" 2>/dev/null; }
eventually ended || fail "Alt+F4 did not end the program"
wait "$pid" || fail "pmzelk ended with status $?"
[ "$(grep -c '^msgbox ' "$work/log")" -eq 1 ] || fail "unexpected messages"
exit 0
