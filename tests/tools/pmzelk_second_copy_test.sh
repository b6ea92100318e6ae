#!/usr/bin/env bash
# A second copy started while one runs shows message 701, says it on
# standard error, and ends with status 0; the first runs on. A second copy that does not see the first is
# the fault this guards against, and fails.
set -u
program="$1"
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/process_lib.sh"

start_headless "$program"
# The first copy runs once its frame is in the window registry (a file
# "w-PID-..." of the runtime folder) for other copies to find.
published() { compgen -G "$work/run/w-$pid-*" >/dev/null; }
eventually published || fail "the first copy did not publish its frame"
# The second answers its message box as soon as it shows one, or gives up.
printf 'box\nkey enter\nidle\nwait 3000\nquit\n' >"$work/second.script"
env PM_HOST=headless PM_SCREEN=640x480 PM_PROFILE="$work/profile" PM_LOG="$work/log2" \
    PM_RUNTIME_DIR="$work/run" \
    PM_SCRIPT="$work/second.script" timeout 60 "$program" >/dev/null 2>"$work/err2"
status=$?
grep -q '^msgbox PM Zelk!: Only one instance of PM Zelk! can run at a time$' "$work/log2" 2>/dev/null ||
    fail "the second copy did not see the first: its messages: $(cat "$work/log2" 2>/dev/null)
--- its errors
$(cat "$work/err2")"
[ "$status" -eq 0 ] || fail "the second copy ended with status $status, not 0"
# A headless first copy has no host window to raise: the box, and its line.
grep -qxF "pmzelk: Only one instance of PM Zelk! can run at a time" "$work/err2" ||
    fail "the second copy did not say 701 on standard error: $(cat "$work/err2")"
kill -0 "$pid" || fail "the first copy did not run on"
kill -TERM "$pid"
wait_gone "$pid" || fail "SIGTERM did not end the first copy"
exit 0
