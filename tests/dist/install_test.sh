#!/usr/bin/env bash
# `cmake --install` into a scratch DESTDIR puts exactly the expected files
# under the prefix: both programs (which run from there), the desktop entry
# (valid, when desktop-file-validate is at hand), the icons at their theme
# sizes with a transparent background, and manual pages that man renders
# without a warning.
set -u
build="$1"
prefix="$2"
bin="${3:-bin}"
data="${4:-share}"
man="${5:-share/man}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; exit 1; }

DESTDIR="$work/dest" cmake --install "$build" >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$work/install.log")"
root="$work/dest$prefix"

expected="$bin/pmzelk
$bin/pmzelk-core
$data/applications/pmzelk.desktop
$data/icons/hicolor/128x128/apps/pmzelk.png
$data/icons/hicolor/32x32/apps/pmzelk.png
$data/icons/hicolor/48x48/apps/pmzelk.png
$data/icons/hicolor/64x64/apps/pmzelk.png
$man/man6/pmzelk-core.6
$man/man6/pmzelk.6"
found=$(cd "$work/dest" && find . -type f -o -type l | sed "s|^\.$prefix/||" | LC_ALL=C sort)
[ "$found" = "$(echo "$expected" | LC_ALL=C sort)" ] ||
    fail "installed files differ from the expected ones:
$(diff <(echo "$expected" | LC_ALL=C sort) <(echo "$found"))"

# The programs run from where they were put.
for p in pmzelk pmzelk-core; do
    [ -x "$root/$bin/$p" ] || fail "$bin/$p is not executable"
done
"$root/$bin/pmzelk-core" --frames 0 | grep -q '^{"frame":0,' || fail "the installed pmzelk-core does not run"
printf 'idle\nquit\n' >"$work/quit.script"
PM_HOST=headless PM_SCREEN=640x480 PM_PROFILE="$work/profile" PM_SCRIPT="$work/quit.script" \
    PM_RUNTIME_DIR="$work/run" \
    timeout 60 "$root/$bin/pmzelk" 2>"$work/err" || fail "the installed pmzelk does not run: $(cat "$work/err")"

# The desktop entry.
entry="$root/$data/applications/pmzelk.desktop"
for line in "Type=Application" "Name=PM Zelk!" "Exec=pmzelk" "Icon=pmzelk" "Categories=Game;Amusement;"; do
    grep -qxF "$line" "$entry" || fail "the desktop entry has no line $line"
done
grep -q '^Comment=.' "$entry" || fail "the desktop entry has no comment"
if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
fi

# The icons: PNG files of their size, 8-bit RGBA, with clear and opaque pels
# (the corner is clear). The header's fields are read as bytes.
byte() { od -An -tu1 -j "$2" -N 1 "$1" | tr -d ' '; }
word() { od -An -tu1 -j "$2" -N 4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }
for size in 32 48 64 128; do
    icon="$root/$data/icons/hicolor/${size}x${size}/apps/pmzelk.png"
    [ "$(od -An -tx1 -N 8 "$icon" | tr -d ' ')" = "89504e470d0a1a0a" ] || fail "$size: not a PNG file"
    [ "$(word "$icon" 16)" -eq "$size" ] && [ "$(word "$icon" 20)" -eq "$size" ] ||
        fail "$size: the icon is $(word "$icon" 16) x $(word "$icon" 20)"
    [ "$(byte "$icon" 24)" -eq 8 ] && [ "$(byte "$icon" 25)" -eq 6 ] || fail "$size: not 8-bit RGBA"
    if command -v convert >/dev/null; then
        corner=$(convert "$icon" -crop 1x1+0+0 -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{8\}')
        [ "${corner:7:2}" = "00" ] || fail "$size: the corner is not clear ($corner)"
        opaque=$(convert "$icon" -alpha extract -format '%[fx:mean]' info:)
        awk -v m="$opaque" 'BEGIN { exit !(m > 0.1 && m < 0.9) }' ||
            fail "$size: $opaque of the icon is opaque"
    fi
done

# The manual pages render without a warning.
for page in pmzelk pmzelk-core; do
    file="$root/$man/man6/$page.6"
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >"$work/$page.txt")
    [ -z "$out" ] || fail "man $page: $out"
    grep -q "^NAME" "$work/$page.txt" || fail "man $page shows no NAME section"
done
exit 0
