#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a temporary DESTDIR and checks that exactly the expected files arrive,
# that the theme icons are square RGBA PNGs of their folder's size, and that the desktop tools
# accept the launcher and the metadata as installed.
#   install_tree_test.sh BUILD_DIR
set -euo pipefail
build_dir=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillmere-install-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root

DESTDIR=$root cmake --install "$build_dir" --prefix /usr >"$scratch/install.log"

sizes=(16 24 32 48 64 128 256)
expected=$(
    echo usr/bin/quillmere
    echo usr/share/applications/quillmere.desktop
    echo usr/share/doc/quillmere/changelog.gz
    echo usr/share/doc/quillmere/copyright
    for size in "${sizes[@]}"; do echo "usr/share/icons/hicolor/${size}x${size}/apps/quillmere.png"; done
    echo usr/share/man/man1/quillmere.1.gz
    echo usr/share/metainfo/example.brackenfold.quillmere.metainfo.xml
)
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||')

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if [ "$(sort <<<"$actual")" = "$(sort <<<"$expected")" ]; then
    echo "ok: installed file list"
else
    fail "installed file list differs (- expected, + installed)"
    diff <(sort <<<"$expected") <(sort <<<"$actual") || true
fi

[ -x "$root/usr/bin/quillmere" ] || fail "usr/bin/quillmere is not executable"

for size in "${sizes[@]}"; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/quillmere.png
    [ -f "$png" ] || continue
    description=$(file -b "$png")
    case $description in
        "PNG image data, $size x $size, 8-bit/color RGBA"*) ;;
        *) fail "${size}x${size} icon is: $description" ;;
    esac
done

if report=$(desktop-file-validate "$root/usr/share/applications/quillmere.desktop" 2>&1) && [ -z "$report" ]; then
    echo "ok: desktop-file-validate on the installed launcher"
else
    fail "desktop-file-validate on the installed launcher: $report"
fi

# The tree as a whole: the launcher named by the metadata exists and its icon is installed, and
# the metadata file is named after its component id.
report=$(appstreamcli validate-tree --no-net "$root/usr" 2>&1 || true)
problems=$(grep -E '^ *[EW]: ' <<<"$report" || true)
if [ -z "$problems" ] && grep -q 'quillmere\.metainfo\.xml' <<<"$report"; then
    echo "ok: appstreamcli validate-tree"
else
    fail "appstreamcli validate-tree: $report"
fi

[ "$failures" -eq 0 ]
