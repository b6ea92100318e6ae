#!/usr/bin/env bash
# Bad input thrown at everything the program reads, as a new user would: each
# case must end at once (never hang) with status 1 and one line on standard
# error that names what was wrong, before any window shows (nothing in the
# message box log). Then the faults met while running: a script command
# that fails ends the program with status 1, a log that cannot be written is
# said once, a profile that cannot be read is said once and reads as no
# settings, and a script of quit alone always ends the program.
set -u
program="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/process_lib.sh"

mkfifo "$work/fifo"
printf 'idle\nquit\n' >"$work/quit.script"
printf 'wait 10\nbogus\n' >"$work/bad.script"
printf 'key f1\0x\n' >"$work/nul.script"
head -c $((16 * 1024 * 1024 + 1)) /dev/zero | tr '\0' '\n' >"$work/big.script"

run() {
    env -u DISPLAY -u WAYLAND_DISPLAY PM_HOST=headless PM_SCREEN=640x480 \
        PM_PROFILE="$work/profile" PM_RUNTIME_DIR="$work/run" PM_LOG="$work/log" \
        PM_SCRIPT="$work/quit.script" "$@" timeout -s KILL 60 "$program" >"$work/out" 2>"$work/err"
}

# refused ENV=VALUE... -- EXPECTED: status 1, the one line, no box.
refused() {
    local args=()
    while [ "$1" != "--" ]; do
        args+=("$1")
        shift
    done
    local expected="$2"
    rm -f "$work/log"
    run "${args[@]}"
    local status=$?
    [ "$status" -eq 1 ] || fail "${args[*]}: status $status, not 1"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "${args[*]}: not one line on standard error"
    grep -qxF "$expected" "$work/err" || fail "${args[*]}: standard error does not say \"$expected\""
    [ ! -s "$work/log" ] || fail "${args[*]}: a message box showed"
}

number="use a whole number from 0 to 4294967295 in decimal digits"
size="use WIDTHxHEIGHT, each from 64 to 16384, for instance 1024x768"
refused PM_CLOCK=abc -- "pmzelk: PM_CLOCK=\"abc\" is not accepted: $number"
refused PM_CLOCK="	5" -- "pmzelk: PM_CLOCK=\"\\x095\" is not accepted: $number"
refused PM_CLOCK=" 5" -- "pmzelk: PM_CLOCK=\" 5\" is not accepted: $number"
refused PM_CLOCK=010 -- "pmzelk: PM_CLOCK=\"010\" is not accepted: $number"
refused PM_CLOCK=4294967296 -- "pmzelk: PM_CLOCK=\"4294967296\" is not accepted: $number"
refused PM_VERSION=0x1428 -- \
    "pmzelk: PM_VERSION=\"0x1428\" is not accepted: use a whole number from 0 to 65535 in decimal digits"
refused PM_SCREEN=" 1024x768" -- "pmzelk: PM_SCREEN=\" 1024x768\" is not accepted: $size"
refused PM_SCREEN="+1024x+768" -- "pmzelk: PM_SCREEN=\"+1024x+768\" is not accepted: $size"
refused PM_SCREEN="1024x 768" -- "pmzelk: PM_SCREEN=\"1024x 768\" is not accepted: $size"
refused PM_SCREEN="1024X768" -- "pmzelk: PM_SCREEN=\"1024X768\" is not accepted: $size"
refused PM_HOST="headless " -- "pmzelk: PM_HOST=\"headless \" is not accepted: use sdl, headless or wallpaper"
refused PM_FULLSCREEN=yes -- "pmzelk: PM_FULLSCREEN=\"yes\" is not accepted: use 0 or 1"
refused PMZELK_STATS=yes -- "pmzelk: PMZELK_STATS=\"yes\" is not accepted: use 0 or 1"
refused PMZELK_STATS=2 -- "pmzelk: PMZELK_STATS=\"2\" is not accepted: use 0 or 1"
refused PM_PROFILE="$work/profile " -- \
    "pmzelk: PM_PROFILE=\"$work/profile \" is not accepted: use a file name of at most 4095 bytes, without blanks at its ends or control characters"
refused PM_SCRIPT="$work/bad.script" -- "pmzelk: $work/bad.script:2: unknown command \"bogus\""
refused PM_SCRIPT="$work/nul.script" -- "pmzelk: $work/nul.script:1: unknown key \"f1\\x00x\""
refused PM_SCRIPT="$work/fifo" -- "pmzelk: $work/fifo: cannot read the script: not a regular file"
refused PM_SCRIPT=/dev/zero -- "pmzelk: /dev/zero: cannot read the script: not a regular file"
refused PM_SCRIPT="$work" -- "pmzelk: $work: cannot read the script: a folder, not a file"
refused PM_SCRIPT="$work/none" -- "pmzelk: $work/none: cannot read the script: No such file or directory"
refused PM_SCRIPT="$work/big.script" -- "pmzelk: $work/big.script: cannot read the script: larger than 16 MiB"

# A command that fails while playing: said, and the program ends through its
# own shutdown with status 1.
printf 'idle\nshot %s/no-such-dir/x.png\nwait 600000\n' "$work" >"$work/shot.script"
run PM_SCRIPT="$work/shot.script"
status=$?
[ "$status" -eq 1 ] || fail "a failed shot: status $status, not 1"
grep -qxF "pmzelk: $work/shot.script:2: cannot write the picture \"$work/no-such-dir/x.png\"" \
    "$work/err" || fail "a failed shot is not said"

# A log that cannot be written: said once, however many boxes show; the
# boxes show all the same (the program's own "Only one instance" box twice).
printf 'idle\nkey ctrl+w\nbox\nkey enter\nidle\nkey ctrl+w\nbox\nkey enter\nidle\nquit\n' \
    >"$work/saves.script"
mkdir -p "$work/ro"
run PM_SCRIPT="$work/saves.script" PM_LOG="$work/no-such-dir/log" PM_PROFILE="$work/ro"
status=$?
[ "$status" -eq 0 ] || fail "an unwritable log: status $status, not 0"
[ "$(grep -c "cannot write to PM_LOG" "$work/err")" -eq 1 ] || fail "the unwritable log is not said once"
# A log on a full file system: said once.
run PM_SCRIPT="$work/saves.script" PM_LOG=/dev/full PM_PROFILE="$work/ro"
status=$?
[ "$status" -eq 0 ] || fail "a full log: status $status, not 0"
[ "$(grep -c 'cannot write to PM_LOG="/dev/full": No space left on device' "$work/err")" -eq 1 ] ||
    fail "the full log is not said once"
# A pipe that nobody reads, as the log: said once, and no box hangs on it.
run PM_SCRIPT="$work/saves.script" PM_LOG="$work/fifo" PM_PROFILE="$work/ro"
status=$?
[ "$status" -eq 0 ] || fail "a pipe for a log: status $status, not 0"
[ "$(grep -c "cannot write to PM_LOG=\"$work/fifo\"" "$work/err")" -eq 1 ] ||
    fail "the pipe for a log is not said once"

# A profile in the place of which stands a pipe: said once, no settings, no
# hang, and a save does not replace it.
run PM_PROFILE="$work/fifo" PM_SCRIPT="$work/saves.script"
status=$?
[ "$status" -eq 0 ] || fail "a pipe for a profile: status $status, not 0"
[ "$(grep -c "cannot read the profile \"$work/fifo\": not a regular file" "$work/err")" -eq 1 ] ||
    fail "the pipe for a profile is not said once"
grep -q "cannot write the profile $work/fifo: File exists" "$work/err" &&
    fail "a save over the pipe gives a reason that is not its own"
[ -p "$work/fifo" ] || fail "the pipe was replaced"

# A script of quit alone, which may come before the program has made its
# frame: the program always ends.
printf 'quit\n' >"$work/quit-only.script"
one() {
    local dir="$work/q$1"
    mkdir -p "$dir"
    env -u DISPLAY -u WAYLAND_DISPLAY PM_HOST=headless PM_SCREEN=640x480 PM_PROFILE="$dir/profile" \
        PM_RUNTIME_DIR="$dir/run" PM_SCRIPT="$work/quit-only.script" \
        timeout -s KILL 30 "$program" >/dev/null 2>&1
    echo $?
}
export -f one
export work program
results=$(seq "${QUIT_RUNS:-600}" | xargs -P 8 -I{} bash -c 'one {}' | sort | uniq -c)
echo "quit alone, runs by status: $results"
[ "$(echo "$results" | wc -l)" -eq 1 ] && echo "$results" | grep -q ' 0$' ||
    fail "quit alone did not always end the program with 0: $results"
exit 0
