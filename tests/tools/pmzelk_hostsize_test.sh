#!/usr/bin/env bash
# The program as a process, headless, while its host window changes size:
# the frame keeps its distance from the top edge of the screen and its title
# bar stays on the screen, read from the script's window dumps.
set -u
program="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/script" <<SCRIPT
idle
dump $work/0.json
hostsize 800 300
idle
dump $work/1.json
hostsize 500 200
idle
dump $work/2.json
hostsize 1000 700
idle
dump $work/3.json
quit
SCRIPT
PM_RUNTIME_DIR="$work/run" PM_HOST=headless PM_SCREEN=800x600 PM_CLOCK=1 PM_PROFILE="$work/profile" PM_SCRIPT="$work/script" \
    PM_LOG="$work/log" timeout 60 "$program" >"$work/out" 2>"$work/err"
status=$?
fail() { echo "$1"; echo "--- errors"; cat "$work/err"; exit 1; }
[ "$status" -eq 0 ] || fail "pmzelk ended with status $status"

field() { sed -n "s/.*\"$1\":\(-\{0,1\}[0-9]*\).*/\1/p"; }
frame_of() { grep '"class":"#frame"' "$1" | grep '"text":"PM Zelk!"'; }
# The frame's distance from the top edge, and its title bar on the screen.
check() {
    local dump="$work/$1.json" width="$2" height="$3" from_top="$4"
    [ -s "$dump" ] || fail "no dump $1"
    local frame hwnd bar
    frame=$(frame_of "$dump")
    hwnd=$(field hwnd <<<"$frame")
    bar=$(grep '"class":"#titlebar"' "$dump" | grep "\"parent\":$hwnd,")
    [ -n "$bar" ] || fail "dump $1: no title bar of the frame"
    local x y cx cy
    x=$(field x <<<"$bar") y=$(field y <<<"$bar") cx=$(field cx <<<"$bar") cy=$(field cy <<<"$bar")
    # A title bar wider than the screen shows its left end.
    local right=$((x + cx))
    [ "$cx" -le "$width" ] || right=$((x + 1))
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ "$right" -le "$width" ] && [ $((y + cy)) -le "$height" ] ||
        fail "dump $1: the title bar at $x,$y ${cx}x$cy is not on the ${width}x$height screen"
    if [ -n "$from_top" ]; then
        local top=$(($(field y <<<"$frame") + $(field cy <<<"$frame")))
        [ $((height - top)) -eq "$from_top" ] ||
            fail "dump $1: the frame is $((height - top)) pels from the top, not $from_top"
    fi
}
start=$(frame_of "$work/0.json")
gap=$((600 - $(field y <<<"$start") - $(field cy <<<"$start")))
check 0 800 600 "$gap"
check 1 800 300 "$gap"
check 2 500 200 "" # smaller than the frame: its title bar is moved back in
check 3 1000 700 ""
[ ! -s "$work/log" ] || fail "a message box was shown: $(cat "$work/log")"
exit 0
