#!/usr/bin/env bash
# The program as a process, headless, played by a script: it starts, draws,
# pauses on Ctrl+H (two shots a moment apart are the same), prints its
# statistics with PMZELK_STATS=1, and ends with status 0 on quit without
# writing the profile.
set -u
program="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/script" <<SCRIPT
wait 1500
key ctrl+h
idle
shot $work/a.png
wait 300
idle
shot $work/b.png
key ctrl+h
wait 200
quit
SCRIPT
PM_RUNTIME_DIR="$work/run" PM_HOST=headless PM_SCREEN=640x480 PM_CLOCK=1 PM_PROFILE="$work/profile" PM_SCRIPT="$work/script" \
    PMZELK_STATS=1 PM_LOG="$work/log" timeout 60 "$program" >"$work/out" 2>"$work/err"
status=$?
fail() { echo "$1"; echo "--- errors"; cat "$work/err"; exit 1; }
[ "$status" -eq 0 ] || fail "pmzelk ended with status $status"
[ -s "$work/a.png" ] && [ -s "$work/b.png" ] || fail "no screenshots"
cmp -s "$work/a.png" "$work/b.png" || fail "the screen changed while paused"
[ "$(grep -c '^pmzelk: [0-9.]* frames/s, paint thread [0-9]*% busy$' "$work/err")" -ge 2 ] ||
    fail "no statistics lines"
[ ! -e "$work/profile" ] || fail "the profile was written at the end"
[ ! -s "$work/log" ] || fail "a message box was shown: $(cat "$work/log")"

# Without a display and without PM_HOST the program says what to do.
PM_RUNTIME_DIR="$work/run" env -u DISPLAY -u WAYLAND_DISPLAY -u PM_HOST "$program" >/dev/null 2>"$work/err2"
status=$?
[ "$status" -eq 1 ] || fail "without a display the status is $status, not 1"
grep -q "PM_HOST=headless" "$work/err2" || fail "the message does not name PM_HOST=headless"
exit 0
