#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs small Windows programs built from the real Win32 readFileVersion under wine; each prints the
# version that start-up would form from its own executable.
#   file_version_test.sh EXPECTED PROBE [EXPECTED PROBE]...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/windows/windows_session.sh
source "$here/windows_session.sh"

failures=0
while (($# >= 2)); do
    expected=$1 exe=$2
    shift 2
    actual=$(run_windows "$exe")
    if [ "$actual" = "$expected" ]; then
        echo "ok: $(basename "$exe") gives $actual"
    else
        echo "FAIL: $(basename "$exe") gives '$actual', expected '$expected'"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ]
