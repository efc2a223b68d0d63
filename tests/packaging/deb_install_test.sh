#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# As root, installs the package with apt-get the way a user would, checks what landed, and
# removes it again. Skipped (exit 77) unless it can run without side effects: not root,
# quillmere already known to dpkg, or apt wanting anything besides this one package.
#   deb_install_test.sh OUTPUT_DIR VERSION
set -euo pipefail
output_dir=$1
version=$2
deb=$output_dir/quillmere_${version}_$(dpkg --print-architecture).deb

if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: installing into the system needs root"
    exit 77
fi
if ! command -v apt-get >/dev/null; then
    echo "skipped: no apt-get"
    exit 77
fi
status=$(dpkg-query -W -f='${db:Status-Status}' quillmere 2>/dev/null || true)
if [ -n "$status" ] && [ "$status" != not-installed ]; then
    echo "skipped: quillmere is already on this system ($status); leaving it alone"
    exit 77
fi
[ -f "$deb" ] || { echo "FAIL: no $deb"; exit 1; }

export DEBIAN_FRONTEND=noninteractive
apt_options=(-y -q --no-install-recommends -o DPkg::Lock::Timeout=60)
plan=$(timeout 120 apt-get install -s "${apt_options[@]}" "$deb")
others=$(grep '^Inst ' <<<"$plan" | grep -v '^Inst quillmere ' || true)
if [ -n "$others" ]; then
    echo "skipped: apt would install more than quillmere:"
    echo "$others"
    exit 77
fi

remove_package() {
    timeout 300 apt-get remove --purge "${apt_options[@]}" quillmere >/dev/null
}
trap 'remove_package || echo "could not remove quillmere again"' EXIT

timeout 300 apt-get install "${apt_options[@]}" "$deb" >/dev/null

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
installed=$(dpkg-query -W -f='${db:Status-Status} ${Version}' quillmere)
[ "$installed" = "installed $version" ] || fail "dpkg reports '$installed'"
[ -x /usr/bin/quillmere ] || fail "/usr/bin/quillmere is missing"
command -v quillmere >/dev/null || fail "quillmere is not on PATH"
for file in /usr/share/applications/quillmere.desktop /usr/share/metainfo/example.brackenfold.quillmere.metainfo.xml \
    /usr/share/icons/hicolor/48x48/apps/quillmere.png; do
    dpkg -S "$file" >/dev/null 2>&1 || fail "$file does not belong to quillmere"
done
report=$(desktop-file-validate /usr/share/applications/quillmere.desktop 2>&1) || fail "$report"
[ "$failures" -eq 0 ] && echo "ok: installed with apt-get"

trap - EXIT
remove_package
status=$(dpkg-query -W -f='${db:Status-Status}' quillmere 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "after removal dpkg reports '$status'"
[ ! -e /usr/bin/quillmere ] || fail "/usr/bin/quillmere is still there after removal"
[ "$failures" -eq 0 ] && echo "ok: removed again"
[ "$failures" -eq 0 ]
