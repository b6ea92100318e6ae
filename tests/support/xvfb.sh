# Helpers for the tests that run a program in a real window under Xvfb.
# Sourced by the test scripts; `work` must name the test's scratch folder.

xvfb_support="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$xvfb_support/wait.sh"

# start_xvfb [WxH]: starts Xvfb (1024x768 unless said) on a display it picks
# itself, so never one in use, and exports DISPLAY; sets $xvfb. Xvfb writes
# the number once it accepts clients; if it ends first it could not start,
# and the test ends with its reason. With many servers starting at once, one
# now and then writes its number and then ends, or does not answer there:
# such a server is replaced, a few times at most. -noreset: a server resets
# when its last client leaves and refuses connections meanwhile, which a
# test that ends one program and starts the next would meet.
start_xvfb() {
    local try
    for try in 1 2 3 4 5; do
        start_one_xvfb "${1:-1024x768}" && return 0
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    done
    echo "Xvfb did not start or did not answer (${DISPLAY:-no display}): $(cat "$work/xvfb.err")"
    exit 1
}

start_one_xvfb() {
    : >"$work/displayfd"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$work/displayfd" \
        >/dev/null 2>"$work/xvfb.err" &
    xvfb=$!
    # The whole line: a number read before its last digit names another
    # test's display, or none.
    xvfb_started() { [ "$(wc -l <"$work/displayfd")" -ge 1 ] || ! kill -0 "$xvfb" 2>/dev/null; }
    eventually xvfb_started
    [ -s "$work/displayfd" ] || return 1
    export DISPLAY=":$(head -1 "$work/displayfd")"
    # And it answers a client before the program under test connects.
    xvfb_answers() { xdpyinfo >/dev/null 2>&1 || ! kill -0 "$xvfb" 2>/dev/null; }
    eventually_seconds=10 eventually xvfb_answers
    kill -0 "$xvfb" 2>/dev/null && xdpyinfo >/dev/null 2>&1
}

# watch_root: for a test that looks for a saver's drawing on the whole
# screen. picture gives the root window's pels as a digest, lit whether any
# of them is lit, drawn whether the screen is lit and no longer what it was
# when watch_root was called. Needs ImageMagick's import and convert.
watch_root() {
    picture() { import -window root -depth 8 rgb:- 2>/dev/null | md5sum; }
    lit() { [ "$(import -window root png:- 2>/dev/null | convert png:- -format '%[fx:maxima>0]' info:)" = 1 ]; }
    desktop=$(picture)
    drawn() { [ "$(picture)" != "$desktop" ] && lit; }
}

# A session bus that is not there: without an address, D-Bus (which SDL
# starts with) forks to launch one for the display, and under a sanitizer on
# a loaded machine that child can hang before it runs anything, and SDL's
# start with it. The tests have no session bus anyway.
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/pm-test-bus"

# sdl_sanitizer_options: SDL's own libraries leave a little memory behind
# under X11, and Mesa's software renderer races among its own threads.
sdl_sanitizer_options() {
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    export TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}suppressions=$xvfb_support/xvfb.tsan.supp"
}
