#!/usr/bin/env bash
# The program as a screen-saver module under Xvfb: started with
# XSCREENSAVER_WINDOW naming a window that a small X client made, it draws
# into that window, filling it and changing it from one read to the next; it
# follows a resize; it makes no window of its own and publishes none; a
# normal copy started beside it is not stopped by it; SIGTERM ends it within
# a second with status 0. The saver's own switches (--window-id, -root)
# are not the user's. A bad window id is one line and status 1.
# Skipped (exit 77) without Xvfb.
set -u
program="$1"
tool="$2"
command -v Xvfb >/dev/null || exit 77
work=$(mktemp -d)
xvfb=""
pid=""
holder=""
trap 'exec 9>&- 2>/dev/null; kill $xvfb $pid $holder 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "$1"; echo "--- errors"; cat "$work/err" 2>/dev/null; exit 1; }
. "$(dirname "$0")/../support/xvfb.sh"

start_xvfb 800x600
export PM_RUNTIME_DIR="$work/run" PM_PROFILE="$work/profile" PM_LOG="$work/log"
# ThreadSanitizer waits a second at every exit, which is not the module's.
# The module ends at once on SIGTERM (_exit), which ThreadSanitizer takes
# for a leak when a thread of ours has just ended and is not joined yet.
export TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}atexit_sleep_ms=0:report_thread_leaks=0"
unset PM_HOST PM_WINDOW_ID XSCREENSAVER_WINDOW

# The screen saver's part: a window, kept while our end of the pipe is open.
mkfifo "$work/hold"
"$tool" make 320 240 <"$work/hold" >"$work/id" &
holder=$!
exec 9>"$work/hold"
for _ in $(seq 100); do [ -s "$work/id" ] && break; sleep 0.1; done
win=$(cat "$work/id")
[ -n "$win" ] || fail "the X client made no window"

# read_until COND: reads the window until the line "W H DIGEST UNFILLED"
# satisfies COND (an awk condition), for up to 20 s; prints that line.
read_until() {
    local line
    for _ in $(seq 200); do
        line=$("$tool" read "$win")
        if echo "$line" | awk "{ exit !($1) }"; then
            echo "$line"
            return 0
        fi
        sleep 0.1
    done
    echo "$line"
    return 1
}

# Started as a saver's preview starts it: the window in the environment and
# on the command line, whose switches are the saver's and not reported.
XSCREENSAVER_WINDOW="$win" "$program" --window-id "$win" -root >"$work/out" 2>"$work/err" &
pid=$!
first=$(read_until '$4 == 0') || fail "the window was never filled: $first"
grep -q "^msgbox" "$work/log" 2>/dev/null && fail "the saver's switches said: $(cat "$work/log")"
set -- $first
[ "$1x$2" = "320x240" ] || fail "the window changed size: $first"
digest=$3
second=$(read_until "\$4 == 0 && \$3 != \"$digest\"") || fail "the picture did not change: $second"

# No window of the program's own on the display, none in the registry.
own_windows() { xwininfo -root -tree | grep -c '"PM'; }
[ "$(own_windows)" -eq 0 ] || fail "the module made a window of its own"
[ -z "$(ls -A "$work/run" 2>/dev/null)" ] || fail "the module published a window: $(ls -A "$work/run")"

# A normal copy beside it starts (no message 701) and ends by itself.
printf 'idle\nquit\n' >"$work/quit.script"
PM_HOST=headless PM_SCRIPT="$work/quit.script" timeout 60 "$program" >/dev/null 2>"$work/err2" ||
    fail "a normal copy beside the module failed: $(cat "$work/err2")"
grep -q "Only one instance" "$work/log" 2>/dev/null && fail "the module stopped a normal copy"

# The screen follows the window's new size.
"$tool" resize "$win" 400 300
resized=$(read_until '$1 == 400 && $2 == 300 && $4 == 0') || fail "after a resize: $resized"

start=$(date +%s%N)
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
took=$((($(date +%s%N) - start) / 1000000))
pid=""
[ "$status" -eq 0 ] || fail "SIGTERM ended the module with status $status"
[ "$took" -lt 1000 ] || fail "SIGTERM took $took ms"
[ ! -e "$work/profile" ] || fail "the module wrote the profile"

# A window id that names nothing: one line, status 1.
status=0
XSCREENSAVER_WINDOW=pmzelk "$program" >/dev/null 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "a bad window id ended with status $status"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "a bad window id was not said on one line"
status=0
PM_WINDOW_ID=0x7ffffff "$program" >/dev/null 2>"$work/err" || status=$?
[ "$status" -eq 1 ] && grep -q "there is no window 0x7ffffff" "$work/err" ||
    fail "a window that is not there: status $status"
exit 0
