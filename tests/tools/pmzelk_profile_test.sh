#!/usr/bin/env bash
# A profile that cannot be written, or must not be: Save Current Settings
# shows message 712, standard error says which file and why (or that it has
# no place), and the file stays as it was.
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

# unchanged NAME FILE COPY: the refused save left the file as it was, and
# made no lock file beside it.
unchanged() {
    cmp -s "$2" "$3" || fail "$1: the profile was changed"
    [ ! -e "$2.lock" ] || fail "$1: a lock file was made beside a profile it refused"
}

check "a file in the way" "pmzelk: cannot write the profile \"$work/file/profile\": Not a directory" \
    PM_PROFILE="$work/file/profile"
mkdir "$work/folder"
check "a folder in its place" \
    "pmzelk: cannot write the profile \"$work/folder\": it is not a regular file" \
    PM_PROFILE="$work/folder"
[ ! -e "$work/folder.lock" ] || fail "a lock file was made beside a folder"
mkfifo "$work/pipe"
check "a pipe in its place" "pmzelk: cannot write the profile \"$work/pipe\": it is not a regular file" \
    PM_PROFILE="$work/pipe"
[ ! -e "$work/pipe.lock" ] || fail "a lock file was made beside a pipe"
printf '[PM Zelk!]\n\0\1\2' >"$work/binary"
cp "$work/binary" "$work/binary.copy"
check "a binary profile" \
    "pmzelk: cannot write the profile \"$work/binary\": it holds binary data, not the text of a profile" \
    PM_PROFILE="$work/binary"
unchanged "a binary profile" "$work/binary" "$work/binary.copy"
# Read-only for root too, who could write to it.
printf '[Other]\nx=01\n' >"$work/frozen"
chmod 444 "$work/frozen"
cp "$work/frozen" "$work/frozen.copy"
check "a read-only profile" "pmzelk: cannot write the profile \"$work/frozen\": it is read-only" \
    PM_PROFILE="$work/frozen"
unchanged "a read-only profile" "$work/frozen" "$work/frozen.copy"
# Just under the 16 MiB a reading takes: the save would make it unreadable.
{
    printf '[Other]\n'
    yes x=6161616161616161616161616161616161616161616161616161616161616161
} | head -c $((16 * 1024 * 1024 - 40)) >"$work/big"
cp "$work/big" "$work/big.copy"
check "a profile that would grow past 16 MiB" \
    "pmzelk: cannot write the profile \"$work/big\": it would grow past 16 MiB, more than a profile may hold" \
    PM_PROFILE="$work/big"
unchanged "a profile that would grow past 16 MiB" "$work/big" "$work/big.copy"
check "no place at all" \
    "pmzelk: cannot write the profile: set PM_PROFILE or HOME to say where it goes" \
    -u PM_PROFILE -u XDG_CONFIG_HOME -u HOME
exit 0
