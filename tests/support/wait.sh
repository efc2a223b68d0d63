# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154
# (A library: the harness that sources it sets WAIT_POLL, the seconds between two looks.)
# The bounded waits that the end-to-end harness (tests/e2e/session.sh) and the Windows one
# (tests/windows/windows_session.sh) share: a loaded machine holds up what a fixed sleep guesses,
# so the tests wait on the thing itself, for a number of seconds at the most. Ending a process
# is bounded too, so that a test that failed still ends at once.

# wait_until SECONDS COMMAND...: polls COMMAND until it succeeds; false when time runs out.
wait_until() {
    local limit=$1
    shift
    local deadline=$((SECONDS + limit))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep "$WAIT_POLL"
    done
}

# process_ended PID: the process is gone, for wait_until.
process_ended() { ! kill -0 "$1" 2>/dev/null; }

# stop_pid PID: SIGTERM, a bounded wait, then SIGKILL; only for processes this script started.
# A stopped process (a test may stop a desktop service) is woken first: it would act on SIGTERM
# only once continued.
stop_pid() {
    local pid=$1
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
    kill -CONT "$pid" 2>/dev/null || true
    kill -TERM "$pid" 2>/dev/null || true
    wait_until 10 process_ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
