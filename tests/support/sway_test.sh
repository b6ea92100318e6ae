#!/usr/bin/env bash
# The headless sway of the Wayland tests: it comes up with the outputs and
# scales its configuration asks for, its clients reach it as its user, a
# screenshot has the output's size in pels, outputs can be added while it
# runs, and two side by side do not meet.
# Skipped (exit 77) without sway, grim or ImageMagick's identify.
set -u
for tool in sway swaymsg grim identify setpriv; do command -v "$tool" >/dev/null || exit 77; done
work=$(mktemp -d)
trap 'stop_sway; rm -rf "$work"' EXIT
fail() { echo "$1"; echo "--- sway's log"; tail -20 "$work/sway.log"; exit 1; }
. "$(dirname "$0")/sway.sh"

# A second sway beside this test's, in its own folder.
other=$(mktemp -d)
(
    work="$other"
    start_sway 1 >"$other/result" 2>&1 && echo "$WAYLAND_DISPLAY $SWAYSOCK" >"$other/result"
    stop_sway
)
start_sway 2 "output HEADLESS-1 resolution 320x240 position 0 0" \
    "output HEADLESS-2 resolution 320x240 scale 2 position 320 0"
grep -q "$other" "$other/result" || fail "the other sway: $(cat "$other/result")"
grep -q "$work" "$other/result" && fail "the two sways met: $(cat "$other/result")"
rm -rf "$other"

outputs=$(sway_msg -t get_outputs)
echo "$outputs" | grep -q '"scale": 2.0' || fail "no output at scale 2: $outputs"
sway_shot "$work/second.png" HEADLESS-2 || fail "grim failed"
[ "$(identify -format %wx%h "$work/second.png")" = 320x240 ] ||
    fail "the scale-2 output's picture: $(identify -format %wx%h "$work/second.png")"
[ "$(stat -c %u "$work/second.png")" = "$(sway_user id -u)" ] ||
    fail "the client did not run as the compositor's user"

sway_msg create_output >/dev/null || fail "create_output refused"
count() { [ "$(sway_msg -t get_outputs | grep -c '"name": "HEADLESS-')" -eq "$1" ]; }
eventually count 3 || fail "no third output: $(sway_msg -t get_outputs | grep '"name"')"
exit 0
