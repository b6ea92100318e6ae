#!/usr/bin/env bash
# A second start under Xvfb with openbox brings the running copy's window to
# the front (_NET_ACTIVE_WINDOW names it) instead of showing message 701,
# says the message on standard error and ends with status 0. When the
# running copy does not answer, the second start shows 701 after all, says
# it, and ends with 0 too.
# Skipped (exit 77) without Xvfb, openbox, xdotool or xprop.
set -u
program="$1"
tool="$2"
for t in Xvfb openbox xdotool xprop; do command -v $t >/dev/null || exit 77; done
work=$(mktemp -d)
xvfb=""
wm=""
pid=""
holder=""
trap 'exec 9>&- 2>/dev/null; [ -n "$pid" ] && kill -CONT "$pid" 2>/dev/null
      kill $pid $holder $wm $xvfb 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/process_lib.sh"
fail() {
    echo "$1"
    [ -n "$pid" ] && describe_process "$pid"
    for f in err err2 log; do echo "--- $f"; cat "$work/$f" 2>/dev/null; done
    exit 1
}
export PM_RUNTIME_DIR="$work/run" PM_PROFILE="$work/profile" PM_CLOCK=1
unset PM_WINDOW_ID XSCREENSAVER_WINDOW PM_MONITOR PM_SCREEN PM_SCALE WAYLAND_DISPLAY
. "$(dirname "$0")/../support/xvfb.sh"
. "$(dirname "$0")/../support/openbox.sh"

start_xvfb 1024x768
start_openbox "$tool" || fail "openbox does not manage windows"
sdl_sanitizer_options

printf 'wait 600000\n' >"$work/keep.script"
PM_HOST=sdl PM_SCRIPT="$work/keep.script" PM_LOG="$work/log" "$program" >/dev/null 2>"$work/err" &
pid=$!
win=""
found() { win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1); [ -n "$win" ]; }
eventually found || fail "no window of the first copy"
listening() { compgen -G "$work/run/w-$pid-*" >/dev/null && compgen -G "$work/run/r-$pid-*" >/dev/null; }
eventually listening || fail "the first copy did not publish its frame and listen"

# Another window takes the focus from it.
mkfifo "$work/hold"
"$tool" make 300 200 <"$work/hold" >"$work/id" &
holder=$!
exec 9>"$work/hold"
eventually test -s "$work/id" || fail "no other window"
other=$(($(cat "$work/id")))
other_active() { xdotool windowactivate "$other" 2>/dev/null; [ "$(active_window)" -eq "$other" ]; }
eventually other_active || fail "the other window was not activated: $(active_window)"

# The second start, as the user makes it; a box it shows is answered.
second() {
    printf 'box\nkey enter\n' >"$work/second.script"
    : >"$work/log2"
    status=0
    # Killed if it does not end: a status of 124 or 137 says it hung.
    PM_SCRIPT="$work/second.script" PM_LOG="$work/log2" timeout -k 10 60 "$program" "$@" \
        >/dev/null 2>"$work/err2" || status=$?
}
line="pmzelk: Only one instance of PM Zelk! can run at a time"
PM_HOST=sdl second
[ "$status" -eq 0 ] || fail "the second start ended with status $status"
grep -qxF "$line" "$work/err2" || fail "the second start did not say 701 on standard error"
[ ! -s "$work/log2" ] || fail "the second start showed a box although the first came up"
first_active() { [ "$(active_window)" -eq "$win" ]; }
eventually first_active || fail "the first copy's window $win is not active: $(active_window)"
kill -0 "$pid" || fail "the first copy did not run on"

# A first copy that does not answer (stopped): the box after all, in
# bounded time, and status 0.
kill -STOP "$pid"
PM_HOST=headless second
kill -CONT "$pid"
[ "$status" -eq 0 ] || fail "unanswered, the second start ended with status $status"
grep -qxF "$line" "$work/err2" || fail "unanswered, the second start did not say 701"
grep -qxF "msgbox PM Zelk!: Only one instance of PM Zelk! can run at a time" "$work/log2" ||
    fail "unanswered, the second start did not show 701"

kill -TERM "$pid"
wait_gone "$pid" || fail "SIGTERM did not end the first copy"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "SIGTERM: status $status"
exit 0
