#!/usr/bin/env bash
# The program as a process, headless, played by a script: it starts, draws,
# pauses on Ctrl+H (once the frame in progress is drawn, the screen stays as
# it is), prints its statistics with PMZELK_STATS=1, and ends with status 0 on
# quit without writing the profile. It draws at the display's pace (60 frames
# a second headless) unless the profile's PACE says "unlimited", and a Save
# that cannot write the profile says so once.
set -u
program="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# After the pause, a picture every 200 ms: the frame that was being drawn
# when the pause came ends at some point, however loaded the machine, and
# from then on every picture is the same.
shots=12
{
    echo "wait 1500"
    echo "key ctrl+h"
    echo "idle"
    for i in $(seq "$shots"); do
        echo "wait 200"
        echo "idle"
        echo "shot $work/$i.png"
    done
    echo "key ctrl+h"
    echo "wait 200"
    echo "quit"
} >"$work/script"
PM_RUNTIME_DIR="$work/run" PM_HOST=headless PM_SCREEN=640x480 PM_CLOCK=1 PM_PROFILE="$work/profile" PM_SCRIPT="$work/script" \
    PMZELK_STATS=1 PM_LOG="$work/log" timeout 120 "$program" >"$work/out" 2>"$work/err"
status=$?
fail() { echo "$1"; echo "--- errors"; cat "$work/err"; exit 1; }
[ "$status" -eq 0 ] || fail "pmzelk ended with status $status"
for i in $(seq "$shots"); do
    [ -s "$work/$i.png" ] || fail "no screenshot $i"
done
# The last four pictures, 600 ms apart from first to last, are the same.
for i in $(seq $((shots - 3)) $((shots - 1))); do
    cmp -s "$work/$i.png" "$work/$((i + 1)).png" || fail "the screen changed while paused (shot $i)"
done
[ "$(grep -cE '^pmzelk: [0-9.]+ frames/s, paint thread [0-9]+% busy(, pace [a-z]+)?$' "$work/err")" -ge 2 ] ||
    fail "no statistics lines"
# The whole run's average, the pauses included: never above the clock's 60.
fps=$(tail -1 "$work/err" | sed -n 's/^pmzelk: \([0-9]*\).*/\1/p')
[ -n "$fps" ] && [ "$fps" -le 60 ] || fail "at the display pace the program drew $fps frames/s"
[ ! -e "$work/profile" ] || fail "the profile was written at the end"
[ ! -s "$work/log" ] || fail "a message box was shown: $(cat "$work/log")"

# Unlimited Frames from the profile: far more frames than the clock gives.
printf '[PM Zelk!]\nPACE=%s\n' "$(printf unlimited | od -An -tx1 | tr -d ' \n')" >"$work/profile2"
printf 'wait 1500\nquit\n' >"$work/script2"
PM_RUNTIME_DIR="$work/run" PM_HOST=headless PM_SCREEN=640x480 PM_CLOCK=1 PM_PROFILE="$work/profile2" PM_SCRIPT="$work/script2" \
    PMZELK_STATS=1 timeout 60 "$program" >/dev/null 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "pmzelk ended with status $status at the unlimited pace"
line=$(tail -1 "$work/err")
grep -q '^pmzelk: [0-9.]* frames/s, paint thread [0-9]*% busy, pace unlimited$' <<<"$line" ||
    fail "the statistics do not name the unlimited pace: $line"
fps=$(sed -n 's/^pmzelk: \([0-9]*\).*/\1/p' <<<"$line")
[ "$fps" -gt 120 ] || fail "at the unlimited pace the program drew only $fps frames/s"

# Save Current Settings into a profile that cannot be written: one message.
: >"$work/notadir"
printf 'idle\nkey ctrl+w\nbox\nkey enter\nidle\nquit\n' >"$work/script3"
PM_RUNTIME_DIR="$work/run" PM_HOST=headless PM_SCREEN=640x480 PM_CLOCK=1 PM_PROFILE="$work/notadir/profile" \
    PM_SCRIPT="$work/script3" PM_LOG="$work/log3" timeout 60 "$program" >/dev/null 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "pmzelk ended with status $status after a failed save"
[ "$(grep -c '^msgbox ' "$work/log3")" -eq 1 ] &&
    grep -q '^msgbox PM Zelk!: Unable to Save Current Settings$' "$work/log3" ||
    fail "a failed save did not show message 712 once: $(cat "$work/log3")"

# Without a display and without PM_HOST the program says what to do.
PM_RUNTIME_DIR="$work/run" env -u DISPLAY -u WAYLAND_DISPLAY -u PM_HOST "$program" >/dev/null 2>"$work/err2"
status=$?
[ "$status" -eq 1 ] || fail "without a display the status is $status, not 1"
grep -q "PM_HOST=headless" "$work/err2" || fail "the message does not name PM_HOST=headless"
exit 0
