# A window manager for the tests under Xvfb. Sourced after xvfb.sh, with
# DISPLAY set and `work` naming the test's scratch folder.

# start_openbox TOOL: starts openbox on $DISPLAY and returns once it manages
# windows (a window mapped while it is still starting may be left unmapped
# for good), TOOL being tests/tools' xwindow_tool; sets $wm. False when it
# does not manage windows within the limit.
start_openbox() {
    local tool="$1" probe
    # The system's configuration only, whatever the user running the tests has.
    XDG_CONFIG_HOME="$work/xdg-config" openbox >/dev/null 2>&1 &
    wm=$!
    rm -f "$work/probe.hold" "$work/probe"
    mkfifo "$work/probe.hold"
    "$tool" make 16 16 <"$work/probe.hold" >"$work/probe" &
    probe=$!
    exec 7>"$work/probe.hold"
    managing() {
        [ -s "$work/probe" ] &&
            xprop -root _NET_CLIENT_LIST 2>/dev/null |
            grep -q "$(printf '0x%x' "$(($(cat "$work/probe")))")"
    }
    eventually managing
    local ok=$?
    exec 7>&-
    wait "$probe" 2>/dev/null
    return $ok
}

# active_window: the window _NET_ACTIVE_WINDOW names, in decimal (0: none).
active_window() {
    local id
    id=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p')
    echo $((${id:-0}))
}
