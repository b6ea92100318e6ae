#!/usr/bin/env bash
# The program in an SDL window when its display goes away (the program's
# connection killed, or the server ended): one line and status 1, never an
# abort. Whatever it says, the host's statistics included, starts with the
# program's name. Skipped (exit 77) when Xvfb or xdotool is missing.
set -u
program="$1"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || exit 77
work=$(mktemp -d)
xvfb=""
pid=""
trap 'kill $xvfb $pid 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/../support/xvfb.sh"
. "$(dirname "$0")/process_lib.sh"
fail() {
    echo "$1"
    [ -n "$pid" ] && describe_process "$pid"
    echo "--- errors"
    cat "$work/err" 2>/dev/null
    exit 1
}
sdl_sanitizer_options

start() {
    PM_RUNTIME_DIR="$work/run" PM_HOST=sdl PM_HOST_STATS=1 PM_SCREEN=320x240 PM_CLOCK=1 \
        PM_PROFILE="$work/profile" "$program" >/dev/null 2>"$work/err" &
    pid=$!
}
# ends_with STATUS: the program ends, with that status.
ends_with() {
    wait_gone "$pid" || fail "the program did not end"
    wait "$pid"
    local status=$?
    pid=""
    [ "$status" -eq "$1" ] || fail "the status is $status, not $1"
}
visible_window() {
    win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
    [ -n "$win" ]
}

start_xvfb 640x480

# The display goes away: the program's connection is killed, then the
# whole server ends.
for how in windowkill server; do
    start
    win=""
    # A loaded machine can take many seconds to start a program in a window.
    eventually_seconds=90 eventually visible_window || fail "$how: no SDL window"
    presenting() { grep -q ' presents/s, ' "$work/err"; }
    eventually presenting || fail "$how: no statistics of the presents"
    if [ "$how" = windowkill ]; then
        xdotool windowkill "$win"
    else
        kill "$xvfb"
        wait "$xvfb" 2>/dev/null
    fi
    ends_with 1
    [ "$(tail -n 1 "$work/err")" = "pmzelk: the X display went away" ] ||
        fail "$how: the last line is not the display's end"
    bad=$(grep -v '^pmzelk: ' "$work/err" | head -n 1)
    [ -z "$bad" ] || fail "$how: a line without the program's name: $bad"
done
exit 0
