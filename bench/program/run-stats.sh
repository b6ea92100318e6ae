#!/usr/bin/env bash
# Runs the program on a 1024 x 768 screen (RUN_STATS_SCREEN), headless and (when Xvfb is
# installed) in the SDL window on a private Xvfb display, with 6 and with 30
# tubes of all five shapes, each with and without Memory Pig Mode, at both
# paces (one frame per display refresh, and Unlimited Frames), plus the idle
# states: paused (Ctrl+H), in a dialog (Ctrl+O), and (SDL, with xdotool) the
# window hidden, at both paces. For each run it reports:
#   frames/s     drawn, as the program prints them with PMZELK_STATS=1
#   presents/s   of the SDL host (PM_HOST_STATS=1); after the table, the
#                pels changed and uploaded a present, and their ratio
#   cpu          the whole process, as a share of one core, from 1 s to the end
#   threads      each thread's share of a core over the same time, by name
#                (/proc/PID/task/*/comm), threads of one name summed and
#                numbered names (llvmpipe-0, llvmpipe-1...) as one, and its
#                wake-ups a second (voluntary context switches: each one a
#                wait that ended), as "name cpu%/wakes"
#   rss          resident memory at 1 s and at the end
# When the gravity screen hack of xscreensaver-data-extra is installed, it
# runs on the same Xvfb with 30 bodies, drawing as fast as it can, without
# its -fps overlay (drawing the overlay costs it most of its frame rate); its
# frames are counted as its XSync calls (one a frame) per second.
#
#   bench/program/run-stats.sh [build/bin/pmzelk] [seconds, default 60] [out dir]
#
# RUN_STATS_SCREEN=WxH runs on another screen size (the Xvfb display is made
# at least that large). With RUN_STATS_ONLY="sdl unlimited 30 0 hidden" (and more such runs,
# separated by commas) only those runs are made: host, pace, tubes, Memory
# Pig (0 or 1), state (no, paused, dialog or hidden).
#
# With RUN_STATS_PAIRS=N only the comparison with the hack runs, N times over,
# interleaved so that the machine's load falls on both alike: the program in
# the SDL window with Unlimited Frames, 30 tubes, no Memory Pig, then the
# hack, each for the given seconds; RUN_STATS_ALSO="OTHER/pmzelk ..." adds
# other builds to every round (an older build, for before and after in one
# run). It ends with the medians of the frame rates and of each round's
# ratio to the hack.
#
# With RUN_STATS_START=N only the start-up is measured, N times over (and
# interleaved with the RUN_STATS_ALSO builds): from the moment the process is
# started to the end of the SDL window's first present that shows the first
# frame drawn, at display pace with 30 tubes. The program says when it drew
# its first frame and the host when each of its first presents was done, both
# as the time of day (PMZELK_STATS=1, PM_HOST_STATS=1); at display pace a
# frame is drawn after one refresh's present and shown by the next one, so
# the first present done after the frame was drawn is the one that shows it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program="${1:-build/bin/pmzelk}"
seconds="${2:-60}"
out="${3:-}"
[ -x "$program" ] || { echo "no program at $program (build it first)"; exit 2; }
[ "$seconds" -ge 3 ] || { echo "run at least 3 seconds"; exit 2; }
work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
hz=$(getconf CLK_TCK)
screen=${RUN_STATS_SCREEN:-1024x768}

# The default settings block with the tube counts, all five shapes, Memory
# Pig Mode set.
block() {
    local tubes=$1 mempig=$2
    local -a b=(32 0 41 0 3 0 255 255 255 255 90 0 2 0 6 0 100 0 100 0 16 0
                1 0 1 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 1 0)
    b[12]=$tubes
    b[14]=$tubes
    b[20]=31
    b[40]=$mempig
    printf '%02x' "${b[@]}"
}
hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }

# Ticks (user + system) of each thread of pid, as "name ticks" lines.
thread_ticks() {
    local pid=$1 t
    for t in /proc/"$pid"/task/*; do
        local comm stat
        comm=$(cat "$t/comm" 2>/dev/null) || continue
        stat=$(cat "$t/stat" 2>/dev/null) || continue
        # Fields after the parenthesised name: utime is 14th, stime 15th.
        stat=${stat##*) }
        local wakes
        wakes=$(awk '/^voluntary_ctxt_switches:/ { print $2 }' "$t/status" 2>/dev/null) || continue
        awk -v n="${comm// /_}" -v tid="${t##*/}" -v w="${wakes:-0}" '{ print n, tid, $12 + $13, w }' <<<"$stat"
    done
}
rss_kb() { awk '/^VmRSS:/ { print $2 }' /proc/"$1"/status 2>/dev/null || echo 0; }

# Starts a private Xvfb; sets display.
start_xvfb() {
    command -v Xvfb >/dev/null || return 1
    local fifo="$work/displayfd"
    mkfifo "$fifo"
    local w=${screen%x*} h=${screen#*x}
    Xvfb -displayfd 8 -screen 0 "$((w > 1280 ? w : 1280))x$((h > 1024 ? h : 1024))x24" -nolisten tcp \
        8>"$fifo" 2>/dev/null &
    xvfb_pid=$!
    local n
    read -r -t 10 n <"$fifo" || return 1
    display=":$n"
}

printf 'wait %d\nquit\n' "$((seconds * 1000))" >"$work/script"
# Paused with Ctrl+H, or the Options dialog up with Ctrl+O, at half a second,
# as a user would.
printf 'wait 500\nkey ctrl+h\nwait %d\nquit\n' "$((seconds * 1000 - 500))" >"$work/paused"
printf 'wait 500\nkey ctrl+o\nwait %d\nquit\n' "$((seconds * 1000 - 500))" >"$work/dialog"
cp "$work/script" "$work/hidden"
cp "$work/script" "$work/no"
[ -n "${RUN_STATS_START:-}" ] ||
    printf '%-8s %-9s %-5s %-7s %-6s %9s %10s %7s %8s %8s  %s\n' host pace tubes mempig state \
        frames/s presents/s cpu "rss 1s" "rss end" "threads (% of a core)"

# One run; prints one line.
run() {
    local host=$1 pace=$2 tubes=$3 mempig=$4 paused=$5
    printf '[PM Zelk!]\nPMZELK!=%s\nPACE=%s\n' "$(block "$tubes" "$mempig")" \
        "$(hex "$pace")" >"$work/profile"
    local -a env=(PM_HOST="$host" PM_SCREEN="$screen" PM_CLOCK=1 PM_PROFILE="$work/profile"
                  PM_SCRIPT="$work/$paused" PMZELK_STATS=1 PM_HOST_STATS=1
                  PM_RUNTIME_DIR="$work/run")
    [ "$host" = sdl ] && env+=(DISPLAY="$display" SDL_AUDIODRIVER=dummy)
    env "${env[@]}" "$program" 2>"$work/err" >/dev/null &
    local pid=$!
    sleep 1
    if [ "$paused" = hidden ]; then
        local win
        win=$(DISPLAY="$display" xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
        [ -n "$win" ] && DISPLAY="$display" xdotool windowunmap --sync "$win"
    fi
    local rss1 t0 t1 s0 s1
    rss1=$(rss_kb "$pid")
    s0=$(date +%s.%N)
    thread_ticks "$pid" >"$work/t0"
    sleep $((seconds - 2))
    local rss2
    rss2=$(rss_kb "$pid")
    s1=$(date +%s.%N)
    thread_ticks "$pid" >"$work/t1"
    wait "$pid" || true
    local fps pres
    fps=$(sed -n 's/^pmzelk: \([0-9.]*\) frames\/s.*/\1/p' "$work/err" | tail -1)
    last_fps=${fps:-0}
    pres=$(sed -n 's/^[^:]*: \([0-9.]*\) presents\/s.*/\1/p' "$work/err" | tail -1)
    # Pels changed and uploaded a present, over the last half of the run.
    local pels
    pels=$(sed -n 's/^[^:]*: [0-9.]* presents\/s, \([0-9]*\) pels changed and \([0-9]*\) uploaded.*/\1 \2/p' \
        "$work/err" | tail -"$((seconds / 2 + 1))" |
        awk '{ c += $1; u += $2 } END { if (c > 0) printf "%d/%d=%.2fx", c / NR, u / NR, u / c }')
    [ -n "$pels" ] && pels_line="$host $pace $tubes mempig=$mempig $paused: pels changed/uploaded a present $pels" &&
        echo "$pels_line" >>"$work/pels"
    local threads cpu
    # Per thread id: ticks at the end minus ticks at 1 s (a thread started
    # in between counts from zero), summed per name.
    threads=$(awk -v hz="$hz" -v s="$(awk -v a="$s0" -v b="$s1" 'BEGIN { print b - a }')" '
        NR == FNR { start[$2] = $3; woke[$2] = $4; next }
        {
            d = $3 - ($2 in start ? start[$2] : 0)
            w = $4 - ($2 in woke ? woke[$2] : 0)
            n = $1
            sub(/-[0-9]+$/, "-*", n)
            sum[n] += d
            wakes[n] += w
            total += d
        }
        END {
            for (n in sum) if (sum[n] > 0 || wakes[n] > 0)
                printf "%s %.1f/%.1f ", n, 100 * sum[n] / hz / s, wakes[n] / s
            printf "| %.1f", 100 * total / hz / s
        }' "$work/t0" "$work/t1")
    cpu=${threads##*| }
    threads=${threads% |*}
    printf '%-8s %-9s %-5s %-7s %-6s %9s %10s %6s%% %7dM %7dM  %s\n' "$host" "$pace" "$tubes" \
        "$([ "$mempig" = 1 ] && echo on || echo off)" "$paused" \
        "${fps:-?}" "${pres:--}" "$cpu" "$((rss1 / 1024))" "$((rss2 / 1024))" "$threads"
}

grav=/usr/libexec/xscreensaver/grav
have_grav() { [ -n "$xvfb_pid" ] && [ -x "$grav" ] && command -v cc >/dev/null; }
# One run of the hack; prints one line and sets grav_fps: the mean of its
# XSync counts over the last half of the run.
run_grav() {
    [ -f "$work/xsync_count.so" ] ||
        cc -shared -fPIC -O2 -o "$work/xsync_count.so" "$here/xsync_count.c" -ldl
    DISPLAY="$display" LD_PRELOAD="$work/xsync_count.so" \
        "$grav" -delay 0 -count 30 -trail -no-decay -geometry 1024x768 2>"$work/grav" &
    local gpid=$!
    sleep "$seconds"
    kill "$gpid" 2>/dev/null || true
    wait "$gpid" 2>/dev/null || true
    grav_fps=$(sed -n 's/^xsync: \([0-9.]*\)\/s/\1/p' "$work/grav" | tail -"$((seconds / 2 + 1))" |
        awk '{ s += $1; n++ } END { printf "%.1f", n ? s / n : 0 }')
    echo "grav -delay 0 -count 30 -trail -no-decay -geometry 1024x768: $grav_fps frames/s" \
        "(XSync calls per second, the mean of the last half)"
}
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

if [ -n "${RUN_STATS_PAIRS:-}" ]; then
    start_xvfb || { echo "the comparison needs Xvfb"; exit 2; }
    have_grav || { echo "the comparison needs $grav (xscreensaver-data-extra) and cc"; exit 2; }
    programs=("$program")
    for p in ${RUN_STATS_ALSO:-}; do
        [ -x "$p" ] || { echo "no program at $p"; exit 2; }
        programs+=("$p")
    done
    : >"$work/rounds"
    for round in $(seq "$RUN_STATS_PAIRS"); do
        echo "round $round"
        run_grav
        for i in "${!programs[@]}"; do
            program=${programs[$i]}
            printf '%s: ' "$program"
            run sdl unlimited 30 0 no
            echo "$i $last_fps $grav_fps" >>"$work/rounds"
        done
    done
    echo
    printf '%-40s %12s %12s %14s\n' program "frames/s" "hack fr/s" "ratio (median)"
    for i in "${!programs[@]}"; do
        ours=$(awk -v i="$i" '$1 == i { print $2 }' "$work/rounds" | median)
        hack=$(awk -v i="$i" '$1 == i { print $3 }' "$work/rounds" | median)
        ratio=$(awk -v i="$i" '$1 == i && $3 > 0 { print $2 / $3 }' "$work/rounds" | median)
        printf '%-40s %12.1f %12.1f %14.2f\n' "${programs[$i]}" "$ours" "$hack" "$ratio"
    done
    exit 0
fi

# One start; prints the milliseconds from the start to the first frame
# presented, or "?" when the run did not say.
run_start() {
    local program=$1
    printf '[PM Zelk!]\nPMZELK!=%s\n' "$(block 30 0)" >"$work/profile"
    printf 'wait 700\nquit\n' >"$work/start"
    local t0=$EPOCHREALTIME
    (
        export DISPLAY="$display" SDL_AUDIODRIVER=dummy PM_HOST=sdl PM_SCREEN="$screen" \
            PM_PROFILE="$work/profile" PM_SCRIPT="$work/start" PMZELK_STATS=1 PM_HOST_STATS=1 \
            PM_RUNTIME_DIR="$work/run" PM_CLOCK=1
        exec "$program" 2>"$work/err" >/dev/null
    ) || true
    awk -v t0="$t0" '
        /first frame drawn at/ { drawn = $NF }
        / present [0-9]+ at / && drawn != "" && $NF >= drawn && !shown { shown = $NF }
        END { if (shown != "") printf "%.1f\n", (shown - t0) * 1000; else print "?" }' "$work/err"
}

if [ -n "${RUN_STATS_START:-}" ]; then
    start_xvfb || { echo "the start-up needs Xvfb"; exit 2; }
    programs=("$program")
    for p in ${RUN_STATS_ALSO:-}; do
        [ -x "$p" ] || { echo "no program at $p"; exit 2; }
        programs+=("$p")
    done
    : >"$work/starts"
    for round in $(seq "$RUN_STATS_START"); do
        for i in "${!programs[@]}"; do
            ms=$(run_start "${programs[$i]}")
            echo "round $round ${programs[$i]}: $ms ms to the first frame presented"
            [ "$ms" != "?" ] && echo "$i $ms" >>"$work/starts"
        done
    done
    echo
    printf '%-40s %22s\n' program "first frame (median)"
    for i in "${!programs[@]}"; do
        printf '%-40s %19s ms\n' "${programs[$i]}" \
            "$(awk -v i="$i" '$1 == i { print $2 }' "$work/starts" | median | grep . || echo "?")"
    done
    exit 0
fi

if [ -n "${RUN_STATS_ONLY:-}" ]; then
    start_xvfb || true
    IFS=, read -ra runs <<<"$RUN_STATS_ONLY"
    for r in "${runs[@]}"; do
        # shellcheck disable=SC2086
        run $r
    done
    [ -s "$work/pels" ] && { echo; cat "$work/pels"; }
    exit 0
fi

hosts=(headless)
if start_xvfb; then
    hosts+=(sdl)
else
    echo "(no Xvfb: the SDL host is left out)"
fi
for host in "${hosts[@]}"; do
    for pace in display unlimited; do
        for tubes in 6 30; do
            for mempig in 0 1; do
                run "$host" "$pace" "$tubes" "$mempig" no
            done
        done
    done
done
# The idle states: a program that nobody can watch or that waits for the
# user should sleep.
for host in "${hosts[@]}"; do
    for pace in display unlimited; do
        for state in paused dialog hidden; do
            [ "$state" = hidden ] && { [ "$host" = sdl ] && command -v xdotool >/dev/null || continue; }
            run "$host" "$pace" 30 0 "$state"
        done
    done
done

[ -s "$work/pels" ] && { echo; cat "$work/pels"; }

if have_grav; then
    echo
    run_grav
fi
