#!/usr/bin/env bash
# pmsample in a real SDL window under Xvfb, driven with xdotool: a click and a
# double click arrive, a drag on the title bar moves the frame, a screenshot
# of the X screen shows the client, and Alt+F4 ends the program.
# Skipped (exit 77) when Xvfb or xdotool is missing.
set -u
sample="$1"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null || exit 77
work=$(mktemp -d)
trap 'kill $xvfb $pid 2>/dev/null; rm -rf "$work"' EXIT

display=":$((100 + RANDOM % 800))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# SDL's own libraries leave a little memory behind under X11.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
PM_RUNTIME_DIR="$work/run" PM_HOST=sdl PM_SCREEN=800x600 "$sample" >"$work/out" 2>"$work/err" &
pid=$!
for _ in $(seq 100); do grep -q ready "$work/out" && break; sleep 0.1; done
grep -q ready "$work/out" || { echo "pmsample did not start"; cat "$work/err"; exit 1; }
win=$(xdotool search --sync --onlyvisible --pid "$pid" | head -1)
[ -n "$win" ] || { echo "no SDL window"; exit 1; }
xdotool windowmove --sync "$win" 0 0
sleep 0.5

fail() { echo "$1"; echo "--- output"; cat "$work/out"; echo "--- errors"; cat "$work/err"; exit 1; }
count() { grep -c "^$1 " "$work/out"; }

# The window shows the screen 1:1 with y flipped: screen point (400, 300),
# the centre, lies inside the client.
xdotool mousemove --window "$win" 400 300 click 1
sleep 0.5
[ "$(count WM_BUTTON1DOWN)" -ge 1 ] && [ "$(count WM_BUTTON1UP)" -ge 1 ] || fail "the click did not arrive"
sleep 0.8
before=$(count WM_BUTTON1DBLCLK)
xdotool mousemove --window "$win" 410 300 click --repeat 2 --delay 80 1
sleep 0.5
[ "$(count WM_BUTTON1DBLCLK)" -eq $((before + 1)) ] || fail "the double click did not arrive"

# A screenshot of the X screen shows the client's bands at the centre.
import -window root "$work/shot.png"
pel=$(convert "$work/shot.png" -crop 1x1+400+300 -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}')
case "$pel" in
    "#0000FF" | "#FF0000" | "#FF00FF" | "#00FF00" | "#00FFFF" | "#FFFF00") ;;
    *) fail "the screenshot shows $pel at the centre, not the client" ;;
esac

# A drag on the title bar (just below the frame's top edge, screen y flipped)
# moves the frame by the same amount.
top=$((600 - 1 - (450 - 4 - 10)))
xdotool mousemove --window "$win" 400 "$top" mousedown 1
sleep 0.2
xdotool mousemove --window "$win" 450 $((top + 30))
sleep 0.2
xdotool mousemove --window "$win" 460 $((top + 40))
sleep 0.2
xdotool mouseup 1
sleep 0.5
grep -q "^frame x=260 y=110 " "$work/out" || fail "the drag did not move the frame to (260, 110)"

xdotool key alt+F4
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then fail "Alt+F4 did not end the program"; fi
wait "$pid" || fail "pmsample ended with status $?"
exit 0
