#!/usr/bin/env bash
# The SDL window natively under Wayland: a headless sway (tests/support/sway.sh)
# with one output of the screen's size and no borders, so that the window is
# all of the output. For each way to present, the program runs at display
# pace with 30 tubes and reports:
#   presents/s   of the SDL host (PM_HOST_STATS=1), the last second's
#   cpu          the program's share of one core, from 2 s to the end
#   rss          resident memory at the end
#
#   bench/program/wayland-present.sh [build/bin/pmzelk] [seconds, default 20]
#
# WAYLAND_SCREEN=WxH (default 1024x768) is the screen and the output.
# WAYLAND_RUNS lists the runs, separated by ";", each a name and the
# environment it adds, e.g. "gl:SDL_RENDER_DRIVER=opengl;gles:SDL_RENDER_DRIVER=opengles2"
# (the default); WAYLAND_ALSO="OTHER/pmzelk ..." runs other builds too,
# interleaved.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program="${1:-build/bin/pmzelk}"
seconds="${2:-20}"
[ -x "$program" ] || { echo "no program at $program (build it first)"; exit 2; }
[ "$seconds" -ge 4 ] || { echo "run at least 4 seconds"; exit 2; }
screen=${WAYLAND_SCREEN:-1024x768}
runs=${WAYLAND_RUNS:-"gl:SDL_RENDER_DRIVER=opengl;gles:SDL_RENDER_DRIVER=opengles2"}
work=$(mktemp -d)
pid=""
# errexit holds in the trap too: a failed kill or wait must not skip the rest.
trap 'kill $pid 2>/dev/null || true; stop_sway || true; rm -rf "$work"' EXIT
. "$here/../../tests/support/sway.sh"
start_sway 1 "default_border none" "output HEADLESS-1 resolution $screen"
hz=$(getconf CLK_TCK)

# The default settings with 30 tubes of all five shapes, as run-stats.sh
# gives them.
block() {
    local -a b=(32 0 41 0 3 0 255 255 255 255 90 0 2 0 6 0 100 0 100 0 16 0
                1 0 1 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 1 0)
    b[12]=30 b[14]=30 b[20]=31
    printf '%02x' "${b[@]}"
}
hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }
printf '[%s]\n%s=%s\n' "$(hex 'PM Zelk!')" "$(hex Settings)" "$(block)" >"$work/profile"
printf 'wait 600000\n' >"$work/keep.script"
chmod a+r "$work/profile" "$work/keep.script"
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

printf '%-34s %-10s %10s %7s %9s\n' build run presents/s cpu "rss MB"
n=0
for build in "$program" ${WAYLAND_ALSO:-}; do
    prog=$(sway_program "$build")
    IFS=';' read -ra list <<<"$runs"
    for run in "${list[@]}"; do
        name=${run%%:*}
        read -ra env <<<"${run#*:}"
        n=$((n + 1))
        sway_user mkdir -m 700 "$work/run$n"
        cp "$work/profile" "$work/profile$n" && chmod a+rw "$work/profile$n"
        "${sway_as[@]}" env HOME="$work/home" PM_HOST=sdl PM_SCREEN="$screen" PM_HOST_STATS=1 \
            PM_RUNTIME_DIR="$work/run$n" PM_PROFILE="$work/profile$n" \
            PM_SCRIPT="$work/keep.script" "${env[@]}" "$prog" >/dev/null 2>"$work/err$n" &
        pid=$!
        sleep 2
        t0=$(ticks "$pid")
        sleep $((seconds - 2))
        t1=$(ticks "$pid")
        rss=$(rss_kb "$pid")
        presents=$(grep ' presents/s' "$work/err$n" | tail -1 | sed -n 's/^pmzelk: \([0-9.]*\) .*/\1/p')
        kill "$pid"
        wait "$pid" 2>/dev/null || true
        pid=""
        awk -v b="$build" -v r="$name" -v p="${presents:-none}" -v t="$((t1 - t0))" -v hz="$hz" \
            -v s="$((seconds - 2))" -v m="$rss" \
            'BEGIN { printf "%-34s %-10s %10s %6.1f%% %9.1f\n", b, r, p, t * 100 / hz / s, m / 1024 }'
    done
done
