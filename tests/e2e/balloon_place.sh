#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The first balloon points at the docked icon, not at the screen's corner, in every one of several
# starts. A tray that does not dock the icon holds the balloon back for a bounded time only.
set -euo pipefail
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
session_start

STARTS=5

# geometry LINE: "x y w h" of an xprobe line.
geometry() {
    local w h x y
    IFS='x+' read -r w h x y <<<"$(field geom "$1")"
    echo "$x $y $w $h"
}

# The balloon's arrow reaches to the icon's middle: that point lies within the balloon's window,
# or at most an icon's size outside it.
beside_icon() {
    local bx by bw bh ix iy iw ih
    read -r bx by bw bh <<<"$(geometry "$1")"
    read -r ix iy iw ih <<<"$(geometry "$2")"
    awk -v bx="$bx" -v by="$by" -v bw="$bw" -v bh="$bh" -v ix="$ix" -v iy="$iy" -v iw="$iw" -v ih="$ih" '
        function gap(p, lo, hi) { return p < lo ? lo - p : (p > hi ? p - hi : 0) }
        BEGIN {
            cx = ix + iw / 2; cy = iy + ih / 2; reach = iw > ih ? iw : ih
            exit !(gap(cx, bx, bx + bw) <= reach && gap(cy, by, by + bh) <= reach)
        }'
}

for ((start = 1; start <= STARTS; start++)); do
    app_start_ready
    icon=$(window_line "$(tray_icon)")
    balloon=$BALLOON
    note "start $start: icon $(field geom "$icon"), balloon $(field geom "$balloon")"
    beside_icon "$balloon" "$icon" ||
        fail "start $start: the balloon at $(field geom "$balloon") is not beside the icon at $(field geom "$icon")"
    quit_by_signal
done

# A tray that has taken the selection but never docks the icon: the balloon still comes.
kill -STOP "$TRAYER_PID"
mark=$(events_mark)
started=$(date +%s.%N)
app_start
BALLOON=$(wait_balloon "$mark")
awk -v t0="$started" -v t1="$(field time "$BALLOON")" \
    'BEGIN { printf "-- with a frozen tray the balloon came %.2f s after the start\n", t1 - t0 }' >&2
kill -CONT "$TRAYER_PID"
wait_until "$E2E_PATIENCE" tray_icon_docked || fail "the icon was not docked once the tray woke up"
quit_by_signal
