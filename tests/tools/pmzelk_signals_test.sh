#!/usr/bin/env bash
# SIGINT, SIGTERM and SIGHUP end the program through its normal path: status
# 0, the closing statistics line last, every line on standard error from
# "pmzelk: ". Two signals before the program could answer the first end it at
# once, by the signal.
set -u
program="$1"
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/process_lib.sh"

stats='^pmzelk: [0-9.]* frames/s, paint thread [0-9]*% busy'
for sig in INT TERM HUP; do
    start_headless "$program"
    # The paint thread starts after the frame exists: from then on a signal
    # has a window to close.
    wait_for_thread "$pid" paint || fail "SIG$sig: the program did not start"
    kill -s "$sig" "$pid"
    wait_gone "$pid" || fail "SIG$sig did not end the program"
    wait "$pid"
    status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "after SIG$sig the status is $status, not 0"
    tail -n 1 "$work/err" | grep -q "$stats" || fail "SIG$sig: the last line is not the statistics"
    bad=$(grep -v '^pmzelk: ' "$work/err" | head -n 1)
    [ -z "$bad" ] || fail "SIG$sig: a line without the program's name: $bad"
    [ ! -e "$work/profile" ] || fail "SIG$sig: the profile was written"
done

# A dialog up when the signal comes does not keep the program alive. The
# script's picture shows that the dialog is up.
printf 'idle\nkey ctrl+o\nidle\nshot %s\nwait 600000\n' "$work/dialog.png" >"$work/dialog.script"
start_headless "$program" PM_SCRIPT="$work/dialog.script"
for _ in $(seq 400); do [ -s "$work/dialog.png" ] && break; sleep 0.05; done
[ -s "$work/dialog.png" ] || fail "the Options dialog did not come up"
kill -TERM "$pid"
wait_gone "$pid" || fail "SIGTERM with the Options dialog up did not end the program"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "SIGTERM with the Options dialog up: status $status, not 0"

# A signal while the start waits for the start-up lock ends the wait: the
# program is gone long before the wait's own limit (10 s), although the lock
# is still held, and not by the signal.
rm -rf "$work/run"
mkdir -m 700 "$work/run"
exec 7>"$work/run/.startup"
flock 7
start_headless "$program" 7>&-
# The program's own threads first: until it has them, the descriptor may be
# the shell's copy in the child it forked.
waiting() {
    thread_names "$pid" | grep -qx desktop && ls -l "/proc/$pid/fd" 2>/dev/null | grep -q '/\.startup$'
}
for _ in $(seq 400); do waiting && break; sleep 0.05; done
waiting || fail "the program does not wait for the start-up lock"
kill -TERM "$pid"
limit=$((SECONDS + 7))
while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$limit" ]; do sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "SIGTERM did not end the wait for the start-up lock"
wait "$pid"
status=$?
pid=""
[ "$status" -lt 128 ] || fail "SIGTERM in the start-up lock's wait: status $status"
exec 7>&-
rm -rf "$work/run"

# Stopped, the process cannot answer; two signals wait for it, and the
# second ends it by its default action.
start_headless "$program"
wait_for_thread "$pid" paint || fail "the program did not start"
kill -STOP "$pid"
kill -INT "$pid"
kill -TERM "$pid"
kill -CONT "$pid"
wait_gone "$pid" || fail "a second signal did not end the program"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 130 ] || [ "$status" -eq 143 ] || fail "after two signals the status is $status"
exit 0
