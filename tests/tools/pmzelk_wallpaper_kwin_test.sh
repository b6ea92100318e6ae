#!/usr/bin/env bash
# The Wayland wallpaper at a fractional scale: under KWin's virtual backend,
# which offers layer-shell and wp_fractional_scale_v1, two outputs of 320x240
# logical pels at scale 1.5. The screen spans both, each takes frames, and
# once the compositor has told its preferred scale each surface is drawn in
# buffers of 480x360 pels at buffer scale 1, shown at 320x240 through its
# viewport (not at the integer scale 2 that wl_output reports). SIGTERM ends
# it with status 0. The protocol is read in libwayland's own WAYLAND_DEBUG
# lines, since KWin gives no screenshot without a session bus.
# Skipped (exit 77) without kwin_wayland.
set -u
program="$1"
command -v kwin_wayland >/dev/null || exit 77
work=$(mktemp -d)
kwin=""
pid=""
trap 'kill $pid 2>/dev/null; [ -n "$kwin" ] && kill $kwin 2>/dev/null && wait $kwin 2>/dev/null; rm -rf "$work"' EXIT
fail() {
    echo "$1"
    echo "--- statistics and errors"
    grep -v '^\[' "$work/err" 2>/dev/null | tail -10
    echo "--- kwin"
    tail -20 "$work/kwin.log" 2>/dev/null
    exit 1
}
. "$(dirname "$0")/../support/wait.sh"
unset DISPLAY WAYLAND_DISPLAY PM_WINDOW_ID XSCREENSAVER_WINDOW PM_MONITOR PM_SCREEN PM_SCALE \
    PM_BATTERY PM_SYSFS_ROOT
mkdir -m 700 "$work/xdg"
# KWin keeps its settings and caches in this test's folder, and looks for no
# session bus.
export XDG_RUNTIME_DIR="$work/xdg" HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" \
    XDG_CACHE_HOME="$work/home/cache" XDG_DATA_HOME="$work/home/data" \
    DBUS_SESSION_BUS_ADDRESS="disabled:" PM_RUNTIME_DIR="$work/run" PM_PROFILE="$work/profile"
mkdir -p "$XDG_CONFIG_HOME"
# A copy: Debian's binary carries a file capability, which exec refuses where
# the process may not gain it (as in a container); KWin runs without it.
cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
"$work/kwin_wayland" --virtual --width 320 --height 240 --scale 1.5 --output-count 2 \
    --socket wayland-pm --no-lockscreen --no-global-shortcuts --no-kactivities \
    >"$work/kwin.log" 2>&1 &
kwin=$!
up() { [ -S "$XDG_RUNTIME_DIR/wayland-pm" ] || ! kill -0 "$kwin" 2>/dev/null; }
eventually up && kill -0 "$kwin" 2>/dev/null || fail "kwin did not start"
export WAYLAND_DISPLAY=wayland-pm

{
    echo idle
    echo "dump $work/windows"
    for _ in $(seq 2400); do echo "wait 50"; echo "dump $work/windows"; done
} >"$work/script"
WAYLAND_DEBUG=1 PM_HOST=wallpaper PM_SCRIPT="$work/script" PM_HOST_STATS=1 "$program" \
    >"$work/out" 2>"$work/err" &
pid=$!
screen() { head -1 "$work/windows" 2>/dev/null | grep -q "\"cx\":$1,\"cy\":$2,"; }
eventually screen 640 240 || fail "the screen does not span both outputs: $(head -1 "$work/windows")"

stats() { grep '^pmzelk: [0-9.]* frames/s' "$work/err" | tail -2 | head -$((3 - $1)) | tail -1; }
frames() { stats "$2" | sed -n "s/.*[:,] $1 \([0-9]*\).*/\1/p"; }
going() {
    local a0 a1
    a0=$(frames "$1" 2) a1=$(frames "$1" 1)
    [ -n "$a0" ] && [ -n "$a1" ] && [ "$a1" -ge $((a0 + 20)) ]
}
eventually going Virtual-0 && eventually going Virtual-1 ||
    fail "both outputs do not take frames: $(stats 1)"

# The protocol: the scale told, and the newest buffers (two an output) at it.
grep -q 'preferred_scale(180)' "$work/err" || fail "KWin told no scale of 1.5"
buffers=$(grep -o 'create_buffer([^)]*)' "$work/err" | sed 's/new id [^,]*, //' | tail -4)
[ "$(echo "$buffers" | grep -c '^create_buffer(0, 480, 360, 1920, 1)$')" -eq 4 ] ||
    fail "the buffers at 1.5 are not 480x360: $(echo $buffers)"
last=$(grep -o 'set_buffer_scale([0-9]*)\|set_destination([^)]*)' "$work/err" | tail -2 | sort | tr '\n' ' ')
[ "$last" = "set_buffer_scale(1) set_destination(320, 240) " ] ||
    fail "the surfaces are not shown through their viewports: $last"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "SIGTERM: status $status"
exit 0
