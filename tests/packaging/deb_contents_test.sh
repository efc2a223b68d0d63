#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the control fields and the contents of the Debian package that deb_build.sh made.
#   deb_contents_test.sh OUTPUT_DIR VERSION
set -euo pipefail
output_dir=$1
version=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillmere-deb-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

architecture=$(dpkg --print-architecture)
deb=$output_dir/quillmere_${version}_${architecture}.deb
if [ ! -f "$deb" ]; then
    echo "FAIL: no $deb; the folder holds:"
    ls -l "$output_dir"
    exit 1
fi
echo "ok: $(basename "$deb")"
dpkg-deb -x "$deb" "$scratch/root"
program=$scratch/root/usr/bin/quillmere

field() {
    dpkg-deb -f "$deb" "$1"
}

expect_field() {
    local name=$1 pattern=$2 value
    value=$(field "$name")
    if grep -Eq -- "$pattern" <<<"$value"; then
        echo "ok: $name: $value"
    else
        fail "$name is '$value', expected to match $pattern"
    fi
}

expect_field Package '^quillmere$'
expect_field Version "^${version//./\\.}$"
expect_field Architecture "^${architecture}$"
expect_field Section '^utils$'
expect_field Maintainer '^Quillmere developers <[^@<>]+@brackenfold\.example>$'
expect_field Recommends '(^|, )fonts-crosextra-carlito($|[ ,])'
# From dpkg-shlibdeps: the packages of the libraries the binary links, with their versions. Their
# names differ between Qt 5 and 6 and between Debian releases (Debian 13 renamed them for the
# 64-bit time_t), so they are found as dpkg finds them: the owner of each linked Qt library.
qt_library_package() { # qt_library_package MODULE: the package holding the linked libQt?MODULE.so.N
    local soname
    soname=$(readelf -d "$program" | grep -o "libQt[0-9]$1\.so\.[0-9]*" | head -n1)
    [ -n "$soname" ] || return 1
    dpkg -S "*/$soname" | sed -n '1s/:.*//p'
}
for module in Widgets Gui Core; do
    if package=$(qt_library_package "$module") && [ -n "$package" ]; then
        expect_field Depends "(^|, )${package//./\\.} \\(>= [0-9.]+"
    else
        fail "the program links no Qt $module library that a package holds"
    fi
done
expect_field Depends '(^|, )libc6 \(>= '
expect_field Homepage '^https://brackenfold\.example/?$'

# The first line of the description is the synopsis; the long description follows it.
description=$(field Description)
synopsis=$(head -n1 <<<"$description")
[ -n "$synopsis" ] || fail "the description has no synopsis"
[ "$(wc -l <<<"$description")" -ge 3 ] || fail "the description has no long part: $description"
[ "$(sed -n '2s/^ //p' <<<"$description")" != "$synopsis" ] || fail "the long description repeats the synopsis"
grep -qi 'American Standard Version' <<<"$description" || fail "the description does not name the text"

# `dpkg-deb -I` shows the same control file that dpkg will read.
dpkg-deb -I "$deb" >"$scratch/info"
grep -q '^ Package: quillmere$' "$scratch/info" || fail "dpkg-deb -I shows no package name"

# Contents: exactly these files, owned by root, the program executable, the rest read-only data.
expected_files="./usr/bin/quillmere
./usr/share/applications/quillmere.desktop
./usr/share/doc/quillmere/changelog.gz
./usr/share/doc/quillmere/copyright
./usr/share/icons/hicolor/128x128/apps/quillmere.png
./usr/share/icons/hicolor/16x16/apps/quillmere.png
./usr/share/icons/hicolor/24x24/apps/quillmere.png
./usr/share/icons/hicolor/256x256/apps/quillmere.png
./usr/share/icons/hicolor/32x32/apps/quillmere.png
./usr/share/icons/hicolor/48x48/apps/quillmere.png
./usr/share/icons/hicolor/64x64/apps/quillmere.png
./usr/share/man/man1/quillmere.1.gz
./usr/share/metainfo/example.brackenfold.quillmere.metainfo.xml"
dpkg-deb -c "$deb" >"$scratch/contents"
actual_files=$(awk '$1 !~ /^d/ { print $6 }' "$scratch/contents" | sort)
if [ "$actual_files" = "$(sort <<<"$expected_files")" ]; then
    echo "ok: package file list"
else
    fail "package file list differs (- expected, + packaged)"
    diff <(sort <<<"$expected_files") <(echo "$actual_files") || true
fi
awk '$2 != "root/root" { print "FAIL: not owned by root: " $0; bad = 1 } END { exit bad }' "$scratch/contents" \
    || failures=$((failures + 1))
awk '$6 == "./usr/bin/quillmere" && $1 != "-rwxr-xr-x" { print "FAIL: program mode " $1; bad = 1 }
     $1 ~ /^-/ && $6 != "./usr/bin/quillmere" && $1 != "-rw-r--r--" { print "FAIL: data mode " $1 " " $6; bad = 1 }
     END { exit bad }' "$scratch/contents" || failures=$((failures + 1))

# The packaged program is stripped but keeps the version note that its About box reads.
if file -b "$program" | grep -q 'not stripped'; then
    fail "the packaged program is not stripped"
fi
if readelf -n "$program" | grep -qF "\"version\":\"$version\""; then
    echo "ok: the packaged program carries the version $version"
else
    fail "the packaged program lost its version note"
    readelf -n "$program" || true
fi
missing=$(ldd "$program" | grep 'not found' || true)
[ -z "$missing" ] || fail "the packaged program misses libraries: $missing"

[ "$failures" -eq 0 ]
