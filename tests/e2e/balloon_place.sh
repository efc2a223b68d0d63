#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The first balloon points at the docked icon, not at the screen's corner, in every one of several
# starts, and comes as soon as the icon is placed. A tray that does not dock the icon holds the
# balloon back for a bounded time only.
set -euo pipefail
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
session_start
# As on a real desktop, a session bus, here with no StatusNotifierItem watcher on it: the program
# learns that from the bus at once and does not wait for one.
session_bus_start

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

# seconds_since START BALLOON: from START (date +%s.%N) to the balloon's map, as wait_balloon prints it.
seconds_since() { awk -v t0="$1" -v t1="$(field time "$2")" 'BEGIN { printf "%.3f", t1 - t0 }'; }

delays=()
for ((start = 1; start <= STARTS; start++)); do
    started=$(date +%s.%N)
    app_start_ready
    delays+=("$(seconds_since "$started" "$BALLOON")")
    icon=$(window_line "$(tray_icon)")
    balloon=$BALLOON
    note "start $start: icon $(field geom "$icon"), balloon $(field geom "$balloon") after ${delays[-1]} s"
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
frozen=$(seconds_since "$started" "$BALLOON")
note "with a frozen tray the balloon came $frozen s after the start"
kill -CONT "$TRAYER_PID"
wait_until "$E2E_PATIENCE" tray_icon_docked || fail "the icon was not docked once the tray woke up"
quit_by_signal

# A tray that places the icon lets the balloon come at once; only the frozen one makes it wait for
# the limit. Both pay the same start-up, so the placed starts must be well ahead of the frozen one,
# and well within the 2 s a watcher that does not answer would be given.
median=$(printf '%s\n' "${delays[@]}" | sort -n | sed -n "$(((STARTS + 1) / 2))p")
awk -v placed="$median" -v frozen="$frozen" 'BEGIN { exit !(placed < frozen - 0.5 && placed < 1.5) }' ||
    fail "the balloon came $median s after the start (median), not well before the frozen tray's $frozen s: it waited for the limit or for the bus, not for the icon"
