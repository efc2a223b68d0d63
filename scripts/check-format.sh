#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a C or C++ source tracked by git is not formatted as .clang-format says.
# Formats nothing; `clang-format -i FILE` does. The tree is written so that Debian 12's clang-format 14
# and Debian 13's 19 agree on it, so either gives the same verdict.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
git ls-files -z -- '*.c' '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run -Werror
