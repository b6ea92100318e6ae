#!/usr/bin/env bash
# The program's threads carry their names (paint, desktop, script, signals;
# host in a real window under Xvfb) for top -H and debuggers.
set -u
program="$1"
work=$(mktemp -d)
pid=""
xvfb=""
trap 'for p in $pid $xvfb; do kill -KILL "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
. "$(dirname "$0")/process_lib.sh"

start_headless "$program"
for name in paint desktop script signals; do
    wait_for_thread "$pid" "$name" ||
        fail "no thread named $name; the threads: $(thread_names "$pid" | tr '\n' ' ')"
done
kill -TERM "$pid"
wait_gone "$pid" || fail "SIGTERM did not end the program"
pid=""

# The SDL driver's thread, when a server can be had.
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || exit 0
display=":$((100 + RANDOM % 800))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do DISPLAY="$display" xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
# SDL's own libraries leave a little memory behind under X11.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")/../support" && pwd)/xvfb.tsan.supp"
start_headless "$program" PM_HOST=sdl DISPLAY="$display"
wait_for_thread "$pid" host ||
    fail "no thread named host; the threads: $(thread_names "$pid" | tr '\n' ' ')"
kill -TERM "$pid"
wait_gone "$pid" || fail "SIGTERM did not end the program in a window"
exit 0
