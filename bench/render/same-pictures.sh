#!/usr/bin/env bash
# Draws the same runs with two builds of pmzelk-core and compares the
# pictures pel for pel: a change for speed must leave every pel as it was.
#
#   bench/render/same-pictures.sh OLD/pmzelk-core NEW/pmzelk-core
set -euo pipefail
old="$1"
new="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
differ=0
for seed in 1 2 3; do
    for size in 2 4; do
        for plaid in 0 1; do
            for mempig in 0 1; do
                for dims in "600 600" "1024 768" "333 257"; do
                    set -- $dims
                    args=(--seed "$seed" --frames 300 --every 300 --min-tubes 30 --max-tubes 30
                          --shapes 31 --size "$((size + 39))" --width "$1" --height "$2"
                          --plaid "$plaid" --mempig "$mempig")
                    "$old" "${args[@]}" --render "$work/old.png" >/dev/null
                    "$new" "${args[@]}" --render "$work/new.png" >/dev/null
                    if ! cmp -s "$work/old.png" "$work/new.png"; then
                        echo "differ: ${args[*]}"
                        differ=1
                    fi
                done
            done
        done
    done
done
[ "$differ" = 0 ] && echo "every picture is the same"
exit "$differ"
