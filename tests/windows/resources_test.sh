#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks under wine what the program's executable carries: the resource list with its languages,
# the icon images byte for byte against main_icon.ico, the version block as the shell reads it, and
# the manifest.
#   resources_test.sh SOURCE_DIR EXE VERSION RESOURCE_DUMP VERSION_INFO_DUMP
set -euo pipefail
source_dir=$1
exe=$2
version=$3
resource_dump=$4
version_info_dump=$5
here=$source_dir/tests/windows
icon=$source_dir/resources/images/main_icon.ico
manifest=$source_dir/app/quillmere.manifest
# shellcheck source=tests/windows/windows_session.sh
source "$here/windows_session.sh"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

mkdir "$work/resources"
listing=$(run_windows "$resource_dump" "$exe" "$(windows_path "$work/resources")")

# Little-endian unsigned integers of 1, 2 or 4 bytes at an offset of a file.
read_uint() {
    od -An -tu"$3" --endian=little -j "$2" -N "$3" "$1" | tr -d ' '
}

# The icon file: one directory entry of 16 bytes per image after a 6-byte header.
icon_count=$(read_uint "$icon" 4 2)
[ "$icon_count" -eq 8 ] || fail "main_icon.ico holds $icon_count images, not 8"

# Resource list: type name language. Icons 3, icon group 14, version 16, manifest 24.
expected_listing=$(
    for ((i = 1; i <= icon_count; i++)); do echo "3 $i 0419"; done
    echo "14 IDI_ICON1 0419"
    echo "16 1 0419"
    echo "24 1 0409"
)
actual_listing=$(cut -d' ' -f1-3 <<<"$listing" | sort -n -k1,1 -k2,2)
if [ "$actual_listing" = "$(sort -n -k1,1 -k2,2 <<<"$expected_listing")" ]; then
    echo "ok: resource list and languages"
else
    fail "resource list differs"
    diff <(sort -n -k1,1 -k2,2 <<<"$expected_listing") <(echo "$actual_listing") || true
fi

# The icon group lists the images in the icon file's order; each one it names is that image's
# bytes unchanged.
group=$work/resources/14-IDI_ICON1.bin
if [ -f "$group" ]; then
    group_count=$(read_uint "$group" 4 2)
    [ "$group_count" -eq "$icon_count" ] || fail "icon group lists $group_count images"
    for ((i = 0; i < icon_count; i++)); do
        entry=$((6 + 16 * i))
        width=$(read_uint "$icon" "$entry" 1)
        size=$(read_uint "$icon" $((entry + 8)) 4)
        offset=$(read_uint "$icon" $((entry + 12)) 4)
        group_entry=$((6 + 14 * i))
        group_width=$(read_uint "$group" "$group_entry" 1)
        id=$(read_uint "$group" $((group_entry + 12)) 2)
        [ "$group_width" -eq "$width" ] || fail "icon group entry $i is $group_width wide, not $width"
        if ! cmp -s <(tail -c +$((offset + 1)) "$icon" | head -c "$size") "$work/resources/3-$id.bin"; then
            fail "icon image $id is not image $i of main_icon.ico"
        fi
    done
    [ "$failures" -ne 0 ] || echo "ok: the icon images are those of main_icon.ico"
else
    fail "no icon group IDI_ICON1"
fi

if cmp -s "$manifest" "$work/resources/24-1.bin"; then
    echo "ok: the manifest resource is quillmere.manifest"
else
    fail "the manifest resource differs from quillmere.manifest"
fi

expected_info="FileVersion $version
ProductVersion $version
FileFlagsMask 0x3f
FileFlags 0x0
FileOS 0x40004
FileType 0x1
FileSubtype 0x0
FileDate 0x0000000000000000
Translation 0409 04b0
CompanyName=Brackenfold
FileDescription=Quillmere
FileVersion=$version
OriginalFilename=Quillmere.exe
ProductName=Quillmere
ProductVersion=$version"
info=$(run_windows "$version_info_dump" "$exe")
if [ "$(grep -v '^LegalCopyright' <<<"$info")" = "$expected_info" ]; then
    echo "ok: version block"
else
    fail "version block differs"
    diff <(echo "$expected_info") <(grep -v '^LegalCopyright' <<<"$info") || true
fi
if grep -q '^LegalCopyright=.*Brackenfold' <<<"$info"; then
    echo "ok: the legal-rights entry names Brackenfold"
else
    fail "the legal-rights entry does not name Brackenfold: $(grep LegalCopyright <<<"$info")"
fi

[ "$failures" -eq 0 ]
