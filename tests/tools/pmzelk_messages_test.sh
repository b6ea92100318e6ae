#!/usr/bin/env bash
# What the platform says on standard error starts with the program's name,
# the name the process was started under, and a start that cannot be made
# ends with status 1.
set -u
program="$1"
work=$(mktemp -d)
holder=""
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/process_lib.sh"

# case: the environment, then the line expected on standard error
check() {
    local name="$1" expected="$2"
    shift 2
    env -u DISPLAY -u WAYLAND_DISPLAY PM_PROFILE="$work/profile" PM_RUNTIME_DIR="$work/run" "$@" \
        timeout 60 "$name" \
        >"$work/out" 2>"$work/err"
    local status=$?
    [ "$status" -eq 1 ] || fail "$*: status $status, not 1"
    grep -qxF "$expected" "$work/err" || fail "$*: standard error does not say \"$expected\""
    local bad
    bad=$(grep -v "^$(basename "$name"): " "$work/err" | head -n 1)
    [ -z "$bad" ] || fail "$*: a line without the program's name: $bad"
}

check "$program" "pmzelk: PM_SCREEN=\"12\" is not accepted: use WIDTHxHEIGHT, each from 64 to 16384, for instance 1024x768" \
    PM_HOST=headless PM_SCREEN=12
check "$program" "pmzelk: PM_HOST=\"x11\" is not accepted: use sdl, headless or wallpaper" \
    PM_HOST=x11
check "$program" "pmzelk: PM_SCALE=\"0\" is not accepted: use a whole number from 1 to 8 in decimal digits" \
    PM_HOST=sdl PM_SCALE=0
check "$program" "pmzelk: no display: set PM_HOST=headless to run without one"
check "$program" "pmzelk: PM_HOST=wallpaper needs a Wayland or X11 display: neither WAYLAND_DISPLAY nor DISPLAY is set" \
    PM_HOST=wallpaper
check "$program" "pmzelk: XSCREENSAVER_WINDOW=\"none\" does not name a window: give its id in decimal or 0x hexadecimal" \
    XSCREENSAVER_WINDOW=none
check "$program" "pmzelk: PM_HOST_STATS=\"yes\" is not accepted: use 0 or 1" \
    PM_HOST=headless PM_HOST_STATS=yes
check "$program" "pmzelk: PM_DESKTOP=\"yes\" is not accepted: use 0 or 1" \
    PM_HOST=headless PM_DESKTOP=yes

# What the window registry says of a folder it cannot use starts so too.
mkdir -m 770 "$work/shared"
printf 'idle\nquit\n' >"$work/quit.script"
env PM_HOST=headless PM_PROFILE="$work/profile" PM_RUNTIME_DIR="$work/shared" \
    PM_SCRIPT="$work/quit.script" timeout 60 "$program" >"$work/out" 2>"$work/err"
grep -q "shared" "$work/err" || fail "the unusable registry folder is not said"
bad=$(grep -v '^pmzelk: ' "$work/err" | head -n 1)
[ -z "$bad" ] || fail "the registry: a line without the program's name: $bad"

# The one-copy rule cannot be kept in a runtime folder that is not the
# user's own, nor while another start holds the start-up lock past its limit:
# the start says which, and never runs unchecked.
mkdir -m 777 "$work/open"
check "$program" "pmzelk: the runtime folder \"$work/open\" (PM_RUNTIME_DIR) cannot be used: its mode is 0777, not 0700" \
    PM_HOST=headless PM_RUNTIME_DIR="$work/open"
mkdir -m 700 "$work/held"
(flock 9 && exec sleep 600) 9>"$work/held/.startup" &
holder=$!
for _ in $(seq 400); do
    flock -n "$work/held/.startup" true || break
    sleep 0.05
done
check "$program" "pmzelk: the start-up lock \"$work/held/.startup\" was not free within 10 s: another start holds it, or was stopped while it held it" \
    PM_HOST=headless PM_RUNTIME_DIR="$work/held"
kill "$holder"
holder=""
# A runtime folder on a read-only filesystem: a read-only tmpfs in a mount
# namespace of our own, where one can be had (root); otherwise not tried.
mkdir "$work/ro"
said=$(timeout 60 unshare -m sh -c '
    mount -t tmpfs -o mode=0700 tmpfs "$1" && mkdir -m 700 "$1/run" &&
        mount -o remount,ro "$1" || exit 0
    env -u DISPLAY -u WAYLAND_DISPLAY PM_HOST=headless PM_RUNTIME_DIR="$1/run" \
        PM_PROFILE="$1/profile" "$2" 2>&1 >/dev/null
    echo "status $?"' sh "$work/ro" "$program" 2>/dev/null)
if [ -n "$said" ]; then
    expected="pmzelk: the runtime folder \"$work/ro/run\" (PM_RUNTIME_DIR) cannot be used: it is on a read-only filesystem"
    [ "$said" = "$expected"$'\n'"status 1" ] || fail "a read-only runtime folder: $said"
fi

# Each message box of the start, before the frame is shown, is said on
# standard error too, one line each, with what the user typed escaped.
printf 'box\nkey enter\nbox\nkey enter\nbox\nkey enter\nidle\nquit\n' >"$work/boxes.script"
env -u DISPLAY -u WAYLAND_DISPLAY PM_HOST=headless PM_PROFILE="$work/profile" \
    PM_RUNTIME_DIR="$work/run" PM_LOG="$work/boxes.log" PM_SCRIPT="$work/boxes.script" \
    timeout 60 "$program" /s:q "/x$(printf '\t')x" >"$work/out" 2>"$work/err"
expected="pmzelk: Invalid command line switch - 'x\\x09x' - See Help
pmzelk: Invalid Shape - 'q'
pmzelk: No Valid Shapes on Command Line, Using Default"
[ "$(grep -c '^msgbox ' "$work/boxes.log")" -eq 3 ] || fail "the boxes: $(cat "$work/boxes.log")"
[ "$(cat "$work/err")" = "$expected" ] || fail "the start's boxes on standard error:
$(cat "$work/err")"

# Started under another name, it speaks under that name.
cp "$program" "$work/zelk-copy"
check "$work/zelk-copy" "zelk-copy: PM_HOST=\"x11\" is not accepted: use sdl, headless or wallpaper" \
    PM_HOST=x11
exit 0
