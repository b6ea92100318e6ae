#!/usr/bin/env bash
# The live wallpaper and the screen-saver module on a machine with a fake
# power supply (PM_SYSFS_ROOT): frames stop while it runs on battery and
# come back with the adapter; PM_BATTERY=run keeps them drawing; a bad
# PM_BATTERY is one line and status 1. The frames are counted in the
# program's statistics (PMZELK_STATS=1). Skipped (exit 77) without Xvfb.
set -u
program="$1"
tool="$2"
command -v Xvfb >/dev/null || exit 77
work=$(mktemp -d)
xvfb=""
pid=""
holder=""
trap 'exec 9>&- 2>/dev/null; kill $pid $holder $xvfb 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "$1"; echo "--- errors"; cat "$work/err" 2>/dev/null; exit 1; }
export PM_RUNTIME_DIR="$work/run" PM_PROFILE="$work/profile" PM_LOG="$work/log" PM_CLOCK=1
export PM_SYSFS_ROOT="$work/sys" PMZELK_STATS=1
# The module ends at once on SIGTERM (_exit), which ThreadSanitizer takes
# for a leak when a thread of ours has just ended and is not joined yet.
export TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}atexit_sleep_ms=0:report_thread_leaks=0"
unset PM_WINDOW_ID XSCREENSAVER_WINDOW PM_MONITOR PM_SCREEN PM_SCALE PM_HOST PM_BATTERY
. "$(dirname "$0")/../support/xvfb.sh"

supplies="$PM_SYSFS_ROOT/class/power_supply"
mkdir -p "$supplies/AC" "$supplies/BAT0"
echo Mains >"$supplies/AC/type"
echo Battery >"$supplies/BAT0/type"
plugged() { echo 1 >"$supplies/AC/online"; echo Charging >"$supplies/BAT0/status"; }
unplugged() { echo 0 >"$supplies/AC/online"; echo Discharging >"$supplies/BAT0/status"; }

# A bad value is refused before anything shows.
status=0
PM_BATTERY=always PM_HOST=headless "$program" >/dev/null 2>"$work/err" || status=$?
[ "$status" -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q PM_BATTERY "$work/err" ||
    fail "PM_BATTERY=always: status $status"

start_xvfb 640x480
sdl_sanitizer_options

# The frames a second of the newest statistics line after the one counted
# when called; rate_is COND polls until that rate satisfies COND (awk on
# $1), which the 5 s between two looks at the supplies may take.
rate() { grep '^pmzelk: [0-9]' "$work/err" | tail -1 | sed -n 's/^pmzelk: \([0-9]*\)\..*/\1/p'; }
lines() { grep -c '^pmzelk: [0-9]' "$work/err"; }
rate_is() {
    local since want="$1"
    since=$(lines)
    newer() {
        [ "$(lines)" -gt "$since" ] && echo "$(rate)" | awk "{ exit !($want) }"
    }
    eventually_seconds=40 eventually newer
}
stop() {
    kill -TERM "$pid"
    wait "$pid" || fail "$1 did not end with status 0 on SIGTERM"
    pid=""
}

# The wallpaper: drawing on the adapter, paused on battery, back with it.
plugged
PM_HOST=wallpaper "$program" >/dev/null 2>"$work/err" &
pid=$!
rate_is '$1 >= 20' || fail "the wallpaper on the adapter: $(rate) frames/s"
unplugged
rate_is '$1 == 0' || fail "the wallpaper on battery: $(rate) frames/s"
plugged
rate_is '$1 >= 20' || fail "the wallpaper back on the adapter: $(rate) frames/s"
stop "the wallpaper"

# On battery with PM_BATTERY=run it draws.
unplugged
PM_BATTERY=run PM_HOST=wallpaper "$program" >/dev/null 2>"$work/err" &
pid=$!
rate_is '$1 >= 20' || fail "PM_BATTERY=run on battery: $(rate) frames/s"
stop "the wallpaper with PM_BATTERY=run"

# The module in the screen saver's window: paused on battery, drawing again
# once plugged in.
mkfifo "$work/hold"
"$tool" make 320 240 <"$work/hold" >"$work/id" &
holder=$!
exec 9>"$work/hold"
made() { [ -s "$work/id" ]; }
eventually made || fail "the X client made no window"
XSCREENSAVER_WINDOW="$(cat "$work/id")" "$program" >/dev/null 2>"$work/err" &
pid=$!
rate_is '$1 == 0' || fail "the module on battery: $(rate) frames/s"
plugged
rate_is '$1 >= 20' || fail "the module on the adapter: $(rate) frames/s"
stop "the module"
exit 0
