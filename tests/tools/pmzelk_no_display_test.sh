#!/usr/bin/env bash
# The program asked to show itself on a display that is not there: with
# DISPLAY naming a display nobody serves, or with no display at all, and
# PM_HOST=sdl, it must not run unseen on one of SDL's drivers that show
# nothing. It ends by itself with status 1 and says in one line which display
# it could not reach and that PM_HOST=headless runs it without one.
set -u
program="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; echo "--- errors"; cat "$work/err"; exit 1; }

# A display number that no X server serves here.
free_display() {
    local n
    for n in $(seq 93 199); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ] &&
            ! grep -q "X11-unix/X$n\$" /proc/net/unix 2>/dev/null; then
            echo "$n"
            return 0
        fi
    done
    return 1
}
n=$(free_display) || { echo "no free display number"; exit 77; }

# SDL's own libraries (D-Bus) leave a little memory behind when it gives up.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# run DISPLAY_VALUE: "" leaves DISPLAY unset. The runtime folder is ours, so
# that nothing but the program speaks on standard error.
run() {
    local display=()
    [ -n "$1" ] && display=("DISPLAY=$1")
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "${display[@]}" PM_HOST=sdl \
        XDG_RUNTIME_DIR="$work" PM_RUNTIME_DIR="$work/run" PM_PROFILE="$work/profile" PM_LOG="$work/log" \
        timeout -s KILL 60 "$program" >/dev/null 2>"$work/err"
}

for display in ":$n" ""; do
    run "$display"
    status=$?
    what="with DISPLAY=${display:-(unset)}"
    [ "$status" -ne 137 ] || fail "$what the program did not end"
    [ "$status" -eq 1 ] || fail "$what the status is $status, not 1"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$what the program did not say one line"
    grep -q "PM_HOST=headless" "$work/err" || fail "$what the line does not name PM_HOST=headless"
    if [ -n "$display" ]; then
        grep -qF "DISPLAY=$display" "$work/err" || fail "$what the line does not name the display"
    fi
    [ ! -s "$work/log" ] || fail "$what a message box was shown: $(cat "$work/log")"
    [ ! -e "$work/profile" ] || fail "$what the profile was written"
done
exit 0
