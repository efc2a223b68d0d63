#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Quillmere and runs the whole test suite: in a plain build against Qt 5 and in one against
# Qt 6, once with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer, the start-up's
# threads with ThreadSanitizer, each fuzz target for a bounded time, then the Windows program under
# wine. The sanitizers and the fuzzers build against Qt 5 alone: under LeakSanitizer, Qt 6's D-Bus
# module keeps blocks that the fast unwinder cannot trace to a function a suppression could name.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/install-deps.sh" test

# Qt for Windows is built from source on a machine's first run, and taken from the cache after. It
# builds at the lowest priority beside the Linux suites, on what their tests leave idle while they
# wait on desktops and timers (about half of two cores, measured over the Qt 5 suite). It gets a
# process group of its own, to be stopped whole, but not a session: a new session is a scheduling
# group of its own too, which would give it an equal share whatever its nice value.
qt_windows_log=$(mktemp)
set -m
nice -n 19 "$root/scripts/build-qt-windows.sh" >/dev/null 2>"$qt_windows_log" &
set +m
qt_windows=$!
trap 'kill -- -"$qt_windows" 2>/dev/null || true; rm -f "$qt_windows_log"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Style first: it fails in seconds where the suites take minutes.
"$root/scripts/check-format.sh"
"$root/scripts/check-shell.sh"

run_suite() { # run_suite BUILD-DIR [CMAKE-ARGUMENT...] [-- CTEST-ARGUMENT...]
    local build=$1
    shift
    local -a configure=() select=()
    while (($#)) && [[ $1 != -- ]]; do configure+=("$1"); shift; done
    (($#)) && { shift; select=("$@"); }
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}"
    if ((${#select[@]})); then
        # Only the chosen tests are built, each the executable of its own name (for the threads
        # tests under ThreadSanitizer: 170 CPU-seconds instead of 547 for everything).
        local -a targets
        mapfile -t targets < <(ctest --test-dir "$build" -N "${select[@]}" | sed -n 's/^ *Test *#[0-9]*: //p')
        cmake --build "$build" -j"$jobs" --target "${targets[@]}"
    else
        cmake --build "$build" -j"$jobs"
    fi
    # A test that fails runs once more: on a loaded machine a desktop's own services (a panel, a
    # notification server, a compositor) sometimes miss a bounded wait. A fault that shows in
    # both runs still fails the suite.
    ctest --test-dir "$build" --output-on-failure -j"$jobs" --repeat until-pass:2 "${select[@]}"
}

run_suite "$root/build" -DQUILLMERE_QT=5
run_suite "$root/build-qt6" -DQUILLMERE_QT=6

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0
run_suite "$root/build-sanitize" -DQUILLMERE_QT=5 -DQUILLMERE_SANITIZE=ON

# The text is read on a worker thread while the toolkit starts: the tests labelled "threads".
export TSAN_OPTIONS=halt_on_error=1:suppressions=$root/tests/sanitizers/tsan.supp
run_suite "$root/build-tsan" -DQUILLMERE_QT=5 -DQUILLMERE_SANITIZE_THREAD=ON -- -L threads

QUILLMERE_QT=5 "$root/tests/fuzz/run_fuzzers.sh" "$root/build-fuzz" "${QUILLMERE_FUZZ_SECONDS:-60}"

# The Windows program, cross-built against Qt built from Debian's source, checked under wine.
wait "$qt_windows" || qt_windows_failed=1
cat "$qt_windows_log" >&2
[ -z "${qt_windows_failed:-}" ] || exit 1
"$root/scripts/build-windows.sh" "$root/build-windows"
ctest --test-dir "$root/build-windows" --output-on-failure -j"$jobs" --repeat until-pass:2
