#!/usr/bin/env bash
# The host window of the whole desktop (PM_DESKTOP=1) under Xvfb as task
# bars see it: its title is the program's ("PM Zelk!", as WM_NAME and as the
# UTF-8 _NET_WM_NAME), and stays so while the desktop's task list is active;
# its icon is the program's icon resource, scaled to 128 x 128
# (_NET_WM_ICON).
# Skipped (exit 77) when Xvfb, xdotool or xprop is missing.
set -u
program="$1"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v xprop >/dev/null || exit 77
work=$(mktemp -d)
xvfb=""
pid=""
trap 'kill $xvfb $pid 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "$1"; echo "--- errors"; cat "$work/err" 2>/dev/null; exit 1; }
. "$(dirname "$0")/../support/xvfb.sh"

start_xvfb

sdl_sanitizer_options
printf 'idle\nkey ctrl+esc\nidle\ndump %s\n' "$work/tasks.json" >"$work/tasks.script"
PM_SCRIPT="$work/tasks.script" PM_HOST=sdl PM_DESKTOP=1 PM_SCREEN=640x480 PM_CLOCK=1 PM_PROFILE="$work/profile" \
    PM_RUNTIME_DIR="$work/run" XDG_RUNTIME_DIR="$work" "$program" >/dev/null 2>"$work/err" &
pid=$!
win=""
found_window() { win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1); [ -n "$win" ]; }
eventually found_window || fail "no SDL window"

named() { xprop -id "$win" WM_NAME 2>/dev/null | grep -qx "WM_NAME(STRING) = \"$1\""; }
eventually named "PM Zelk!" || fail "the window is named $(xprop -id "$win" WM_NAME), not \"PM Zelk!\""
xprop -id "$win" _NET_WM_NAME | grep -qx '_NET_WM_NAME(UTF8_STRING) = "PM Zelk!"' ||
    fail "_NET_WM_NAME: $(xprop -id "$win" _NET_WM_NAME)"

has_icon() { xprop -id "$win" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (128 x 128)'; }
eventually has_icon || fail "no 128 x 128 icon: $(xprop -id "$win" _NET_WM_ICON | head -2)"
# Its pels, raw: 2 + 128 * 128 numbers, width and height first, some of
# them opaque (alpha 0xFF) and some transparent.
xprop -notype -id "$win" -f _NET_WM_ICON 32x ' $0+\n' _NET_WM_ICON | tr ',' '\n' |
    sed -n 's/^\(_NET_WM_ICON\)\? *\(0x[0-9a-f]*\).*/\2/p' >"$work/icon"
[ "$(wc -l <"$work/icon")" -eq $((2 + 128 * 128)) ] ||
    fail "the icon has $(wc -l <"$work/icon") numbers"
opaque=$(grep -c '^0xff' "$work/icon")
clear=$(grep -c '^0x0$' "$work/icon")
[ "$opaque" -gt 1000 ] && [ "$clear" -gt 0 ] ||
    fail "the icon has $opaque opaque and $clear transparent pels"

# The script brings up the task list with Ctrl+Esc; once the dump shows it
# active, the window still has the program's name.
eventually test -s "$work/tasks.json" || fail "the script wrote no dump"
grep -q '"text":"Task List",.*"visible":true,.*"active":true' "$work/tasks.json" ||
    fail "the task list is not up: $(grep 'Task List' "$work/tasks.json")"
named "PM Zelk!" || fail "with the task list up the window is named $(xprop -id "$win" WM_NAME)"

kill -TERM "$pid"
ended() { ! kill -0 "$pid" 2>/dev/null; }
eventually ended || fail "SIGTERM did not end the program"
wait "$pid" || fail "the program ended with status $?"
pid=""
exit 0
