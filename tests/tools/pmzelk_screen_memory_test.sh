#!/usr/bin/env bash
# A screen larger than the memory the process may have: asked for at start
# it is one line naming PM_SCREEN and the memory, and status 1; asked for by
# the host at run time, the screen keeps its size, said once, and the
# program runs on. The process's address space is limited (ulimit -v); where
# even a small screen cannot start under that limit (the sanitizers reserve
# more), the test is skipped.
set -u
program="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/process_lib.sh"
limit=800000 # KiB: room for the program, not for a screen of 1 GiB

# run SCRIPT SCREEN: the program under the limit; sets $status.
run() {
    rm -rf "$work/run"
    (
        ulimit -v "$limit"
        env PM_HOST=headless PM_SCREEN="$2" PM_CLOCK=1 PM_PROFILE="$work/profile" \
            PM_RUNTIME_DIR="$work/run" PM_SCRIPT="$work/$1" PM_LOG="$work/log" \
            timeout 60 "$program" >"$work/out" 2>"$work/err"
    )
    status=$?
}

printf 'idle\nquit\n' >"$work/quit"
run quit 640x480
if [ "$status" -ne 0 ]; then
    echo "the program cannot start under a limit of $limit KiB here: skipped"
    exit 77
fi

run quit 16384x16384
[ "$status" -eq 1 ] || fail "a screen beyond the memory at start: status $status, not 1"
expected="pmzelk: PM_SCREEN=16384x16384 asks for 1024 MiB for the screen, more memory than can be had: set a smaller size"
[ "$(cat "$work/err")" = "$expected" ] || fail "standard error does not say just \"$expected\""

cat >"$work/grow" <<SCRIPT
idle
hostsize 16384 16384
idle
hostsize 16000 16000
idle
dump $work/windows
quit
SCRIPT
run grow 640x480
[ "$status" -eq 0 ] || fail "a screen beyond the memory at run time: status $status, not 0"
expected="pmzelk: the screen stays 640x480: 16384x16384 needs 1024 MiB, more memory than can be had"
[ "$(cat "$work/err")" = "$expected" ] || fail "standard error does not say just \"$expected\""
grep '"class":"#desktop"' "$work/windows" | grep -q '"cx":640,"cy":480' ||
    fail "the screen did not keep its size: $(grep '"class":"#desktop"' "$work/windows")"
exit 0
