#!/usr/bin/env bash
# The README and the manual page keep up with the code: every variable the
# program and its platform read, every accelerator of the program's table,
# and (in the manual page) every switch that the Help dialog lists.
set -u
src="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; exit 1; }

readme="$src/README.md"
LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$src/dist/pmzelk.6" 2>/dev/null >"$work/page" ||
    fail "man cannot render dist/pmzelk.6"

vars=$(grep -rhoE 'getenv\("[A-Z_]+"\)' "$src/platform" "$src/shell" | sed -E 's/getenv\("(.*)"\)/\1/' |
    sort -u)
[ -n "$vars" ] || fail "no variables found in the sources"
for v in $vars; do
    grep -qF "\`$v\`" "$readme" || fail "the README's table does not name $v"
    grep -qw -- "$v" "$work/page" || fail "the manual page does not name $v"
done

keys=$(grep -oE "\{AF_CTRLCHAR, '[A-Z]'" "$src/resources/menus.cpp" | grep -oE "[A-Z]'" | tr -d "'")
[ -n "$keys" ] || fail "no accelerators found in the resources"
for k in $keys; do
    grep -qF "Ctrl+$k" "$readme" || fail "the README's table of keys does not name Ctrl+$k"
    grep -qF "Ctrl+$k" "$work/page" || fail "the manual page does not name Ctrl+$k"
done

switches=$(grep -oE '"/[a-z]:?' "$src/resources/strings.cpp" | tr -d '"')
[ "$(echo "$switches" | wc -l)" -ge 11 ] || fail "the Help dialog's switches were not found"
for s in $switches; do
    grep -qE -- "^ +$s" "$work/page" || fail "the manual page does not describe the switch $s"
done
exit 0
