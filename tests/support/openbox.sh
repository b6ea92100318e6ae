# A window manager for the tests under Xvfb. Sourced after xvfb.sh, with
# DISPLAY set and `work` naming the test's scratch folder.

# start_openbox TOOL: starts openbox on $DISPLAY and returns once it manages
# windows, TOOL being tests/tools' xwindow_tool; sets $wm. A window mapped
# while openbox is still starting may be left unmanaged for good, so a probe
# window that is not managed within a few seconds is replaced by a new one.
# False when none is managed within the limit.
start_openbox() {
    local tool="$1" probe try
    # The system's configuration only, whatever the user running the tests has.
    XDG_CONFIG_HOME="$work/xdg-config" openbox >/dev/null 2>&1 &
    wm=$!
    managing() {
        [ -s "$work/probe" ] &&
            xprop -root _NET_CLIENT_LIST 2>/dev/null |
            grep -q "$(printf '0x%x' "$(($(cat "$work/probe")))")"
    }
    for try in 1 2 3 4 5 6; do
        rm -f "$work/probe.hold" "$work/probe"
        mkfifo "$work/probe.hold"
        "$tool" make 16 16 <"$work/probe.hold" >"$work/probe" 2>/dev/null &
        probe=$!
        exec 7>"$work/probe.hold"
        eventually_seconds=10 eventually managing
        local ok=$?
        exec 7>&-
        # Never mapped, the probe still waits for its map, not for the fifo.
        [ "$ok" -eq 0 ] || kill "$probe" 2>/dev/null
        wait "$probe" 2>/dev/null
        [ "$ok" -eq 0 ] && return 0
        kill -0 "$wm" 2>/dev/null || return 1
    done
    return 1
}

# active_window: the window _NET_ACTIVE_WINDOW names, in decimal (0: none).
active_window() {
    local id
    id=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p')
    echo $((${id:-0}))
}
