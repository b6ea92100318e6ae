#!/usr/bin/env bash
# The Wayland wallpaper on a compositor without layer-shell (weston's
# headless backend): one line that names the missing protocol, status 1.
# Skipped (exit 77) without weston.
set -u
program="$1"
command -v weston >/dev/null || exit 77
work=$(mktemp -d)
weston=""
trap 'kill $weston 2>/dev/null; wait $weston 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "$1"; echo "--- errors"; cat "$work/err"; echo "--- weston"; tail -20 "$work/weston.log"; exit 1; }
. "$(dirname "$0")/../support/wait.sh"
mkdir -m 700 "$work/xdg"
export XDG_RUNTIME_DIR="$work/xdg" PM_RUNTIME_DIR="$work/run" PM_PROFILE="$work/profile"
unset DISPLAY PM_MONITOR
weston --backend=headless-backend.so --socket=wayland-pm --idle-time=0 --no-config \
    >"$work/weston.log" 2>&1 &
weston=$!
up() { [ -S "$XDG_RUNTIME_DIR/wayland-pm" ] || ! kill -0 "$weston" 2>/dev/null; }
eventually up && kill -0 "$weston" 2>/dev/null || fail "weston did not start"

status=0
WAYLAND_DISPLAY=wayland-pm PM_HOST=wallpaper timeout 60 "$program" >"$work/out" 2>"$work/err" ||
    status=$?
[ "$status" -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] &&
    grep -q "does not offer layer-shell (zwlr_layer_shell_v1)" "$work/err" ||
    fail "status $status"
exit 0
