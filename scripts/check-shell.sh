#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when shellcheck finds a warning or an error in one of the shell scripts tracked by git.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts=()
while IFS= read -r -d '' file; do
    case "$file" in
        *.sh) scripts+=("$file") ;;
        *) head -n 1 "$file" | grep -Eq '^#!.*\b(ba)?sh\b' && scripts+=("$file") ;;
    esac
done < <(git ls-files -z)
shellcheck -x -S warning "${scripts[@]}"
