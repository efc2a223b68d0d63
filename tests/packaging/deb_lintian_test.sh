#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lintian at its default level finds no error and no warning in the package deb_build.sh made.
#   deb_lintian_test.sh OUTPUT_DIR VERSION
set -euo pipefail
deb=$1/quillmere_${2}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "FAIL: no $deb"; exit 1; }
# lintian's notice about running as root goes to stderr and is no finding.
report=$(lintian "$deb" 2>/dev/null) || true
echo "$report"
if grep -Eq '^[EW]: ' <<<"$report"; then
    echo "FAIL: lintian has errors or warnings"
    exit 1
fi
echo "ok: lintian $(lintian --version | sed 's/^Lintian v//'): no error, no warning"
