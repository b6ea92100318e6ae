#!/usr/bin/env bash
# `cmake --install` under a prefix of the user's own (the default
# /usr/local) into a scratch DESTDIR puts exactly the expected files there:
# the programs in bin (which run from there), the manual pages as they are,
# and xsecurelock's saver naming the program where it was put. Under /usr
# the layout is the Debian package's, which the package test checks.
set -u
build="$1"
prefix="$2"
bin="${3:-bin}"
data="${4:-share}"
man="${5:-share/man}"
libexec="${6:-libexec}"
[ "$prefix" = /usr ] && exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; exit 1; }

DESTDIR="$work/dest" cmake --install "$build" >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$work/install.log")"
root="$work/dest$prefix"

expected="$bin/pmzelk
$bin/pmzelk-core
$bin/pmzelk-xscreensaver
$libexec/xsecurelock/saver_pmzelk
$data/applications/pmzelk.desktop
$data/icons/hicolor/128x128/apps/pmzelk.png
$data/icons/hicolor/32x32/apps/pmzelk.png
$data/icons/hicolor/48x48/apps/pmzelk.png
$data/icons/hicolor/64x64/apps/pmzelk.png
$man/man6/pmzelk-core.6
$man/man6/pmzelk-xscreensaver.6
$man/man6/pmzelk.6
$data/metainfo/org.pmzelk.pmzelk.metainfo.xml
$data/xscreensaver/config/pmzelk.xml"
found=$(cd "$work/dest" && find . -type f -o -type l | sed "s|^\.$prefix/||" | LC_ALL=C sort)
[ "$found" = "$(echo "$expected" | LC_ALL=C sort)" ] ||
    fail "installed files differ from the expected ones:
$(diff <(echo "$expected" | LC_ALL=C sort) <(echo "$found"))"

for p in pmzelk pmzelk-core pmzelk-xscreensaver; do
    [ -x "$root/$bin/$p" ] || fail "$bin/$p is not executable"
done
"$root/$bin/pmzelk-core" --frames 0 | grep -q '^{"frame":0,' || fail "the installed pmzelk-core does not run"
printf 'idle\nquit\n' >"$work/quit.script"
PM_HOST=headless PM_SCREEN=640x480 PM_PROFILE="$work/profile" PM_SCRIPT="$work/quit.script" \
    PM_RUNTIME_DIR="$work/run" \
    timeout 60 "$root/$bin/pmzelk" 2>"$work/err" || fail "the installed pmzelk does not run: $(cat "$work/err")"
grep -qx "exec $prefix/$bin/pmzelk" "$root/$libexec/xsecurelock/saver_pmzelk" ||
    fail "saver_pmzelk does not run $prefix/$bin/pmzelk: $(cat "$root/$libexec/xsecurelock/saver_pmzelk")"
exit 0
