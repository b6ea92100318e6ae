# Helpers for the tests that run a program under a headless sway, a Wayland
# compositor with the layer-shell protocol. Sourced by the test scripts;
# `work` must name the test's scratch folder (mktemp -d), and the test calls
# stop_sway when it ends (in its EXIT trap).
#
# sway refuses to run as root, so as root the compositor and every client of
# it run as nobody: start_sway hands the scratch folder to that user, so the
# clients can write there (files the test makes afterwards are its own, and
# readable). Run as another user, everything runs as that user.
#
# Headless outputs cannot be removed while sway runs (sway 1.7 cannot disable
# them either: "Failed to commit output"). start_nested_sway gives outputs
# that can: a second sway on the wayland backend inside the headless one,
# whose outputs are windows there, and closing a window removes its output.

sway_support="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$sway_support/wait.sh"

sway=""
# The command prefix that runs a program as the compositor's user, by exec
# all the way, so that `"${sway_as[@]}" PROGRAM &` leaves the program's own
# pid in $! for the test to signal and wait for.
sway_as=(env)

# start_sway N [CONFIG-LINE...]: starts sway with N headless outputs
# (HEADLESS-1 to HEADLESS-N) and the given lines in its configuration, e.g.
# "output HEADLESS-2 resolution 640x480 scale 2 position 320 0"; waits until
# it answers with its N outputs up, and exports what a client needs to reach
# it (XDG_RUNTIME_DIR, WAYLAND_DISPLAY, SWAYSOCK) with DISPLAY unset. Each
# sway has its own runtime folder, and so its own socket, so tests can run
# side by side. If sway does not come up, the test ends with its log.
start_sway() {
    local outputs="$1"
    shift
    mkdir -p "$work/sway" "$work/home"
    chmod 700 "$work/sway"
    {
        echo "xwayland disable"
        printf '%s\n' "$@"
    } >"$work/sway.config"
    if [ "$(id -u)" -eq 0 ]; then
        chown -R 65534:65534 "$work"
        sway_as=(env HOME="$work/home" setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
    unset DISPLAY WAYLAND_DISPLAY SWAYSOCK
    export XDG_RUNTIME_DIR="$work/sway"
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        WLR_HEADLESS_OUTPUTS="$outputs" "${sway_as[@]}" sway -c "$work/sway.config" \
        >"$work/sway.log" 2>&1 &
    sway=$!
    sway_answers "$sway" HEADLESS- "$outputs" "$work/sway.log"
}

# sway_answers PID OUTPUT-PREFIX N LOG: waits until the sway PID that runs in
# XDG_RUNTIME_DIR answers with N outputs named PREFIX..., and exports its
# SWAYSOCK and WAYLAND_DISPLAY; if it does not, the test ends with its log.
sway_answers() {
    local pid="$1" prefix="$2" outputs="$3" log="$4"
    unset SWAYSOCK
    sway_socket() {
        local socket
        for socket in "$XDG_RUNTIME_DIR"/sway-ipc.*.sock; do
            [ -S "$socket" ] && export SWAYSOCK="$socket" && return 0
        done
        ! kill -0 "$pid" 2>/dev/null
    }
    sway_up() {
        [ "$(sway_msg -t get_outputs 2>/dev/null | grep -c "\"name\": \"$prefix")" -ge "$outputs" ] ||
            ! kill -0 "$pid" 2>/dev/null
    }
    eventually sway_socket && [ -n "${SWAYSOCK:-}" ] && eventually sway_up && kill -0 "$pid" 2>/dev/null || {
        echo "sway did not start or did not answer; its log:"
        tail -20 "$log"
        exit 1
    }
    local display
    for display in "$XDG_RUNTIME_DIR"/wayland-*; do
        case "$display" in *.lock) continue ;; esac
        export WAYLAND_DISPLAY="${display##*/}"
    done
}

nested=""
outer_env=()

# start_nested_sway N [CONFIG-LINE...]: as start_sway, but with outputs WL-1
# to WL-N that remove_output can take away while clients run. They are
# floating windows of a headless sway of one output (its log in
# $work/sway.log), so the sizes the configuration gives them hold, e.g.
# "output WL-2 resolution 320x240 scale 2 position 160 0"; outputs added with
# `sway_msg create_output` are windows too, named WL-N+1 on (a name is
# never given twice, so a removed output does not come back as such).
# Exports what a client needs to reach the inner sway.
start_nested_sway() {
    local outputs="$1"
    shift
    start_sway 1 "output HEADLESS-1 resolution 1024x768 position 0 0" \
        'for_window [app_id="wlroots"] floating enable'
    outer_env=(XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" SWAYSOCK="$SWAYSOCK"
        WAYLAND_DISPLAY="$WAYLAND_DISPLAY")
    local outer="$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
    mkdir -p "$work/nested"
    chmod 700 "$work/nested"
    {
        echo "xwayland disable"
        printf '%s\n' "$@"
    } >"$work/nested.config"
    [ "$(id -u)" -eq 0 ] && chown -R 65534:65534 "$work/nested" "$work/nested.config"
    export XDG_RUNTIME_DIR="$work/nested"
    WAYLAND_DISPLAY="$outer" WLR_BACKENDS=wayland WLR_WL_OUTPUTS="$outputs" \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "${sway_as[@]}" \
        sway -c "$work/nested.config" >"$work/nested.log" 2>&1 &
    nested=$!
    sway_answers "$nested" WL- "$outputs" "$work/nested.log"
}

# remove_output NAME: closes the window that is the nested sway's output
# NAME, and so removes the output, as unplugging a monitor does.
remove_output() {
    env "${outer_env[@]}" "${sway_as[@]}" swaymsg "[title=\"wlroots - $1\"]" kill >/dev/null
}

# sway_user CMD...: runs CMD as the compositor's user, in this environment
# (for a program run in the background, use "${sway_as[@]}" as above).
sway_user() { "${sway_as[@]}" "$@"; }

# sway_msg ARGS...: swaymsg to this test's sway, e.g. `sway_msg create_output`
# for one more output. Headless outputs cannot be disabled or powered off
# (sway 1.7 logs "Failed to commit output"); a nested sway's can be removed
# (remove_output).
sway_msg() { sway_user swaymsg "$@"; }

# sway_shot FILE [OUTPUT]: a PNG of the whole layout (every output at the
# greatest scale), or of one output at its own scale.
sway_shot() { sway_user grim ${2:+-o "$2"} "$1"; }

# sway_program PATH: a path to the program that the compositor's user can
# run: PATH itself, or a copy in the scratch folder when PATH lies where
# that user cannot reach (a build tree in root's home, say).
sway_program() {
    if sway_user test -x "$1"; then
        echo "$1"
        return
    fi
    mkdir -p "$work/bin"
    cp "$1" "$work/bin/"
    [ "$(id -u)" -eq 0 ] && chown -R 65534:65534 "$work/bin"
    echo "$work/bin/$(basename "$1")"
}

# stop_sway: ends this test's sway, and the nested one (and so their
# clients' connections).
stop_sway() {
    if [ -n "$nested" ]; then
        kill "$nested" 2>/dev/null
        wait "$nested" 2>/dev/null
        nested=""
    fi
    [ -n "$sway" ] || return 0
    kill "$sway" 2>/dev/null
    wait "$sway" 2>/dev/null
    sway=""
}
