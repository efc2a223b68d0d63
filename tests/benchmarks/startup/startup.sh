#!/usr/bin/env bash
# Start-up benchmark: the whole program against a bare tray program, alternated in one private X
# session (Xvfb, openbox, trayer). Each run is timed from exec to its balloon being mapped and
# then ended with SIGTERM; the peak resident memory comes from the kernel. Every run of the
# program starts from the same state: no data.dat and no settings.
#
#     tests/benchmarks/startup/startup.sh [BUILD-DIR] [RUNS]     (defaults: build, 21)
set -euo pipefail

root=$(cd "$(dirname "$0")/../../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-21}

export QUILLMERE=$build/app/quillmere
export XPROBE=$build/tests/e2e/xprobe/xprobe
bare=$build/tests/e2e/bare_tray/bare_tray
window_bench=$build/tests/benchmarks/startup/bench_window
for program in "$QUILLMERE" "$XPROBE" "$bare" "$window_bench"; do
    [[ -x $program ]] || { echo "missing $program: build the project first" >&2; exit 2; }
done

# shellcheck source=tests/e2e/session.sh
source "$root/tests/e2e/session.sh"
session_start

results=$E2E_TMP/results
: >"$results"

run_once() { # run_once NAME PROGRAM
    rm -rf "$WORK" "$XDG_CONFIG_HOME/Brackenfold"
    mkdir -p "$WORK"
    local line
    line=$(cd "$WORK" && "$XPROBE" launch "$2") || fail "$1 did not show its balloon"
    echo "$1 $line" >>"$results"
}

# One unmeasured run of each warms the page cache and the font cache.
run_once warmup "$QUILLMERE"
run_once warmup "$bare"
for ((i = 0; i < runs; i++)); do
    # Alternate which one goes first, so neither always follows the other.
    if ((i % 2 == 0)); then
        run_once quillmere "$QUILLMERE"
        run_once bare "$bare"
    else
        run_once bare "$bare"
        run_once quillmere "$QUILLMERE"
    fi
done

median() { # median NAME FIELD
    awk -v name="$1" -v key="$2" '$1 == name {
            for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == key) print kv[2] }
        }' "$results" | sort -n | awk '{ v[NR] = $1 }
        END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

q_ms=$(median quillmere balloon_ms)
b_ms=$(median bare balloon_ms)
q_hwm=$(median quillmere hwm_at_balloon_kb)
b_hwm=$(median bare hwm_at_balloon_kb)
q_rss=$(median quillmere maxrss_kb)
b_rss=$(median bare maxrss_kb)

echo "Start-up, exec to the balloon mapped, $runs runs each, medians (Xvfb, openbox, trayer):"
awk -v q="$q_ms" -v b="$b_ms" 'BEGIN {
    printf "  quillmere  %8.1f ms\n  bare_tray  %8.1f ms\n  ratio      %8.2f  (target at most 1.8)\n", q, b, q / b }'
echo "Peak resident memory, medians:"
awk -v qh="$q_hwm" -v bh="$b_hwm" -v qr="$q_rss" -v br="$b_rss" 'BEGIN {
    printf "  up to the balloon:  quillmere %6.1f MB, bare_tray %6.1f MB, difference %5.1f MB\n", qh / 1024, bh / 1024, (qh - bh) / 1024
    printf "  whole run:          quillmere %6.1f MB, bare_tray %6.1f MB, difference %5.1f MB  (target at most 35 MB)\n", qr / 1024, br / 1024, (qr - br) / 1024 }'
echo
"$window_bench"
