#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The AppStream metadata (as the build configures it) and the launcher pass their validators,
# pedantic notes included, and the metadata's newest release is the project's version.
#   metainfo_test.sh SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
packaging=$1/packaging
metainfo=$2/packaging/example.brackenfold.quillmere.metainfo.xml
version=$3
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Only notes of the information level may remain: the maker's domain is an example one, whose
# top-level domain the validator does not know.
report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "appstreamcli validate --pedantic: $report"
problems=$(grep -E '^[EWP]: ' <<<"$report" || true)
if [ -z "$problems" ]; then
    echo "ok: appstreamcli validate --pedantic"
else
    fail "appstreamcli validate --pedantic: $problems"
fi

newest=$(grep -o '<release [^>]*>' "$metainfo" | head -n1)
if grep -qF "version=\"$version\"" <<<"$newest" && grep -Eq 'date="[0-9]{4}-[0-9]{2}-[0-9]{2}"' <<<"$newest"; then
    echo "ok: newest release: $newest"
else
    fail "the newest release is '$newest', expected version $version with a date"
fi

if report=$(desktop-file-validate "$packaging/quillmere.desktop" 2>&1) && [ -z "$report" ]; then
    echo "ok: desktop-file-validate"
else
    fail "desktop-file-validate: $report"
fi

[ "$failures" -eq 0 ]
