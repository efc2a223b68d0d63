#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The release's own Qt, which a build takes by default, read from an os-release file.
#   default_qt_test.sh SOURCE_DIR
set -euo pipefail
rule=$1/scripts/default-qt.sh
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillmere-default-qt-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

failures=0
# expect OS-RELEASE-LINES QT: the rule gives QT ("" for none) for a file of those lines.
expect() {
    local answer
    printf '%b\n' "$1" >"$scratch/os-release"
    answer=$(sh "$rule" "$scratch/os-release")
    if [[ $answer == "$2" ]]; then
        echo "ok: '$1' -> '$2'"
    else
        echo "FAIL: '$1' gives '$answer', expected '$2'"
        failures=$((failures + 1))
    fi
}

expect 'ID=debian\nVERSION_ID="12"' 5
expect 'ID=debian\nVERSION_ID="13"' 6
expect 'ID=debian\nVERSION_ID="14"' 6
expect 'ID=debian\nVERSION_ID="11"' ''
# testing and unstable carry no number.
expect 'ID=debian\nVERSION_CODENAME=forky' ''
# A derivative has desktops of its own.
expect 'ID=ubuntu\nID_LIKE=debian\nVERSION_ID="12"' ''
expect 'ID=debian\nVERSION_ID="12.4"' ''
expect '' ''
if [[ -n $(sh "$rule" "$scratch/absent") ]]; then
    echo "FAIL: a missing file gives a Qt"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ]
