# Waiting for a state in the test scripts. Sourced by them.

# eventually CMD...: runs CMD until it succeeds, for at most
# $eventually_seconds (60 unless set) by the clock, however long each try
# takes: the tests wait for a state, however loaded the machine, but never
# for ever. A try that has begun is let finish, so each try must be short:
# look at the state, never drive the program in it.
eventually() {
    local now deadline
    now=${EPOCHREALTIME//[!0-9]/}
    deadline=$((now + ${eventually_seconds:-60} * 1000000))
    while :; do
        "$@" && return 0
        now=${EPOCHREALTIME//[!0-9]/}
        [ "$now" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}
