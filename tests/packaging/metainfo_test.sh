#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The AppStream metadata and the launcher pass their validators, warnings included.
#   metainfo_test.sh SOURCE_DIR
set -euo pipefail
packaging=$1/packaging
failures=0

if report=$(appstreamcli validate --no-net "$packaging/quillmere.metainfo.xml" 2>&1); then
    echo "ok: appstreamcli validate"
else
    echo "FAIL: appstreamcli validate:"
    echo "$report"
    failures=$((failures + 1))
fi

if report=$(desktop-file-validate "$packaging/quillmere.desktop" 2>&1) && [ -z "$report" ]; then
    echo "ok: desktop-file-validate"
else
    echo "FAIL: desktop-file-validate: $report"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ]
