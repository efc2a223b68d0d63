#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up benchmark: the whole program against a bare tray program, as Qt gives it and with the GL
# stack off (as the program starts), alternated in one private X session (Xvfb, openbox, trayer)
# with a private D-Bus session bus, as every desktop has one. Each run is timed from exec to its
# balloon being mapped and ended with SIGTERM a while later; the peak and the steady resident
# memory come from the kernel. Every run of the program starts from the same state: no data.dat
# and no settings. Given another build of the program as BASELINE, it runs in the same rotation,
# so that a change is compared with what came before it under the same load. A program built with
# timestamps.patch applied prints timestamps of its start-up on stderr, whose medians come last.
#
#     tests/benchmarks/startup/startup.sh [BUILD-DIR] [RUNS] [BASELINE]     (defaults: build, 21)
set -euo pipefail

root=$(cd "$(dirname "$0")/../../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-21}
# Absolute, as every run starts in a working folder of its own.
baseline=${3:+$(realpath -s "$3")}

export QUILLMERE=$build/app/quillmere
export XPROBE=$build/tests/e2e/xprobe/xprobe
bare=$build/tests/e2e/bare_tray/bare_tray
window_bench=$build/tests/benchmarks/startup/bench_window
for program in "$QUILLMERE" "$XPROBE" "$bare" "$window_bench" ${baseline:+"$baseline"}; do
    [[ -x $program ]] || { echo "missing $program: build the project first" >&2; exit 2; }
done

# shellcheck source=tests/e2e/session.sh
source "$root/tests/e2e/session.sh"
session_start

# Without a bus every program spends 10 to 15 ms trying to start one. The bus has no tray watcher,
# so the icons still dock in trayer.
bus_address=$E2E_TMP/bus-address
: >"$bus_address"
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$bus_address" &
session_pids+=($!)
wait_until "$E2E_PATIENCE" grep -q . "$bus_address" || fail "dbus-daemon did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$bus_address")
export DBUS_SESSION_BUS_ADDRESS

# The steady memory is read this long after the balloon, past the program's heap trim.
settle_ms=2000

results=$E2E_TMP/results
: >"$results"

run_once() { # run_once NAME PROGRAM [ARG...]
    local name=$1
    shift
    rm -rf "$WORK" "$XDG_CONFIG_HOME/Brackenfold"
    mkdir -p "$WORK"
    local line stamps stderr=$E2E_TMP/stderr
    line=$(cd "$WORK" && "$XPROBE" launch --settle "$settle_ms" "$@" 2>"$stderr") || {
        cat "$stderr" >&2
        fail "$name did not show its balloon"
    }
    stamps=$(awk '$1 == "startup-stamp" && !seen[$2]++ { printf " stamp_%s=%s", $2, $3 }' "$stderr")
    grep -v '^startup-stamp ' "$stderr" >&2 || true
    echo "$name $line$stamps" >>"$results"
}

run_program() { # run_program NAME
    case $1 in
        quillmere) run_once quillmere "$QUILLMERE" ;;
        bare) run_once bare "$bare" ;;
        bare_raster) run_once bare_raster "$bare" --raster ;;
        baseline) run_once baseline "$baseline" ;;
    esac
}

# One unmeasured run of each warms the page cache and the font cache.
run_once warmup "$QUILLMERE"
run_once warmup "$bare"
run_once warmup "$bare" --raster
programs=(quillmere bare bare_raster)
if [[ -n $baseline ]]; then
    run_once warmup "$baseline"
    programs+=(baseline)
fi
for ((i = 0; i < runs; i++)); do
    # Rotate which one goes first, so none always follows another.
    for ((j = 0; j < ${#programs[@]}; j++)); do run_program "${programs[(i + j) % ${#programs[@]}]}"; done
done

values() { # values NAME FIELD: the field of every run of NAME, from the lowest up
    awk -v name="$1" -v key="$2" '$1 == name {
            for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == key) print kv[2] }
        }' "$results" | sort -n
}

median() { # median NAME FIELD
    values "$1" "$2" | awk '{ v[NR] = $1 }
        END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

spread() { # spread NAME FIELD: the lowest, the quartiles and the highest
    values "$1" "$2" | awk '{ v[NR] = $1 }
        END { printf "%.1f / %.1f / %.1f / %.1f", v[1], v[int((NR + 3) / 4)], v[int((3 * NR + 3) / 4)], v[NR] }'
}

printf 'Start-up, exec to the balloon mapped, %d runs each, medians (Xvfb, openbox, trayer, D-Bus):\n' "$runs"
q_ms=$(median quillmere balloon_ms)
for name in "${programs[@]}"; do
    printf '  %-11s %8.1f ms   (lowest / quartiles / highest: %s)\n' "$name" \
        "$(median "$name" balloon_ms)" "$(spread "$name" balloon_ms)"
done
awk -v q="$q_ms" -v b="$(median bare balloon_ms)" -v r="$(median bare_raster balloon_ms)" 'BEGIN {
    printf "  ratio to bare         %5.2f  (target at most 1.2)\n", q / b
    printf "  ratio to bare_raster  %5.2f  (target at most 2.1)\n", q / r }'
[[ -z $baseline ]] || awk -v q="$q_ms" -v b="$(median baseline balloon_ms)" \
    'BEGIN { printf "  ratio to baseline     %5.2f\n", q / b }'
echo "Resident memory, medians (MB): peak up to the balloon, peak of the run, steady ${settle_ms} ms after the balloon"
for name in "${programs[@]}"; do
    awk -v n="$name" -v h="$(median "$name" hwm_at_balloon_kb)" -v p="$(median "$name" maxrss_kb)" \
        -v s="$(median "$name" steady_rss_kb)" \
        'BEGIN { printf "  %-11s %6.1f  %6.1f  %6.1f\n", n, h / 1024, p / 1024, s / 1024 }'
done
echo "  (target: quillmere's peak below bare's)"
for name in "${programs[@]}"; do
    stamps=$(awk -v name="$name" '$1 == name {
            for (i = 2; i <= NF; i++) if ($i ~ /^stamp_/) { split($i, kv, "="); print kv[1] }
            exit
        }' "$results")
    [[ -n $stamps ]] || continue
    echo "Start-up timestamps of $name, medians (ms after the start of main):"
    for stamp in $stamps; do printf '  %-20s %7.1f\n' "${stamp#stamp_}" "$(median "$name" "$stamp")"; done
done
echo
"$window_bench"
