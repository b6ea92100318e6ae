#!/usr/bin/env bash
# The program's SDL window natively under Wayland (a headless sway, no
# DISPLAY): drawn, moving, and ended by a script's quit with status 0. On an
# output at scale 2 each screen pel is 2x2 pels of the output, unless
# PM_SCALE=1 asks for one output pel each, when the screen is twice the
# window's size in each direction. Skipped (exit 77) without sway, grim or
# ImageMagick.
set -u
program="$1"
for tool in sway swaymsg grim identify convert compare setpriv; do
    command -v "$tool" >/dev/null || exit 77
done
work=$(mktemp -d)
pid=""
trap 'kill $pid 2>/dev/null; stop_sway; rm -rf "$work"' EXIT
fail() {
    echo "$1"
    for log in "$work"/err*; do [ -f "$log" ] && { echo "--- $log"; tail -20 "$log"; }; done
    echo "--- sway's log"
    tail -20 "$work/sway.log"
    exit 1
}
. "$(dirname "$0")/../support/sway.sh"
. "$(dirname "$0")/../support/xvfb.sh" # for the sanitizers' options around SDL
sdl_sanitizer_options

# No borders or title: a tiled window is all of its output, so that a
# screenshot of the output is the window's drawable.
start_sway 2 "default_border none" \
    "output HEADLESS-1 resolution 640x480 position 0 0" \
    "output HEADLESS-2 resolution 1280x960 scale 2 position 640 0"
prog=$(sway_program "$program")

# A script that dumps the windows five times a second for a minute and
# then quits, or one that quits at once.
{
    echo idle
    for _ in $(seq 300); do printf 'dump %s/dump\nwait 200\n' "$work"; done
    echo quit
} >"$work/watch.script"
printf 'idle\ndump %s/dump\nquit\n' "$work" >"$work/quit.script"
chmod a+r "$work"/*.script

# run NAME OUTPUT SCRIPT [ENV=VALUE...]: the program on that output, as the
# compositor's user; sets $pid.
run() {
    local name="$1" output="$2" script="$3"
    shift 3
    sway_user mkdir -m 700 "$work/run-$name"
    rm -f "$work/dump"
    sway_msg focus output "$output" >/dev/null
    # Not through sway_user, a function, which would run in a subshell of
    # its own: $pid is the program's.
    "${sway_as[@]}" env HOME="$work/home" PM_HOST=sdl PM_SCREEN=640x480 PM_CLOCK=1 PM_RUNTIME_DIR="$work/run-$name" \
        PM_PROFILE="$work/profile-$name" PM_SCRIPT="$work/$script.script" "$@" "$prog" \
        >/dev/null 2>"$work/err-$name" &
    pid=$!
}
stop() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
}
shot() { sway_shot "$work/$1.png" "$2" 2>/dev/null; }
colours() { identify -format %k "$work/$1.png" 2>/dev/null || echo 0; }
# drawn NAME OUTPUT: a screenshot of more than a few colours: the desktop,
# a frame, tubes.
drawn() { shot "$1" "$2" && [ "$(colours "$1")" -ge 4 ]; }
differs() { shot "$1" "$2" && ! cmp -s "$work/$1.png" "$work/$3.png"; }
# The desktop window's size in the newest dump, as WxH.
screen() {
    local desktop
    desktop=$(head -n 1 "$work/dump" 2>/dev/null)
    sed -n 's/.*"cx":\([0-9]*\).*"cy":\([0-9]*\).*/\1x\2/p' <<<"$desktop"
}
screen_is() { [ "$(screen)" = "$1" ]; }
# Pels in 2x2 blocks: the picture is unchanged by keeping one pel of each
# block and doubling it again.
in_blocks() {
    convert "$work/$1.png" -sample 50% -sample 200% "$work/$1-blocks.png" &&
        [ "$(compare -metric AE "$work/$1.png" "$work/$1-blocks.png" null: 2>&1)" = 0 ]
}

# The host's presents a second, as its statistics say them once a second:
# the last two lines.
presents() { grep ' presents/s' "$work/err-$1" | tail -n 2 | sed 's/ presents.*//; s/.* //' | tr '\n' ' '; }
presents_stopped() { [ "$(presents "$1")" = "0.0 0.0 " ]; }
presents_go() { presents "$1" | grep -q '[1-9]'; }

# At scale 1: drawn and moving, then quit by the script with status 0.
# Hidden (in the scratchpad, where the compositor asks it for no frames),
# the window is presented no more, and shown again it is.
run plain HEADLESS-1 watch PM_HOST_STATS=1
eventually drawn first HEADLESS-1 || fail "no picture of the window under sway"
eventually differs second HEADLESS-1 first || fail "the window's picture does not move"
eventually screen_is 640x480 || fail "the screen is $(screen), not the output's 640x480"
sway_msg move scratchpad >/dev/null
eventually presents_stopped plain || fail "hidden, the window still presents: $(presents plain)"
sway_msg scratchpad show >/dev/null
eventually presents_go plain || fail "shown again, the window does not present: $(presents plain)"
eventually differs shown HEADLESS-1 first || fail "shown again, the window's picture does not move"
stop
run quit HEADLESS-1 quit
for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the script's quit did not end the program"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "after the script's quit the status is $status"
[ -s "$work/dump" ] || fail "the quitting script played nothing"

# At scale 2: the screen is the window's size in output units, each of its
# pels 2x2; with PM_SCALE=1 it has one pel per output pel.
run hidpi HEADLESS-2 watch PM_HOST_STATS=1 # its presents, should it show nothing
eventually screen_is 640x480 || fail "at scale 2 the screen is $(screen), not 640x480"
eventually drawn hidpi HEADLESS-2 || fail "no picture of the window at scale 2: $(colours hidpi) colours"
in_blocks hidpi || fail "at scale 2 the window is not drawn in 2x2 blocks"
stop
run fine HEADLESS-2 watch PM_SCALE=1
eventually screen_is 1280x960 || fail "at scale 2 with PM_SCALE=1 the screen is $(screen), not 1280x960"
eventually drawn fine HEADLESS-2 || fail "no picture of the window at scale 2 with PM_SCALE=1"
in_blocks fine && fail "with PM_SCALE=1 the window is still drawn in 2x2 blocks"
stop
exit 0
