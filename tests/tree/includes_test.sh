#!/usr/bin/env bash
# scripts/check-includes passes on this tree, and on a scratch tree it names
# each include that runs back up and lets each that runs down pass.
set -u
src="$1"
check="$src/scripts/check-includes"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; exit 1; }

out=$("$check" "$src") || fail "this tree: $out"

# file | include | up: 1 when the include runs back up
cases='
dialogs/a.cpp|shell/app.h|1
dialogs/a.cpp|render/surfaces.h|0
render/a.cpp|dialogs/dialogs.h|1
render/a.cpp|resources/commands.h|0
core/a.h|resources/resources.h|1
resources/a.cpp|core/types.h|1
core/a.cpp|platform/base/values.h|0
shell/a.cpp|platform/pm.h|0
shell/a.cpp|platform/win/win.h|1
shell/a.cpp|dialogs/dialogs.h|0
platform/gpi/a.cpp|platform/win/win.h|1
platform/win/a.cpp|platform/gpi/gpi.h|0
platform/kernel/a.cpp|platform/gpi/gpi.h|1
platform/host/a.cpp|core/settings.h|1
platform/host/a.cpp|platform/desktop/desktop.h|0
platform/base/a.h|platform/pm.h|1
'
while IFS='|' read -r file include up; do
    [ -z "$file" ] && continue
    tree="$work/tree"
    rm -rf "$tree"
    mkdir -p "$tree/$(dirname "$file")"
    printf '#include <vector>\n#include "%s"\n' "$include" >"$tree/$file"
    out=$("$check" "$tree")
    rc=$?
    if [ "$up" = 1 ]; then
        [ "$rc" != 0 ] || fail "$file including $include passed"
        grep -qF "$file:2: " <<<"$out" || fail "$file including $include: not named: $out"
    else
        [ "$rc" = 0 ] || fail "$file including $include failed: $out"
    fi
done <<<"$cases"
echo "ok"
