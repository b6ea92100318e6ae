#!/usr/bin/env bash
# xsecurelock with our saver under Xvfb (XSECURELOCK_SAVER names it by its
# path here, as the test cannot put it in xsecurelock's helper folder): the
# lock screen runs the program in xsecurelock's window (XSCREENSAVER_WINDOW),
# it draws there and says nothing (no switch of xsecurelock's reaches it),
# and it ends when the lock ends. As root the test goes on as nobody
# (unprivileged.sh). Skipped (exit 77) without Xvfb or xsecurelock.
set -u
for tool in Xvfb xsecurelock convert import; do
    command -v "$tool" >/dev/null || exit 77
done
if [ "$1" != "--inside" ]; then
    . "$(dirname "$0")/unprivileged.sh"
    unprivileged "$0" "$1" "$2"
fi
work="$2"
program="$3"
saver="$4"
xvfb=""
lock=""
trap 'kill $lock $xvfb 2>/dev/null' EXIT
fail() {
    echo "$1"
    echo "--- xsecurelock's log"
    tail -30 "$work/lock.log" 2>/dev/null
    exit 1
}
. "$work/test/support/xvfb.sh"
unset PM_HOST PM_WINDOW_ID XSCREENSAVER_WINDOW
export PM_RUNTIME_DIR="$work/run" PM_PROFILE="$work/profile"
# The module ends at once on SIGTERM (_exit), which ThreadSanitizer takes
# for a leak when a thread of ours has just ended and is not joined yet.
export TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}atexit_sleep_ms=0:report_thread_leaks=0"
sdl_sanitizer_options
start_xvfb 640x480
# The desktop before the saver starts, to see what it draws.
watch_root

# The saver as built, running this test's copy of the program.
sed -i "s|^exec /.*/pmzelk\$|exec $program|" "$saver"
chmod +x "$saver"
grep -qx "exec $program" "$saver" || fail "the saver does not end in an exec of the program: $(cat "$saver")"

XSECURELOCK_SAVER="$saver" xsecurelock >"$work/lock.log" 2>&1 &
lock=$!
hack() { pgrep -u "$(id -u)" -f "^$program\$"; }
eventually_seconds=60 eventually hack >/dev/null || fail "xsecurelock did not run the program"
pid=$(hack)
tr '\0' '\n' <"/proc/$pid/environ" | grep -q '^XSCREENSAVER_WINDOW=' ||
    fail "the program was not given xsecurelock's window"
# It draws: the screen is neither as it was nor black, and it moves.
eventually_seconds=60 eventually drawn || fail "the program drew nothing on the lock screen"
first=$(picture)
moved() { [ "$(picture)" != "$first" ]; }
eventually moved || fail "the picture on the lock screen does not move"

kill -TERM "$lock"
ended() { ! kill -0 "$pid" 2>/dev/null; }
eventually ended || fail "the program still runs after the lock ended"
wait "$lock" 2>/dev/null
lock=""
grep -q '^pmzelk:' "$work/lock.log" && fail "the program said: $(grep '^pmzelk:' "$work/lock.log")"
# The sanitizers' reports of the program, when it was built with them.
grep -E 'Sanitizer|runtime error' "$work/lock.log" && fail "the program's run was reported"
exit 0
