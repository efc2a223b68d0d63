#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Idle cost: wake-ups a second and CPU time an hour of the program and of the bare tray program,
# side by side, once each has settled, in three private sessions: an XEmbed tray (trayer, with a
# session bus but no StatusNotifierItem watcher), a StatusNotifierItem tray (xfce4-panel) and no
# tray at all (a session bus and dunst only). Wake-ups are the context switches of all of a
# process's threads, CPU time its user and system time, both from /proc.
#
#     tests/benchmarks/idle/idle.sh [BUILD-DIR] [SECONDS]     (defaults: build, 60)
set -euo pipefail

root=$(cd "$(dirname "$0")/../../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-60}

if [[ -z ${IDLE_SESSION:-} ]]; then
    for session in ${IDLE_SESSIONS:-xembed sni none}; do IDLE_SESSION=$session "$0" "$build" "$seconds"; done
    exit 0
fi

export QUILLMERE=$build/app/quillmere
export XPROBE=$build/tests/e2e/xprobe/xprobe
bare=$build/tests/e2e/bare_tray/bare_tray
for program in "$QUILLMERE" "$XPROBE" "$bare"; do
    [[ -x $program ]] || { echo "missing $program: build the project first" >&2; exit 2; }
done

# shellcheck source=tests/e2e/sni_session.sh
source "$root/tests/e2e/sni_session.sh"
case $IDLE_SESSION in
    xembed)
        session_start
        session_bus_start
        ;;
    sni) sni_session_start dunst ;;
    none) SNI_PANEL=later sni_session_start dunst ;;
esac

switches() { # switches PID: "TID COUNT" for each of its threads, context switches so far
    local task
    for task in /proc/"$1"/task/*; do
        awk -v tid="${task##*/}" '/ctxt_switches/ { sum += $2 } END { print tid, sum }' "$task/status"
    done 2>/dev/null
}
# switched BEFORE AFTER: the switches between the two, over the threads alive at both (a worker
# thread that ends in between takes its count with it).
switched() {
    awk 'NR == FNR { before[$1] = $2; next } $1 in before { sum += $2 - before[$1] } END { print sum + 0 }' \
        <(echo "$1") <(echo "$2")
}
ticks() { awk '{ print $14 + $15 }' /proc/"$1"/stat; }

app_start
program=$APP_PID
(cd "$WORK" && exec "$bare" --raster) >"$E2E_TMP/bare.log" 2>&1 &
bare_pid=$!
app_pids+=("$bare_pid")
# Past the start-up, its balloon and the heap trim a second after it.
sleep 5

declare -A before_switches before_ticks
for pid in "$program" "$bare_pid"; do
    before_switches[$pid]=$(switches "$pid")
    before_ticks[$pid]=$(ticks "$pid")
done
sleep "$seconds"
hz=$(getconf CLK_TCK)
for pid in "$program" "$bare_pid"; do
    name=quillmere
    [[ $pid == "$program" ]] || name=bare_tray
    awk -v session="$IDLE_SESSION" -v name="$name" -v seconds="$seconds" -v hz="$hz" \
        -v switches="$(switched "${before_switches[$pid]}" "$(switches "$pid")")" \
        -v ticks=$(($(ticks "$pid") - before_ticks[$pid])) \
        'BEGIN { printf "%-6s %-9s %6.2f wake-ups/s  %7.1f ms CPU/hour  (%d s)\n", session, name,
                        switches / seconds, ticks * 1000 / hz * 3600 / seconds, seconds }'
done
