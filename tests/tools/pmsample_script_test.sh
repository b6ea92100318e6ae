#!/usr/bin/env bash
# pmsample headless, driven by a PM_SCRIPT file: the click, the double click
# and a key arrive as messages, the shot is written, and quit ends it with
# status 0.
set -u
sample="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/script" <<SCRIPT
# The frame is centred: (400, 300) is inside its client.
wait 200
idle
click 1 400 300
wait 600
dblclick 1 410 300
key ctrl+r
idle
shot $work/shot.png
quit
SCRIPT
PM_RUNTIME_DIR="$work/run" PM_HOST=headless PM_SCREEN=800x600 PM_SCRIPT="$work/script" timeout 60 "$sample" >"$work/out" 2>"$work/err"
status=$?
fail() { echo "$1"; echo "--- output"; cat "$work/out"; echo "--- errors"; cat "$work/err"; exit 1; }
[ "$status" -eq 0 ] || fail "pmsample ended with status $status"
grep -q "^WM_BUTTON1DOWN x=196 y=146 " "$work/out" || fail "the click did not arrive at (196, 146) in the client"
[ "$(grep -c '^WM_BUTTON1DBLCLK x=206 y=146 ' "$work/out")" -eq 1 ] || fail "no double click"
grep -q "^WM_CHAR flags=0x00[2-3][0-9a-f] repeat=1 scan=[0-9]* char=0x72 vkey=0x0000" "$work/out" ||
    fail "no ctrl+r key"
[ -s "$work/shot.png" ] || fail "no screenshot"
exit 0
