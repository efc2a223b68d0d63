# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The private X server that the end-to-end harness (tests/e2e/session.sh) and the Windows one
# (tests/windows/windows_session.sh) start. Both source tests/support/wait.sh first, keep
# session_pids (the helpers they stop when the test ends) and have a fail function.

# xvfb_start FOLDER SCREEN SECONDS [XVFB-OPTION...]: an Xvfb with one screen of SCREEN (such as
# 1280x800x24) on a free display, which DISPLAY then names; it writes FOLDER/xvfb.log and has
# SECONDS to tell its display.
xvfb_start() {
    local folder=$1 screen=$2 patience=$3 displayfile=$1/display
    shift 3
    : >"$displayfile"
    Xvfb -displayfd 3 -screen 0 "$screen" "$@" -nolisten tcp -noreset \
        3>"$displayfile" >"$folder/xvfb.log" 2>&1 &
    session_pids+=($!)
    wait_until "$patience" grep -q '[0-9]' "$displayfile" || fail "Xvfb did not start"
    DISPLAY=:$(tr -dc 0-9 <"$displayfile")
    export DISPLAY
}
