#!/usr/bin/env bash
# The Wayland wallpaper when an output is removed while it runs, as when a
# monitor is unplugged (outputs of a sway nested in a headless one, which
# can be taken away): spanning two outputs, the screen narrows to the one
# left, which goes on being drawn and moving. With PM_MONITOR on the output
# that goes, nothing is shown, on the outputs left or on one added with
# another name, until an output that PM_MONITOR names is there again (by
# number: the next output in that place). SIGTERM ends each run with 0.
# Skipped (exit 77) without sway, grim or ImageMagick.
set -u
program="$1"
for t in sway swaymsg grim convert setpriv; do
    command -v "$t" >/dev/null || exit 77
done
work=$(mktemp -d)
pid=""
trap 'kill $pid 2>/dev/null; stop_sway; rm -rf "$work"' EXIT
fail() {
    echo "$1"
    echo "--- errors"
    tail -20 "$work/err" 2>/dev/null
    echo "--- nested sway"
    tail -20 "$work/nested.log" 2>/dev/null
    echo "--- sway"
    tail -20 "$work/sway.log" 2>/dev/null
    exit 1
}
. "$(dirname "$0")/../support/sway.sh"
unset PM_WINDOW_ID XSCREENSAVER_WINDOW PM_MONITOR PM_SCREEN PM_SCALE PM_BATTERY PM_SYSFS_ROOT
# Outputs added later take the second place, right of WL-1.
start_nested_sway 2 "output WL-1 resolution 160x120 position 0 0" \
    "output WL-2 resolution 320x240 scale 2 position 160 0" \
    "output WL-3 resolution 160x120 position 160 0" \
    "output WL-4 resolution 160x120 position 160 0" \
    "output WL-5 resolution 160x120 position 160 0"
program=$(sway_program "$program")
export PM_RUNTIME_DIR="$work/run" PM_PROFILE="$work/profile" PM_LOG="$work/log"

# The script keeps the window list fresh, so the test can wait for states.
{
    echo idle
    echo "dump $work/windows"
    for _ in $(seq 2400); do echo "wait 50"; echo "dump $work/windows"; done
} >"$work/script"
# run [VAR=VALUE...]: the wallpaper in the background, its pid in $pid.
run() {
    : >"$work/windows"
    : >"$work/err"
    env "$@" PM_HOST=wallpaper PM_SCRIPT="$work/script" PM_HOST_STATS=1 "${sway_as[@]}" \
        "$program" >"$work/out" 2>"$work/err" &
    pid=$!
}
terminate() {
    kill -TERM "$pid"
    local status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "$1: SIGTERM: status $status"
}
alive() { kill -0 "$pid" 2>/dev/null || fail "$1: the wallpaper ended: $(tail -3 "$work/err")"; }
screen() { head -1 "$work/windows" 2>/dev/null | grep -q "\"cx\":$1,\"cy\":$2,"; }
outputs() { [ "$(sway_msg -t get_outputs | grep -c '"name": "WL-')" -eq "$1" ]; }

# An output that shows nothing is of one colour (sway's grey); the
# wallpaper's pictures have the tubes on their background.
colours() { convert "$1" -format %k info: 2>/dev/null; }
digest() { convert "$1" rgb:- 2>/dev/null | md5sum; }
drawn() { sway_shot "$work/$1.png" "$1" && [ "$(colours "$work/$1.png")" -gt 1 ]; }
dark() { sway_shot "$work/$1.png" "$1" && [ "$(colours "$work/$1.png")" -eq 1 ]; }
moving() {
    eventually drawn "$1" || fail "$1 shows nothing"
    local first
    first=$(digest "$work/$1.png")
    moved() { sway_shot "$work/$1.png" "$1" && [ "$(digest "$work/$1.png")" != "$first" ]; }
    eventually moved "$1" || fail "$1 does not move"
}

# The frames each output took, in the newest of the statistics' lines, or in
# the one before it; an output the wallpaper no longer has is in neither.
stats() { grep '^pmzelk: [0-9.]* frames/s' "$work/err" | tail -2 | head -$((3 - $1)) | tail -1; }
frames() { stats "$2" | sed -n "s/.*[:,] $1 \([0-9]*\).*/\1/p"; }
going() {
    local a0 a1
    a0=$(frames "$1" 2) a1=$(frames "$1" 1)
    [ -n "$a0" ] && [ -n "$a1" ] && [ "$a1" -ge $((a0 + 20)) ]
}
# Output $1 is gone from both lines, and each other output named took no frame.
bare() {
    local gone="$1" o a0 a1
    shift
    stats 2 | grep -q "[:,] $gone " && return 1
    for o in "$@"; do
        a0=$(frames "$o" 2) a1=$(frames "$o" 1)
        [ -n "$a0" ] && [ "$a0" = "$a1" ] || return 1
    done
}

# Spanning both outputs: WL-2 removed, the screen narrows to WL-1, which goes on.
run
eventually screen 320 120 || fail "the screen does not span both outputs: $(head -1 "$work/windows")"
eventually going WL-1 && eventually going WL-2 || fail "both outputs do not take frames: $(stats 1)"
remove_output WL-2
eventually outputs 1 || fail "sway did not remove WL-2: $(sway_msg -t get_outputs | grep '"name"')"
eventually screen 160 120 || fail "the screen did not narrow to WL-1: $(head -1 "$work/windows")"
bare_of_wl2() { ! stats 1 | grep -q "[:,] WL-2 " && going WL-1; }
eventually bare_of_wl2 || fail "WL-1 does not take frames alone: $(stats 2) / $(stats 1)"
moving WL-1
alive "WL-2 removed"
terminate "WL-2 removed"

# PM_MONITOR=1, the second output from the left: WL-3 (WL-1 shows nothing).
# Removed, nothing is shown; the next output in its place is drawn.
sway_msg create_output >/dev/null || fail "sway did not add an output"
eventually outputs 2 || fail "no WL-3: $(sway_msg -t get_outputs | grep '"name"')"
run PM_MONITOR=1
eventually screen 160 120 || fail "PM_MONITOR=1: $(head -1 "$work/windows")"
eventually going WL-3 || fail "PM_MONITOR=1: no frames on WL-3: $(stats 1)"
dark WL-1 || fail "PM_MONITOR=1: WL-1 is drawn"
remove_output WL-3
eventually outputs 1 || fail "sway did not remove WL-3: $(sway_msg -t get_outputs | grep '"name"')"
eventually bare WL-3 WL-1 || fail "PM_MONITOR=1 without WL-3: frames: $(stats 2) / $(stats 1)"
dark WL-1 || fail "PM_MONITOR=1 without WL-3: WL-1 is drawn"
alive "PM_MONITOR=1, WL-3 removed"
sway_msg create_output >/dev/null || fail "sway did not add an output"
eventually going WL-4 || fail "PM_MONITOR=1: no frames on WL-4 in WL-3's place: $(stats 1)"
moving WL-4
dark WL-1 || fail "PM_MONITOR=1 with WL-4: WL-1 is drawn"
terminate "PM_MONITOR=1"

# PM_MONITOR=WL-4: removed, nothing is shown, neither on WL-1 nor on WL-5,
# which has another name.
run PM_MONITOR=WL-4
eventually screen 160 120 || fail "PM_MONITOR=WL-4: $(head -1 "$work/windows")"
eventually going WL-4 || fail "PM_MONITOR=WL-4: no frames: $(stats 1)"
remove_output WL-4
eventually outputs 1 || fail "sway did not remove WL-4: $(sway_msg -t get_outputs | grep '"name"')"
eventually bare WL-4 WL-1 || fail "PM_MONITOR=WL-4 without it: frames: $(stats 2) / $(stats 1)"
sway_msg create_output >/dev/null || fail "sway did not add an output"
listed() { stats 2 | grep -q "[:,] WL-5 "; }
eventually listed || fail "the wallpaper did not see WL-5: $(stats 1)"
eventually bare WL-4 WL-1 WL-5 || fail "PM_MONITOR=WL-4 with WL-5: frames: $(stats 2) / $(stats 1)"
dark WL-1 && dark WL-5 || fail "PM_MONITOR=WL-4 without it: an output is drawn"
alive "PM_MONITOR=WL-4, removed"
terminate "PM_MONITOR=WL-4"
exit 0
