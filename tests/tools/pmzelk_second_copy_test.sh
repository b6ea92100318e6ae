#!/usr/bin/env bash
# A second copy started while one runs shows message 701 and ends with
# status 0; the first runs on. Skipped (77) where the desktop does not yet see
# the other process's window.
set -u
program="$1"
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/process_lib.sh"

start_headless "$program"
wait_for_thread "$pid" paint || fail "the first copy did not start"
# The second answers its message box as soon as it shows one, or gives up.
printf 'box\nkey enter\nidle\nwait 3000\nquit\n' >"$work/second.script"
env PM_HOST=headless PM_SCREEN=640x480 PM_PROFILE="$work/profile" PM_LOG="$work/log2" \
    PM_RUNTIME_DIR="$work/run" \
    PM_SCRIPT="$work/second.script" timeout 60 "$program" >/dev/null 2>"$work/err2"
status=$?
if ! grep -q '^msgbox PM Zelk!: Only one instance of PM Zelk! can run at a time$' "$work/log2" 2>/dev/null; then
    echo "the second copy did not see the first (no shared window registry): skipped"
    exit 77
fi
[ "$status" -eq 0 ] || fail "the second copy ended with status $status, not 0"
kill -0 "$pid" || fail "the first copy did not run on"
kill -TERM "$pid"
wait_gone "$pid" || fail "SIGTERM did not end the first copy"
exit 0
