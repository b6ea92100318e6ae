#!/usr/bin/env bash
# The SDL window's scale under X11 when PM_SCALE is unset: what the desktop
# asks through GDK_SCALE or, without it, Xft.dpi in the display's resources.
# The screen (the desktop window in the dump) is the window's size divided
# by the scale. Skipped (exit 77) without Xvfb, xdotool or xrdb.
set -u
program="$1"
for tool in Xvfb xdotool xrdb; do command -v "$tool" >/dev/null || exit 77; done
work=$(mktemp -d)
xvfb=""
pid=""
trap 'kill $xvfb $pid 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "$1"; echo "--- errors"; cat "$work/err" 2>/dev/null; exit 1; }
. "$(dirname "$0")/../support/xvfb.sh"
sdl_sanitizer_options
start_xvfb 1024x768

{
    echo idle
    for _ in $(seq 300); do printf 'dump %s/dump\nwait 200\n' "$work"; done
} >"$work/script"

field() { sed -n "s/.*\"$1\":\([0-9]*\).*/\1/p"; }
screen() {
    local desktop
    desktop=$(head -n 1 "$work/dump" 2>/dev/null)
    echo "$(field cx <<<"$desktop")x$(field cy <<<"$desktop")"
}
window() {
    win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
    [ -n "$win" ] && xdotool getwindowgeometry "$win" 2>/dev/null | sed -n 's/.*Geometry: //p'
}
# Both at once: the window may be placed after its first dump.
sizes_are() { [ "$(screen) $(window)" = "$1 $2" ]; }

# check DPI SCREEN WINDOW [ENV=VALUE...]: with that Xft.dpi (none for -),
# the screen and the window have those sizes.
check() {
    local dpi="$1" screen="$2" window="$3"
    shift 3
    xrdb -remove
    [ "$dpi" = - ] || echo "Xft.dpi: $dpi" | xrdb -merge
    rm -f "$work/dump"
    runs=$((runs + 1)) # a runtime folder each: no run meets the one before
    env -u GDK_SCALE PM_RUNTIME_DIR="$work/run$runs" PM_HOST=sdl PM_SCREEN=320x240 PM_CLOCK=1 \
        PM_PROFILE="$work/profile" PM_SCRIPT="$work/script" "$@" "$program" >/dev/null 2>"$work/err" &
    pid=$!
    eventually sizes_are "$screen" "$window" ||
        fail "Xft.dpi $dpi, $*: screen $(screen) and window $(window), not $screen and $window"
    kill "$pid"
    wait "$pid" 2>/dev/null
    pid=""
}

runs=0
check - 320x240 320x240
check - 320x240 640x480 GDK_SCALE=2
check 96 320x240 960x720 GDK_SCALE=3
check 192 320x240 640x480
check 192 320x240 320x240 PM_SCALE=1
check 192 320x240 320x240 GDK_SCALE=1
check 144 320x240 320x240
exit 0
