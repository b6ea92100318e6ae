#!/usr/bin/env bash
# The program's pace in a real SDL window under Xvfb: one frame per refresh
# while the window shows; none, and next to no processor time, while the
# window is unmapped (as a window manager does when it minimises or hides
# it); frames again once it is mapped. The same with Unlimited Frames, which
# draws as fast as it can only while the window shows. Skipped (exit 77)
# when Xvfb or xdotool is missing.
set -u
program="$1"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || exit 77
work=$(mktemp -d)
xvfb=""
pid=""
trap 'kill $xvfb $pid 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "$1"; echo "--- errors"; cat "$work/err" 2>/dev/null; exit 1; }
. "$(dirname "$0")/../support/xvfb.sh"

start_xvfb

sdl_sanitizer_options
PM_RUNTIME_DIR="$work/run" PM_HOST=sdl PM_SCREEN=640x480 PM_CLOCK=1 PM_PROFILE="$work/profile" PMZELK_STATS=1 \
    "$program" >/dev/null 2>"$work/err" &
pid=$!
# A search can fail outright while windows come and go: ask again, for up to
# 30 s.
win=""
for _ in $(seq 300); do
    win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.1
done
[ -n "$win" ] || fail "no SDL window"

lines() { grep -c '^pmzelk: ' "$work/err"; }
# Waits until n more statistics lines have come; prints the last one's rate.
rate_after() {
    local want=$(($(lines) + $1))
    for _ in $(seq 200); do [ "$(lines)" -ge "$want" ] && break; sleep 0.05; done
    [ "$(lines)" -ge "$want" ] || fail "the statistics stopped"
    grep '^pmzelk: ' "$work/err" | tail -1 | sed -n 's/^pmzelk: \([0-9]*\)\..*/\1/p'
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

rate=$(rate_after 2)
[ "$rate" -ge 20 ] && [ "$rate" -le 75 ] || fail "shown, the program drew $rate frames/s"

xdotool windowunmap --sync "$win"
rate_after 1 >/dev/null # the second the unmap fell in
before=$(cpu_ticks)
rate=$(rate_after 2)
used=$(($(cpu_ticks) - before))
[ "$rate" -eq 0 ] || fail "hidden, the program drew $rate frames/s"
# Two seconds hidden: well under a tenth of one core (clock ticks of 1/100 s).
[ "$used" -le 20 ] || fail "hidden, the program used $used ticks of processor time in two seconds"

xdotool windowmap --sync "$win"
rate_after 1 >/dev/null
rate=$(rate_after 1)
[ "$rate" -ge 20 ] || fail "shown again, the program drew $rate frames/s"

kill -TERM "$pid"
wait "$pid" 2>/dev/null
pid=""

# With Unlimited Frames (Speed, then Unlimited Frames) more frames than
# refreshes while shown, and none while the window is unmapped: frames that
# nobody can see are not drawn.
printf 'idle\nkey alt+s\nkey u\nwait 600000\n' >"$work/unlimited.script"
: >"$work/err"
PM_RUNTIME_DIR="$work/run" PM_HOST=sdl PM_SCREEN=640x480 PM_CLOCK=1 PM_PROFILE="$work/profile" \
    PMZELK_STATS=1 PM_SCRIPT="$work/unlimited.script" "$program" >/dev/null 2>"$work/err" &
pid=$!
win=""
for _ in $(seq 300); do
    win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.1
done
[ -n "$win" ] || fail "Unlimited Frames: no SDL window"
unlimited=""
for _ in $(seq 20); do
    rate=$(rate_after 1)
    [ "$rate" -gt 100 ] && unlimited=1 && break
done
[ -n "$unlimited" ] || fail "Unlimited Frames shown: $rate frames/s"
xdotool windowunmap --sync "$win"
rate_after 1 >/dev/null # the second the unmap fell in
rate=$(rate_after 1)
[ "$rate" -eq 0 ] || fail "Unlimited Frames, hidden: the program drew $rate frames/s"
xdotool windowmap --sync "$win"
rate_after 1 >/dev/null
rate=$(rate_after 1)
[ "$rate" -gt 100 ] || fail "Unlimited Frames, shown again: $rate frames/s"
kill -TERM "$pid"
wait "$pid" 2>/dev/null
pid=""
exit 0
