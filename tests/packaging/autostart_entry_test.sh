#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The autostart entry that "Run on startup" writes is a valid desktop entry for executable paths
# with blanks, quotes and the characters the Exec key reserves, and it names the installed icon.
#   autostart_entry_test.sh WRITER
set -euo pipefail
writer=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillmere-autostart-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

paths=(
    "/usr/bin/quillmere"
    "/opt/Quill mere/bin/quillmere"
    "/home/reader/100% sure/quillmere"
    '/tmp/odd "quoted" $HOME `name`/quill\mere'
    "/home/lecteur/Bibliothèque/quillmere"
)

failures=0
for ((i = 0; i < ${#paths[@]}; i++)); do
    path=${paths[i]}
    out=$scratch/$i
    mkdir "$out"
    if ! "$writer" "$path" "$out"; then
        echo "FAIL: writing the entry for '$path'"
        failures=$((failures + 1))
        continue
    fi
    entries=("$out"/*)
    if [ ${#entries[@]} -ne 1 ]; then
        echo "FAIL: '$path' left ${#entries[@]} files in the autostart folder"
        failures=$((failures + 1))
        continue
    fi
    entry=${entries[0]}
    if ! report=$(desktop-file-validate "$entry" 2>&1) || [ -n "$report" ]; then
        echo "FAIL: desktop-file-validate on the entry for '$path':"
        echo "$report"
        sed 's/^/    /' "$entry"
        failures=$((failures + 1))
        continue
    fi
    if ! grep -qx 'Icon=quillmere' "$entry"; then
        echo "FAIL: the entry for '$path' does not name the icon quillmere"
        failures=$((failures + 1))
        continue
    fi
    echo "ok: $(grep -m1 '^Exec=' "$entry")"
done
[ "$failures" -eq 0 ]
