#!/usr/bin/env bash
# `pmzelk-xscreensaver` on the files a user has: with no ~/.xscreensaver,
# `add` starts from the system's whole list of hacks and puts ours at its end;
# a second `add` and a second `remove` leave the file alone (not even
# rewritten); `remove` leaves the system's list. A ~/.xscreensaver that is a
# link stays one. Something that is no file is refused with one line, and a
# wrong word is a usage message with status 2. Nothing but ~/.xscreensaver
# is written. Skipped (exit 77) without XScreenSaver's application defaults.
set -u
command="$1"
system=/etc/X11/app-defaults/XScreenSaver
[ -r "$system" ] || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; exit 1; }
export HOME="$work/home"
unset DISPLAY
mkdir -p "$HOME"
umask 022
file="$HOME/.xscreensaver"

# The hacks of a list: the lines of its resource, one per "\n".
hacks() { awk -v key="$1" '$0 ~ "^" key ":" { on = 1 } on { print } on && !/\\$/ { exit }' "$2" |
    grep -o '\\n' | wc -l; }
inode() { stat -c %i "$file"; }
system_hacks=$(hacks '\*programs' "$system")
[ "$system_hacks" -gt 10 ] || fail "the system's list holds $system_hacks hacks"

"$command" add >"$work/out" 2>&1 || fail "add: $(cat "$work/out")"
[ "$(ls -A "$HOME")" = ".xscreensaver" ] || fail "add left other files: $(ls -A "$HOME")"
[ "$(stat -c %a "$file")" = 644 ] || fail "the new file has mode $(stat -c %a "$file")"
[ "$(hacks programs "$file")" -eq $((system_hacks + 1)) ] ||
    fail "the list has $(hacks programs "$file") hacks, the system's $system_hacks"
ours="\"PM Zelk!\"  $(dirname "$command")/pmzelk"
grep -F "$ours" "$file" | grep -q '\\n$' || fail "our hack is not the last: $(tail -3 "$file")"

before=$(inode)
cp "$file" "$work/added"
"$command" add >"$work/out" 2>&1 || fail "a second add: $(cat "$work/out")"
cmp -s "$file" "$work/added" && [ "$(inode)" = "$before" ] || fail "a second add changed the file"

"$command" remove >"$work/out" 2>&1 || fail "remove: $(cat "$work/out")"
grep -q pmzelk "$file" && fail "remove left our hack: $(grep pmzelk "$file")"
[ "$(hacks programs "$file")" -eq "$system_hacks" ] || fail "remove took other hacks out"
before=$(inode)
"$command" remove >"$work/out" 2>&1 && [ "$(inode)" = "$before" ] || fail "a second remove changed the file"

# A link from a store of dotfiles stays a link; its file gets the hack.
mkdir "$work/dotfiles"
mv "$file" "$work/dotfiles/xscreensaver"
ln -s "$work/dotfiles/xscreensaver" "$file"
"$command" add >"$work/out" 2>&1 || fail "add through a link: $(cat "$work/out")"
[ -L "$file" ] && grep -qF "$ours" "$work/dotfiles/xscreensaver" || fail "the link was not kept"
[ "$(ls -A "$work/dotfiles")" = "xscreensaver" ] || fail "add left files: $(ls -A "$work/dotfiles")"

rm "$file"
mkdir "$file"
status=0
"$command" add >/dev/null 2>"$work/err" || status=$?
[ "$status" -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "not a regular file" "$work/err" ||
    fail "a folder: status $status, $(cat "$work/err")"

for args in "" "install" "add remove"; do
    status=0
    # shellcheck disable=SC2086
    "$command" $args >/dev/null 2>"$work/err" || status=$?
    [ "$status" -eq 2 ] && grep -q "^usage: pmzelk-xscreensaver add | remove" "$work/err" ||
        fail "'$args': status $status, $(cat "$work/err")"
done
exit 0
