#!/usr/bin/env bash
# A profile that cannot be written: Save Current Settings shows message 712
# and standard error says which file and why (or that it has no place).
set -u
program="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/process_lib.sh"

printf 'idle\nkey ctrl+w\nbox\nkey enter\nidle\nquit\n' >"$work/save.script"
touch "$work/file" # a file where the profile's folder should be

# case: the environment, then the line expected on standard error
check() {
    local name="$1" expected="$2"
    shift 2
    rm -f "$work/log"
    env "$@" PM_HOST=headless PM_SCREEN=640x480 PM_SCRIPT="$work/save.script" PM_LOG="$work/log" \
        PM_RUNTIME_DIR="$work/run" \
        timeout 60 "$program" >"$work/out" 2>"$work/err"
    local status=$?
    [ "$status" -eq 0 ] || fail "$name: status $status"
    grep -q '^msgbox PM Zelk!: Unable to Save Current Settings$' "$work/log" ||
        fail "$name: message 712 was not shown: $(cat "$work/log" 2>/dev/null)"
    grep -qxF "$expected" "$work/err" || fail "$name: standard error does not say \"$expected\""
}

check "a file in the way" "pmzelk: cannot write the profile $work/file/profile: Not a directory" \
    PM_PROFILE="$work/file/profile"
check "no place at all" \
    "pmzelk: cannot write the profile: set PM_PROFILE or HOME to say where it goes" \
    -u PM_PROFILE -u XDG_CONFIG_HOME -u HOME
exit 0
