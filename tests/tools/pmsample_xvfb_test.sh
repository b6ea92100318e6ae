#!/usr/bin/env bash
# pmsample in a real SDL window under Xvfb, driven with xdotool: a click and a
# double click arrive, a drag on the title bar moves the frame, a screenshot
# of the X screen shows the client, and Alt+F4 ends the program.
# Skipped (exit 77) when Xvfb or xdotool is missing.
set -u
sample="$1"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null || exit 77
work=$(mktemp -d)
xvfb=""
pid=""
trap 'kill $xvfb $pid 2>/dev/null; rm -rf "$work"' EXIT

fail() { echo "$1"; echo "--- output"; cat "$work/out" 2>/dev/null; echo "--- errors"; cat "$work/err" 2>/dev/null; exit 1; }
. "$(dirname "$0")/../support/xvfb.sh"

start_xvfb
eventually xdotool getmouselocation >/dev/null 2>&1 || { echo "Xvfb on $DISPLAY does not answer"; exit 1; }

sdl_sanitizer_options
PM_RUNTIME_DIR="$work/run" PM_HOST=sdl PM_DESKTOP=1 PM_SCREEN=800x600 "$sample" >"$work/out" 2>"$work/err" &
pid=$!
eventually grep -q ready "$work/out" || fail "pmsample did not start"
# A search can fail outright while windows come and go: ask again.
win=""
found_window() { win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1); [ -n "$win" ]; }
eventually found_window || fail "no SDL window"
xdotool windowmove --sync "$win" 0 0

count() { grep -c "^$1 " "$work/out"; }
at_least() { [ "$(count "$1")" -ge "$2" ]; }

# The window shows the screen 1:1 with y flipped: screen point (400, 300),
# the centre, lies inside the client.
xdotool mousemove --window "$win" 400 300 click 1
eventually at_least WM_BUTTON1UP 1 || fail "the click did not arrive"
at_least WM_BUTTON1DOWN 1 || fail "the click's press did not arrive"
# Two clicks 80 ms apart make a double click. The window system times them
# as it takes them from the host, so on a machine loaded enough to hold the
# host back for the whole double-click time the pair counts as two clicks:
# then the user, and this test, try again.
doubled=""
for _ in 1 2 3 4 5; do
    # Past the double-click time, so that the next press starts afresh.
    sleep 0.8
    before=$(count WM_BUTTON1DBLCLK)
    ups=$(count WM_BUTTON1UP)
    xdotool mousemove --window "$win" 410 300 click --repeat 2 --delay 80 1
    eventually at_least WM_BUTTON1UP $((ups + 2)) || fail "the clicks did not arrive"
    if at_least WM_BUTTON1DBLCLK $((before + 1)); then
        doubled=1
        break
    fi
done
[ -n "$doubled" ] || fail "the double click did not arrive"

# A screenshot of the X screen shows the client's bands at the centre.
pel=""
centre_shows_client() {
    import -window root "$work/shot.png" || return 1
    pel=$(convert "$work/shot.png" -crop 1x1+400+300 -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}')
    case "$pel" in
        "#0000FF" | "#FF0000" | "#FF00FF" | "#00FF00" | "#00FFFF" | "#FFFF00") return 0 ;;
        *) return 1 ;;
    esac
}
eventually centre_shows_client || fail "the screenshot shows $pel at the centre, not the client"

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
eventually grep -q "^frame x=260 y=110 " "$work/out" || fail "the drag did not move the frame to (260, 110)"

xdotool key alt+F4
ended() { ! kill -0 "$pid" 2>/dev/null; }
eventually ended || fail "Alt+F4 did not end the program"
wait "$pid" || fail "pmsample ended with status $?"
exit 0
