#!/usr/bin/env bash
# Background Mode through the program as a process, headless, played by
# scripts: a double click enters it and the pop-up menu's Save writes it into
# the profile; the next start comes up in it, the pop-up menu's Restore
# leaves it, and Ctrl+W (which reaches the window again) saves it as off.
# Neither run shows a message box, and both end with status 0.
set -u
program="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; echo "--- errors"; cat "$work/err"; echo "--- log"; cat "$work/log"; exit 1; }
run() {
    PM_HOST=headless PM_SCREEN=640x480 PM_CLOCK=1 PM_PROFILE="$work/profile" PM_SCRIPT="$1" \
        PM_LOG="$work/log" PM_RUNTIME_DIR="$work/run" timeout 60 "$program" >"$work/out" 2>"$work/err"
}
# The settings block's fBackground word (bytes 38 and 39) as the profile holds it.
background_word() {
    sed -n 's/^PMZELK!=//p' "$work/profile" | cut -c77-80
}

cat >"$work/enter" <<SCRIPT
wait 1500
idle
dblclick 1 320 240
idle
wait 300
hold shift
click 2 200 300
release shift
idle
key s
idle
quit
SCRIPT
run "$work/enter"
status=$?
[ "$status" -eq 0 ] || fail "entering: pmzelk ended with status $status"
[ ! -s "$work/log" ] || fail "entering: a message box was shown"
[ "$(background_word)" = "0100" ] || fail "entering: saved fBackground is '$(background_word)', not 0100"

cat >"$work/leave" <<SCRIPT
wait 1500
idle
hold shift
click 2 200 300
release shift
idle
key r
idle
key ctrl+w
idle
quit
SCRIPT
run "$work/leave"
status=$?
[ "$status" -eq 0 ] || fail "leaving: pmzelk ended with status $status"
[ ! -s "$work/log" ] || fail "leaving: a message box was shown"
[ "$(background_word)" = "0000" ] || fail "leaving: saved fBackground is '$(background_word)', not 0000"
exit 0
