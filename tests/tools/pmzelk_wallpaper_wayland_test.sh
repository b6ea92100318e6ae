#!/usr/bin/env bash
# The program as a live wallpaper on Wayland (PM_HOST=wallpaper with
# WAYLAND_DISPLAY set) under a headless sway with two outputs, the second at
# scale 2: the screen spans both, each output is drawn and moves, the scale-2
# output in 2x2 blocks of host pels; a full-screen window on one output stops
# the frames there while the other goes on, and they come back once it has
# gone; an output added while it runs widens the screen and is drawn; SIGTERM
# ends it with status 0. PM_MONITOR by name gives that output alone, which
# takes no frames while on battery (a fake PM_SYSFS_ROOT); an unknown one is
# refused with one line listing the outputs.
# Skipped (exit 77) without sway, grim, ImageMagick or weston-flower (the
# full-screen window).
set -u
program="$1"
for t in sway swaymsg grim convert compare setpriv weston-flower; do
    command -v "$t" >/dev/null || exit 77
done
work=$(mktemp -d)
pid=""
client=""
trap 'kill $pid $client 2>/dev/null; stop_sway; rm -rf "$work"' EXIT
fail() {
    echo "$1"
    # What the program itself drew and where its window was, beside what
    # the compositor showed, to tell a host fault from a picture fault.
    echo "--- the program's window: $(grep -o '"class":"PM Zelk!"[^}]*' "$work/windows" 2>/dev/null)"
    if [ -s "$work/screen.png" ]; then
        echo "--- its own screen: $(identify -format '%wx%h' "$work/screen.png" 2>/dev/null)," \
            "tubes in the left half $(convert "$work/screen.png" -crop 50%x100%+0+0 -fill black -opaque '#0000ff' -format '%[fx:maxima>0]' info: 2>/dev/null)," \
            "in the right half $(convert "$work/screen.png" -gravity east -crop 50%x100%+0+0 -fill black -opaque '#0000ff' -format '%[fx:maxima>0]' info: 2>/dev/null)"
    fi
    for png in "$work"/HEADLESS-*.png; do
        [ -s "$png" ] && echo "--- ${png##*/}: $(identify -format '%wx%h mean %[fx:mean]' "$png" 2>/dev/null)"
    done
    echo "--- outputs: $(sway_msg -t get_outputs 2>/dev/null | tr -d ' \n' | grep -o '"name":"[^"]*"\|"rect":{[^}]*}\|"scale":[0-9.]*' | tr '\n' ' ')"
    echo "--- errors"
    tail -20 "$work/err" 2>/dev/null
    echo "--- sway"
    tail -20 "$work/sway.log" 2>/dev/null
    exit 1
}
. "$(dirname "$0")/../support/sway.sh"
. "$(dirname "$0")/../support/profile.sh"
unset PM_WINDOW_ID XSCREENSAVER_WINDOW PM_MONITOR PM_SCREEN PM_SCALE PM_BATTERY PM_SYSFS_ROOT
start_sway 2 "output HEADLESS-1 resolution 160x120 position 0 0" \
    "output HEADLESS-2 resolution 320x240 scale 2 position 160 0" \
    "output HEADLESS-3 resolution 160x120 position 320 0" \
    'for_window [app_id="org.freedesktop.weston.flower"] fullscreen enable'
program=$(sway_program "$program")
export PM_RUNTIME_DIR="$work/run" PM_PROFILE="$work/profile" PM_LOG="$work/log"
busy_profile "$work/profile"

# The script keeps the window list fresh, so the test can wait for states.
{
    echo idle
    echo "dump $work/windows"
    for i in $(seq 2400); do
        echo "wait 50"
        echo "dump $work/windows"
        [ $((i % 40)) -eq 0 ] && echo "shot $work/screen.png"
    done
} >"$work/script"
PM_HOST=wallpaper PM_SCRIPT="$work/script" PM_HOST_STATS=1 "${sway_as[@]}" "$program" \
    >"$work/out" 2>"$work/err" &
pid=$!
screen() { head -1 "$work/windows" 2>/dev/null | grep -q "\"cx\":$1,\"cy\":$2,"; }
eventually screen 320 120 || fail "the screen does not span both outputs: $(head -1 "$work/windows")"

# Each output lit, and a moment later not as it was.
digest() { convert "$1" rgb:- 2>/dev/null | md5sum; }
for output in HEADLESS-1 HEADLESS-2; do
    drawn() { sway_shot "$work/$output.png" "$output" && shows_picture "$work/$output.png"; }
    eventually drawn || fail "$output shows nothing"
    first=$(digest "$work/$output.png")
    moved() { sway_shot "$work/$output.png" "$output" && [ "$(digest "$work/$output.png")" != "$first" ]; }
    eventually moved || fail "$output does not move"
done
# At scale 2 the output has 320x240 pels, every 2x2 block of them one screen pel.
[ "$(identify -format %wx%h "$work/HEADLESS-2.png")" = 320x240 ] ||
    fail "HEADLESS-2's picture: $(identify -format %wx%h "$work/HEADLESS-2.png")"
convert "$work/HEADLESS-2.png" -sample 50% -sample 200% "$work/blocks.png"
differ=$(compare -metric AE "$work/HEADLESS-2.png" "$work/blocks.png" null: 2>&1)
[ "$differ" = 0 ] || fail "HEADLESS-2 is not drawn in 2x2 blocks: $differ pels differ"

# The frames each output took, in the newest of the statistics' lines, or in
# the one before it.
stats() { grep '^pmzelk: [0-9.]* frames/s' "$work/err" | tail -2 | head -$((3 - $1)) | tail -1; }
frames() { stats "$2" | sed -n "s/.*[:,] $1 \([0-9]*\).*/\1/p"; }
# Between the last two lines, output $1 took no frame and output $2 many.
stopped() {
    local a0 a1 b0 b1
    a0=$(frames "$1" 2) a1=$(frames "$1" 1) b0=$(frames "$2" 2) b1=$(frames "$2" 1)
    [ -n "$a0" ] && [ -n "$b0" ] && [ "$a1" -eq "$a0" ] && [ "$b1" -ge $((b0 + 20)) ]
}
going() {
    local a0 a1
    a0=$(frames "$1" 2) a1=$(frames "$1" 1)
    [ -n "$a0" ] && [ "$a1" -ge $((a0 + 20)) ]
}
eventually going HEADLESS-1 && eventually going HEADLESS-2 ||
    fail "both outputs do not take frames: $(stats 1)"

# A full-screen window over HEADLESS-1: no frames there, HEADLESS-2 goes on.
sway_msg focus output HEADLESS-1 >/dev/null
"${sway_as[@]}" weston-flower >/dev/null 2>&1 &
client=$!
eventually stopped HEADLESS-1 HEADLESS-2 || fail "frames with HEADLESS-1 covered: $(stats 2) / $(stats 1)"
kill "$client"
wait "$client" 2>/dev/null
client=""
eventually going HEADLESS-1 || fail "no frames on HEADLESS-1 once uncovered: $(stats 1)"

# An output added: the screen widens onto it, and it is drawn.
sway_msg create_output >/dev/null || fail "sway did not add an output"
eventually screen 480 120 || fail "the screen did not take in HEADLESS-3: $(head -1 "$work/windows")"
eventually going HEADLESS-3 || fail "no frames on HEADLESS-3: $(stats 1)"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "SIGTERM: status $status"

# PM_MONITOR by name: that output alone is the screen. With a fake power
# supply: frames there on the adapter, none on battery, back with it.
supplies="$work/sys/class/power_supply"
mkdir -p "$supplies/AC" "$supplies/BAT0"
echo Mains >"$supplies/AC/type"
echo Battery >"$supplies/BAT0/type"
plugged() { echo 1 >"$supplies/AC/online"; echo Charging >"$supplies/BAT0/status"; }
unplugged() { echo 0 >"$supplies/AC/online"; echo Discharging >"$supplies/BAT0/status"; }
still() { [ -n "$(frames "$1" 2)" ] && [ "$(frames "$1" 1)" -eq "$(frames "$1" 2)" ]; }
plugged
: >"$work/windows"
PM_HOST=wallpaper PM_MONITOR=HEADLESS-2 PM_SCRIPT="$work/script" PM_SYSFS_ROOT="$work/sys" \
    PM_HOST_STATS=1 "${sway_as[@]}" "$program" >"$work/out" 2>"$work/err" &
pid=$!
eventually screen 160 120 || fail "PM_MONITOR=HEADLESS-2: $(head -1 "$work/windows")"
eventually going HEADLESS-2 || fail "PM_MONITOR=HEADLESS-2: no frames: $(stats 1)"
unplugged
eventually_seconds=40 eventually still HEADLESS-2 || fail "frames on battery: $(stats 1)"
plugged
eventually_seconds=40 eventually going HEADLESS-2 || fail "no frames back on the adapter: $(stats 1)"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "PM_MONITOR=HEADLESS-2, SIGTERM: status $status"

# An unknown one: one line that lists the outputs, status 1.
status=0
PM_HOST=wallpaper PM_MONITOR=DP-9 "${sway_as[@]}" "$program" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "HEADLESS-1" "$work/err" &&
    grep -q "HEADLESS-3" "$work/err" || fail "PM_MONITOR=DP-9: status $status"
exit 0
