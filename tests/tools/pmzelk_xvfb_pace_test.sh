#!/usr/bin/env bash
# The program's pace in a real SDL window under Xvfb: one frame per refresh
# while the window shows; none, and next to no processor time, while the
# window is unmapped (as a window manager does when it minimises or hides
# it); frames again once it is mapped. Skipped (exit 77) when Xvfb or
# xdotool is missing.
set -u
program="$1"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || exit 77
work=$(mktemp -d)
xvfb=""
pid=""
trap 'kill $xvfb $pid 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "$1"; echo "--- errors"; cat "$work/err" 2>/dev/null; exit 1; }

# Xvfb picks a free display itself and names it once it is ready.
exec 3>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>"$work/xvfb.err" &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
[ -s "$work/displayfd" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.err")"; exit 1; }
export DISPLAY=":$(head -1 "$work/displayfd")"

# SDL's own libraries leave a little memory behind under X11.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")/../support" && pwd)/xvfb.tsan.supp"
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
exit 0
