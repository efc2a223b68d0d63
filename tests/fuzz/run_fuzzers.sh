#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang and runs each for a bounded time on a copy of its seed
# corpus. Fails on any crash, failed property, sanitizer report, leak or timeout; the input that
# did it is kept in <build folder>/artifacts/<target>/.
#
#   tests/fuzz/run_fuzzers.sh <build folder> <seconds per target>
#
# QUILLMERE_QT=5 or 6 in the environment chooses the Qt, as -DQUILLMERE_QT does for the build.
set -euo pipefail
if (($# != 2)); then
    echo "usage: $0 <build folder> <seconds per target>" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$1
seconds=$2

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ ${QUILLMERE_QT:+-DQUILLMERE_QT="$QUILLMERE_QT"} > /dev/null
cmake --build "$build" -j"$(nproc)"

# The corpus grows while the targets run: they work on a copy, so that the repository keeps only
# the seeds. The checks write their scratch files below TMPDIR, on a RAM disk when there is one.
base=/tmp
if [[ -d /dev/shm && -w /dev/shm ]]; then
    base=/dev/shm
fi
work=$(mktemp -d "$base/quillmere-fuzz-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tmp"
export TMPDIR=$work/tmp
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0

# Logs and executables are small; a document gets room for a few chapters.
declare -A max_len=([fuzz_daily_log]=4096 [fuzz_scripture_loader]=65536 [fuzz_elf_note]=16384)
targets=(fuzz_daily_log fuzz_scripture_loader fuzz_elf_note)
declare -A pids
for target in "${targets[@]}"; do
    mkdir -p "$work/corpus/$target" "$build/artifacts/$target"
    cp -RL "$here/corpus/$target/." "$work/corpus/$target/"
    "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -detect_leaks=1 \
        -max_len="${max_len[$target]}" -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$target/" "$work/corpus/$target" \
        > "$work/$target.log" 2>&1 &
    pids[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
    status=passed
    if ! wait "${pids[$target]}"; then
        status=FAILED
        failed=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log")
    echo "$target: ${runs:-?} executions in $seconds s, $status"
    if [[ $status == FAILED ]]; then
        tail -n 80 "$work/$target.log"
        echo "The input is in $build/artifacts/$target/. Once the fault is fixed, add it to"
        echo "tests/fuzz/corpus/$target/ as regression-<what it found>, so that the suite replays it."
    fi
done
exit $failed
