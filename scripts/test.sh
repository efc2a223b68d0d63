#!/usr/bin/env bash
# Builds Quillmere and runs the whole test suite: once in a plain build, once with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer, then each fuzz target for a bounded time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/install-deps.sh" test

run_suite() {
    local build=$1
    shift
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$build" -j"$jobs"
    ctest --test-dir "$build" --output-on-failure -j"$jobs"
}

run_suite "$root/build"

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0
run_suite "$root/build-sanitize" -DQUILLMERE_SANITIZE=ON

"$root/tests/fuzz/run_fuzzers.sh" "$root/build-fuzz" "${QUILLMERE_FUZZ_SECONDS:-60}"
