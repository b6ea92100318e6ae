#!/usr/bin/env bash
# Instructions per DrawBodies frame, counted by callgrind, for benchmarks of
# bench_render that match a filter: steadier than time on a busy machine.
#
#   bench/render/callgrind-frame.sh [build/bin/bench_render] [filter]
set -euo pipefail
bench="${1:-build/bin/bench_render}"
filter="${2:-BM_Program/tubes:30/mixed/plaid:0/mempig:0/host:sdl}"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg" --toggle-collect='DrawBodies(*)' \
    "$bench" --benchmark_filter="$filter" --benchmark_min_time=0.05 >"$out/stdout" 2>"$out/stderr"
calls=$(sed -n 's/^DrawBodies calls timed: \([0-9]*\)/\1/p' "$out/stdout")
ir=$(callgrind_annotate "$out/cg" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
awk -v ir="$ir" -v n="$calls" -v f="$filter" \
    'BEGIN { if (n > 0) printf "%-60s %10.0f instructions per frame (%d frames)\n", f, ir / n, n }'
