#!/usr/bin/env bash
# The program chosen in the real XScreenSaver daemon under Xvfb: after
# `pmzelk-xscreensaver add` on a ~/.xscreensaver with settings and hacks
# around its list, the file has one line more and nothing else changed;
# `xscreensaver-command -select` of our hack runs the program in the
# daemon's window (XSCREENSAVER_WINDOW), it draws there, and it ends when
# the daemon unblanks. `remove` gives the file back byte for
# byte and has the running daemon restart. A malformed file is refused with
# one line and left as it was, with no temporary file beside it.
#
# XScreenSaver launches no hack as root, so as root the test goes on as
# nobody (unprivileged.sh).
# Skipped (exit 77) without Xvfb or XScreenSaver.
set -u
for tool in Xvfb xscreensaver xscreensaver-command convert import; do
    command -v "$tool" >/dev/null || exit 77
done
[ -r /etc/X11/app-defaults/XScreenSaver ] || exit 77
if [ "$1" != "--inside" ]; then
    . "$(dirname "$0")/unprivileged.sh"
    unprivileged "$0" "$1" "$2"
fi
work="$2"
program="$3"
command="$4"
xvfb=""
daemon=""
trap 'xscreensaver-command -exit >/dev/null 2>&1; kill $daemon $xvfb 2>/dev/null' EXIT
fail() {
    echo "$1"
    echo "--- the daemon's log"
    tail -30 "$work/daemon.log" 2>/dev/null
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

cat >"$HOME/.xscreensaver" <<'EOF'
# XScreenSaver Preferences File
timeout:	0:30:00
fade:		False
unfade:		False
lock:		False
mode:		random
selected:	-1

programs:								      \
				maze -root				    \n\
- GL: 				superquadrics -root			    \n\
  "Qix (solid)"  qix -root -solid -segments 100		    \n\


pointerHysteresis:	10
EOF
cp "$HOME/.xscreensaver" "$work/original"

"$command" add >"$work/out" 2>&1 || fail "add: $(cat "$work/out")"
diff "$work/original" "$HOME/.xscreensaver" >"$work/diff"
[ "$(grep -c '^[<>]' "$work/diff")" -eq 1 ] && grep -qF "> 				\"PM Zelk!\"  $program	\\n\\" "$work/diff" ||
    fail "add did more than add one line: $(cat "$work/diff")"

xscreensaver -no-splash -verbose >"$work/daemon.log" 2>&1 &
daemon=$!
eventually xscreensaver-command -version >/dev/null 2>&1 || fail "the daemon did not start"

# Ours is the fourth hack of the list.
xscreensaver-command -select 4 >/dev/null || fail "the daemon refused -select 4"
hack() { pgrep -u "$(id -u)" -f "^$program\$"; }
eventually_seconds=60 eventually hack >/dev/null || fail "the daemon did not run the program"
pid=$(hack)
tr '\0' '\n' <"/proc/$pid/environ" | grep -q '^XSCREENSAVER_WINDOW=0x' ||
    fail "the program was not given the daemon's window"
# It draws: the screen is neither as it was nor black, and it moves.
eventually_seconds=60 eventually drawn || fail "the program drew nothing on the screen"
first=$(picture)
moved() { [ "$(picture)" != "$first" ]; }
eventually moved || fail "the picture on the screen does not move"

xscreensaver-command -deactivate >/dev/null || fail "the daemon refused -deactivate"
running() { ! kill -0 "$pid" 2>/dev/null; }
eventually running || fail "the program still runs after the daemon unblanked"

# The daemon answers again once it has unblanked.
eventually xscreensaver-command -version >/dev/null 2>&1 || fail "the daemon no longer answers"
"$command" remove >"$work/out" 2>&1 || fail "remove: $(cat "$work/out")"
cmp -s "$work/original" "$HOME/.xscreensaver" || fail "remove did not give the file back:
$(diff "$work/original" "$HOME/.xscreensaver")"
grep -q "read it again" "$work/out" || fail "remove did not tell the daemon: $(cat "$work/out")"
restarted() { grep -q "ClientMessage RESTART" "$work/daemon.log"; }
eventually restarted || fail "the daemon was not told to restart"

# A file that cannot be read is left alone.
printf 'timeout: 0:30:00\nlock False\n' >"$HOME/.xscreensaver"
cp "$HOME/.xscreensaver" "$work/malformed"
status=0
"$command" add >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "a malformed file: status $status"
[ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "line 2" "$work/err" ||
    fail "a malformed file was not said on one line: $(cat "$work/err")"
cmp -s "$work/malformed" "$HOME/.xscreensaver" || fail "a malformed file was changed"
[ "$(ls -A "$HOME")" = ".xscreensaver" ] || fail "files were left beside it: $(ls -A "$HOME")"
# The sanitizers' reports of the program, when it was built with them.
grep -E 'Sanitizer|runtime error' "$work/daemon.log" && fail "the program's run was reported"
exit 0
