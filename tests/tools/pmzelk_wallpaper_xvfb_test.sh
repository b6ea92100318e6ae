#!/usr/bin/env bash
# The program as a live wallpaper (PM_HOST=wallpaper) under Xvfb with a small
# window manager: a desktop-type window on every workspace covering the
# monitor, the screen of the monitor's size, Background Mode although the
# profile has none, below a normal window even when raised, no frames while
# a window covers it all, a normal start beside it refused with message 701,
# and Shift+right click opening the pop-up menu, whose Quit ends it with
# status 0. Outside X11 it says so on one line and ends with status 1.
# Skipped (exit 77) without Xvfb, openbox, xdotool, xprop or xwininfo.
set -u
program="$1"
tool="$2"
for t in Xvfb openbox xdotool xprop xwininfo; do command -v $t >/dev/null || exit 77; done
work=$(mktemp -d)
xvfb=""
wm=""
pid=""
holder=""
trap 'exec 9>&- 2>/dev/null; kill $pid $holder $wm $xvfb 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "$1"; echo "--- errors"; cat "$work/err" 2>/dev/null; echo "--- log"; cat "$work/log" 2>/dev/null; exit 1; }
export PM_RUNTIME_DIR="$work/run" PM_PROFILE="$work/profile" PM_LOG="$work/log" PM_CLOCK=1
unset PM_WINDOW_ID XSCREENSAVER_WINDOW PM_MONITOR PM_SCREEN PM_SCALE
. "$(dirname "$0")/../support/xvfb.sh"
. "$(dirname "$0")/../support/openbox.sh"

# Outside an X11 session: one line, status 1.
for env in "WAYLAND_DISPLAY=wayland-0 DISPLAY=:0" "DISPLAY="; do
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY $env PM_HOST=wallpaper "$program" >/dev/null 2>"$work/err" ||
        status=$?
    [ "$status" -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] || fail "with $env: status $status"
done

start_xvfb 800x600
unset WAYLAND_DISPLAY
start_openbox "$tool" || fail "openbox does not manage windows"
sdl_sanitizer_options

# The script keeps the window list fresh, so the test can wait for states.
{
    echo idle
    echo "dump $work/windows"
    for _ in $(seq 1200); do echo "wait 50"; echo "dump $work/windows"; done
} >"$work/script"
PM_HOST=wallpaper PM_SCRIPT="$work/script" PMZELK_STATS=1 "$program" >"$work/out" 2>"$work/err" &
pid=$!
win=""
for _ in $(seq 300); do
    win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.1
done
[ -n "$win" ] || fail "no wallpaper window"
for _ in $(seq 300); do [ -s "$work/windows" ] && break; sleep 0.1; done
[ -s "$work/windows" ] || fail "no window list"

xprop -id "$win" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_DESKTOP$' ||
    fail "window type: $(xprop -id "$win" _NET_WM_WINDOW_TYPE)"
xprop -id "$win" _NET_WM_DESKTOP | grep -q '= 4294967295$' ||
    fail "workspace: $(xprop -id "$win" _NET_WM_DESKTOP)"
info=$(xwininfo -id "$win")
for want in "Absolute upper-left X:  0" "Absolute upper-left Y:  0" "Width: 800" "Height: 600"; do
    echo "$info" | grep -q "$want" || fail "placement, wanted $want: $info"
done
# The screen is the monitor's, and the program's frame is in Background Mode
# (its borders beyond the screen's corner) although the profile has none.
head -1 "$work/windows" | grep -q '"cx":800,"cy":600' || fail "screen: $(head -1 "$work/windows")"
grep '"class":"#frame","id":10,"text":"PM Zelk!"' "$work/windows" | grep -q '"x":-' ||
    fail "not in Background Mode: $(grep 'PM Zelk!' "$work/windows")"

# A normal start beside it: message 701, status 0.
printf 'box\nkey enter\n' >"$work/second.script"
status=0
PM_HOST=headless PM_SCRIPT="$work/second.script" timeout 60 "$program" >/dev/null 2>"$work/err2" ||
    status=$?
[ "$status" -eq 0 ] && grep -q "Only one instance of PM Zelk! can run at a time" "$work/log" ||
    fail "a second copy: status $status"
: >"$work/log"

# Below a normal window, even raised; with the whole monitor covered, no
# frames, and frames again once uncovered.
mkfifo "$work/hold"
"$tool" make 800 600 <"$work/hold" >"$work/id" &
holder=$!
exec 9>"$work/hold"
for _ in $(seq 100); do [ -s "$work/id" ] && break; sleep 0.1; done
other=$(($(cat "$work/id")))
xdotool windowraise "$win"
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'; }
order=""
for _ in $(seq 100); do
    order=""
    for w in $(stacking); do order="$order $(($w))"; done
    [ "$order" = " $win $other" ] && break
    sleep 0.1
done
[ "$order" = " $win $other" ] || fail "stacking, bottom first:$order (wallpaper $win, other $other)"

lines() { grep -c '^pmzelk: [0-9]' "$work/err"; }
# The rate of the statistics line after the next n, for up to 10 s.
rate_after() {
    local want=$(($(lines) + $1))
    for _ in $(seq 200); do [ "$(lines)" -ge "$want" ] && break; sleep 0.05; done
    [ "$(lines)" -ge "$want" ] || fail "the statistics stopped"
    grep '^pmzelk: [0-9]' "$work/err" | tail -1 | sed -n 's/^pmzelk: \([0-9]*\)\..*/\1/p'
}
rate=$(rate_after 2)
[ "$rate" -eq 0 ] || fail "covered, the wallpaper drew $rate frames/s"
exec 9>&-
wait "$holder"
holder=""
rate=$(rate_after 2)
[ "$rate" -ge 20 ] || fail "uncovered, the wallpaper drew $rate frames/s"

# Shift+right click: the pop-up menu, at the pointer. Its last item is Quit.
# Sent once the wallpaper has the keyboard, so that it hears the Shift.
menu=""
xdotool mousemove 400 300
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$win" ]; }
xdotool windowfocus "$win" 2>/dev/null
eventually focused || fail "the wallpaper did not get the keyboard focus"
xdotool keydown shift click 3 keyup shift
menu_up() {
    menu=$(grep '"class":"#menu","id":66,' "$work/windows" | grep '"visible":true' | grep -v '"cx":0,')
    [ -n "$menu" ]
}
eventually menu_up || fail "no pop-up menu"
x=$(echo "$menu" | sed 's/.*"x":\([-0-9]*\),.*/\1/')
y=$(echo "$menu" | sed 's/.*"y":\([-0-9]*\),.*/\1/')
# Screen coordinates rise from the bottom; X's fall from the top.
xdotool mousemove $((x + 20)) $((600 - 1 - (y + 6))) click 1
status=0
for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "Quit from the pop-up: status $status"
[ ! -s "$work/log" ] || fail "a message box was shown"
exit 0
