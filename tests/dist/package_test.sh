#!/usr/bin/env bash
# The Debian package as scripts/package makes it: lintian finds no error (its
# warnings are printed); the control fields name the version of the build,
# the games section, the libraries dpkg-shlibdeps found and the packages it
# recommends and suggests. Installed with `dpkg --root` into a scratch root it
# holds exactly the expected files, each with its owner and permissions: the
# stripped programs (which run from there), the desktop entry and AppStream
# metainfo that name each other and pass desktop-file-validate and
# appstreamcli validate --no-net, the icons, gzipped manual pages that man
# renders without a warning, the module description whose every option is a
# switch the program takes, xsecurelock's saver, the machine-readable
# copyright and the changelog. `dpkg --root -r` leaves nothing behind.
set -u
src="$1"
out="$2"
for tool in lintian dpkg-deb dpkg-shlibdeps appstreamcli desktop-file-validate xmllint man file; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; exit 1; }
# The package is built in one folder of the build tree: two suites run at
# once on that tree take turns, so neither strips or packs files the other
# is still reading.
exec 9>"$out.lock"
flock 9

PACKAGE_JOBS=4 "$src/scripts/package" "$out" >"$work/package.log" 2>&1 ||
    fail "scripts/package failed: $(tail -30 "$work/package.log")"
deb=$(tail -1 "$work/package.log")
version=$(sed -n 's/^project(pmzelk VERSION \([0-9.]*\) .*/\1/p' "$src/CMakeLists.txt")
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "pmzelk_${version}-1_${arch}.deb" ] || fail "the package is named $deb"
[ -s "${deb%/*}/pmzelk-dbgsym_${version}-1_${arch}.tar.xz" ] || fail "no debug information beside it"

# lintian: errors fail, warnings are shown.
status=0
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 || status=$?
grep -v 'running with root privileges' "$work/lintian"
[ "$status" -eq 0 ] || fail "lintian found errors"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = pmzelk ] && [ "$(field Version)" = "${version}-1" ] &&
    [ "$(field Section)" = games ] || fail "the control fields: $(dpkg-deb -f "$deb")"
[ "$(field Recommends)" = "libdecor-0-plugin-1-cairo, xscreensaver" ] ||
    fail "it recommends $(field Recommends)"
[ "$(field Suggests)" = sway ] || fail "it suggests $(field Suggests)"
for lib in libc6 libsdl2-2.0-0 libx11-6 libpng16-16 libfreetype6; do
    field Depends | grep -q "\b$lib\b" || fail "it does not depend on $lib: $(field Depends)"
done

# Every file, with its owner and permissions, as dpkg lists them.
dpkg-deb -c "$deb" | awk '$6 != "./" { print $1, $2, $6 }' | sed 's| \./| /|; s|/$||' |
    LC_ALL=C sort -k3 >"$work/listed"
d="drwxr-xr-x root/root"
f="-rw-r--r-- root/root"
x="-rwxr-xr-x root/root"
icons=""
for s in 128 32 48 64; do
    icons="$icons
$d /usr/share/icons/hicolor/${s}x${s}
$d /usr/share/icons/hicolor/${s}x${s}/apps
$f /usr/share/icons/hicolor/${s}x${s}/apps/pmzelk.png"
done
cat >"$work/expected" <<EOF
$d /usr
$d /usr/games
$x /usr/games/pmzelk
$x /usr/games/pmzelk-core
$x /usr/games/pmzelk-xscreensaver
$d /usr/libexec
$d /usr/libexec/xsecurelock
$x /usr/libexec/xsecurelock/saver_pmzelk
$d /usr/share
$d /usr/share/applications
$f /usr/share/applications/pmzelk.desktop
$d /usr/share/doc
$d /usr/share/doc/pmzelk
$f /usr/share/doc/pmzelk/changelog.Debian.gz
$f /usr/share/doc/pmzelk/copyright
$d /usr/share/icons
$d /usr/share/icons/hicolor$icons
$d /usr/share/man
$d /usr/share/man/man6
$f /usr/share/man/man6/pmzelk-core.6.gz
$f /usr/share/man/man6/pmzelk-xscreensaver.6.gz
$f /usr/share/man/man6/pmzelk.6.gz
$d /usr/share/metainfo
$f /usr/share/metainfo/org.pmzelk.pmzelk.metainfo.xml
$d /usr/share/xscreensaver
$d /usr/share/xscreensaver/config
$f /usr/share/xscreensaver/config/pmzelk.xml
EOF
LC_ALL=C sort -k3 -o "$work/expected" "$work/expected"
diff "$work/expected" "$work/listed" >"$work/diff" || fail "the package's files differ:
$(cat "$work/diff")"

# Installed into a scratch root.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkgr() { dpkg --root="$root" --force-not-root --force-depends --log=/dev/null "$@"; }
dpkgr -i "$deb" >"$work/dpkg.log" 2>&1 || fail "dpkg -i: $(cat "$work/dpkg.log")"
dpkgr -s pmzelk 2>/dev/null | grep -q '^Status: install ok installed' || fail "dpkg does not know it"
games="$root/usr/games"
share="$root/usr/share"

for p in pmzelk pmzelk-core pmzelk-xscreensaver; do
    file "$games/$p" | grep -q 'ELF.*, stripped' || fail "$p is not stripped: $(file "$games/$p")"
done
"$games/pmzelk-core" --frames 0 | grep -q '^{"frame":0,' || fail "the installed pmzelk-core does not run"
"$games/pmzelk-xscreensaver" --help | grep -q '^usage: pmzelk-xscreensaver add | remove' ||
    fail "the installed pmzelk-xscreensaver does not run"

# The program takes every switch of the module description: none brings up
# a message.
xml="$share/xscreensaver/config/pmzelk.xml"
out=$(xmllint --noout "$xml" 2>&1) || fail "xmllint: $out"
grep -q '<screensaver name="pmzelk" _label="PM Zelk!">' "$xml" || fail "the module is not named"
switches=$(grep -o 'arg-set="[^"]*"' "$xml" | sed 's/arg-set="\(.*\)"/\1/')
[ "$(echo "$switches" | wc -l)" -ge 8 ] || fail "the module description has no options: $switches"
printf 'idle\nquit\n' >"$work/quit.script"
# shellcheck disable=SC2086
PM_HOST=headless PM_SCREEN=640x480 PM_PROFILE="$work/profile" PM_SCRIPT="$work/quit.script" \
    PM_RUNTIME_DIR="$work/run" PM_LOG="$work/log" timeout 60 "$games/pmzelk" $switches 2>"$work/err" ||
    fail "the installed pmzelk does not run: $(cat "$work/err")"
[ ! -s "$work/log" ] || fail "a switch of the module description is refused: $(cat "$work/log")"

# xsecurelock's saver runs the installed program with no argument.
saver="$root/usr/libexec/xsecurelock/saver_pmzelk"
sh -n "$saver" || fail "saver_pmzelk is no shell script"
[ "$(grep -v '^#' "$saver" | grep .)" = "exec /usr/games/pmzelk" ] ||
    fail "saver_pmzelk runs: $(grep -v '^#' "$saver")"

# The desktop entry and the metainfo, which name each other.
entry="$share/applications/pmzelk.desktop"
out=$(desktop-file-validate "$entry" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
for line in "Name=PM Zelk!" "Exec=pmzelk" "Icon=pmzelk" "Categories=Game;Amusement;" \
    "X-AppStream-ID=org.pmzelk.pmzelk"; do
    grep -qxF "$line" "$entry" || fail "the desktop entry has no line $line"
done
meta="$share/metainfo/org.pmzelk.pmzelk.metainfo.xml"
out=$(appstreamcli validate --no-net --pedantic "$meta" 2>&1) || fail "appstreamcli: $out"
echo "$out" | grep -q '^[EWIP]:' && fail "appstreamcli: $out"
for want in '<id>org.pmzelk.pmzelk</id>' '<launchable type="desktop-id">pmzelk.desktop</launchable>' \
    '<summary>' '<caption>' '<content_rating type="oars-1.1"/>' \
    "<release version=\"$version\"" '<developer_name>'; do
    grep -qF "$want" "$meta" || fail "the metainfo has no $want"
done
for b in $(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$meta"); do
    [ -x "$games/$b" ] || fail "the metainfo provides $b, which is not installed"
done
[ "$(grep -c '<binary>' "$meta")" -eq 3 ] || fail "the metainfo does not provide every program"

# The icons: PNG files of their size, 8-bit RGBA.
word() { od -An -tu1 -j "$2" -N 4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }
for s in 32 48 64 128; do
    icon="$share/icons/hicolor/${s}x${s}/apps/pmzelk.png"
    [ "$(od -An -tx1 -N 8 "$icon" | tr -d ' ')" = "89504e470d0a1a0a" ] || fail "$s: not a PNG file"
    [ "$(word "$icon" 16)" -eq "$s" ] && [ "$(word "$icon" 20)" -eq "$s" ] ||
        fail "$s: the icon is $(word "$icon" 16) x $(word "$icon" 20)"
    [ "$(od -An -tu1 -j 24 -N 2 "$icon" | tr -s ' ')" = " 8 6" ] || fail "$s: not 8-bit RGBA"
done

# The manual pages render without a warning, gzipped as they are.
for page in pmzelk pmzelk-core pmzelk-xscreensaver; do
    file="$share/man/man6/$page.6.gz"
    gzip -t "$file" || fail "$page.6.gz is no gzip file"
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >"$work/$page.txt")
    [ -z "$out" ] || fail "man $page: $out"
    grep -q "^NAME" "$work/$page.txt" || fail "man $page shows no NAME section"
done

doc="$share/doc/pmzelk"
head -1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright is not machine-readable"
grep -qx 'Files: \*' "$doc/copyright" || fail "the copyright has no Files: * paragraph"
zcat "$doc/changelog.Debian.gz" | head -1 | grep -q "^pmzelk (${version}-1) " ||
    fail "the changelog does not start at this version: $(zcat "$doc/changelog.Debian.gz" | head -1)"

# Removed, it leaves only dpkg's own records.
dpkgr -r pmzelk >"$work/dpkg.log" 2>&1 || fail "dpkg -r: $(cat "$work/dpkg.log")"
left=$(cd "$root" && find . -mindepth 1 -not -path './var/lib/dpkg*' -not -path ./var -not -path ./var/lib)
[ -z "$left" ] || fail "dpkg -r left: $left"
exit 0
