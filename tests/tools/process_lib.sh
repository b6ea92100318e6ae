# Helpers for the tests that drive the program as a process: start it
# headless, wait for a state (never for a time), and read what it said.
# Sourced by the test scripts; `work` must name the test's scratch folder.

. "$(dirname "${BASH_SOURCE[0]}")/../support/wait.sh"

# start_headless PROGRAM [ENV=VALUE...]: starts it with a script that keeps it
# running, statistics on, and a profile, a log and a window registry inside
# $work (so that tests running side by side never see one another); sets $pid.
start_headless() {
    local program="$1"
    shift
    printf 'wait 600000\n' >"$work/keep.script"
    env PM_HOST=headless PM_SCREEN=640x480 PM_CLOCK=1 PM_PROFILE="$work/profile" \
        PM_RUNTIME_DIR="$work/run" \
        PM_SCRIPT="$work/keep.script" PM_LOG="$work/log" PMZELK_STATS=1 "$@" \
        "$program" >"$work/out" 2>"$work/err" &
    pid=$!
}

# thread_names PID: the names of the process's threads, one a line.
thread_names() {
    cat /proc/"$1"/task/*/comm 2>/dev/null
}

# wait_for_thread PID NAME: true once the process has a thread of that name.
wait_for_thread() {
    local i
    for i in $(seq 400); do
        thread_names "$1" | grep -qx "$2" && return 0
        kill -0 "$1" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

# describe_process PID: for a failure's report: whether the process still
# runs, and if so what each of its threads is doing.
describe_process() {
    if ! kill -0 "$1" 2>/dev/null; then
        echo "--- the process has ended"
        return
    fi
    echo "--- the process runs; its threads (name, state, kernel wait):"
    local t
    for t in /proc/"$1"/task/*; do
        echo "$(cat "$t/comm" 2>/dev/null) $(awk '{print $3}' "$t/stat" 2>/dev/null)" \
            "$(cat "$t/wchan" 2>/dev/null)"
    done
}

# wait_gone PID: true once the process has ended (within a generous limit).
wait_gone() {
    local i
    for i in $(seq 400); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.05
    done
    return 1
}

fail() {
    echo "$1"
    echo "--- errors"
    cat "$work/err" 2>/dev/null
    exit 1
}
