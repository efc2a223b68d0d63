#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds a small Windows program from the real Win32 readFileVersion and runs it under wine; the
# program prints the version that start-up would form from its own executable.
#   file_version_test.sh SOURCE_DIR from-resource VERSION...   a version block with each VERSION
#   file_version_test.sh SOURCE_DIR without-resource           no version block: 1.0.0.0
#   file_version_test.sh SOURCE_DIR of-program RC EXPECTED     the program's own resources
set -euo pipefail
source_dir=$1
mode=$2
shift 2
here=$source_dir/tests/windows
# shellcheck source=tests/windows/windows_session.sh
source "$here/windows_session.sh"

failures=0

# Builds the probe with the given resource script (or none) and checks what it prints.
expect_version() {
    local label=$1 rc=$2 expected=$3 objects=()
    local exe=$work/probe-$label.exe
    if [ -n "$rc" ]; then
        compile_resources "$rc" "$work/$label.o"
        objects=("$work/$label.o")
    fi
    cross_compile -I"$source_dir" -o "$exe" "$here/version_probe.cpp" \
        "$source_dir/platform/FileVersion_win.cpp" "${objects[@]}" -lversion
    local actual
    actual=$(run_windows "$exe")
    if [ "$actual" = "$expected" ]; then
        echo "ok: $label gives $actual"
    else
        echo "FAIL: $label gives '$actual', expected '$expected'"
        failures=$((failures + 1))
    fi
}

# A version block whose product version and strings differ from the file version, so that only
# the fixed file version can produce the expected text.
write_version_rc() {
    local file=$1 version=$2
    cat >"$file" <<RC
#include <windows.h>
1 VERSIONINFO
    FILEVERSION ${version//./,}
    PRODUCTVERSION 9,8,7,6
    FILEFLAGSMASK 0x3fL
    FILEOS VOS_NT_WINDOWS32
    FILETYPE VFT_APP
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        BLOCK "040904b0"
        BEGIN
            VALUE "FileVersion", "9.8.7.6"
            VALUE "ProductVersion", "9.8.7.6"
        END
    END
    BLOCK "VarFileInfo"
    BEGIN
        VALUE "Translation", 0x0409, 1200
    END
END
RC
}

case $mode in
    from-resource)
        for version in "$@"; do
            write_version_rc "$work/v$version.rc" "$version"
            expect_version "v$version" "$work/v$version.rc" "$version"
        done
        ;;
    without-resource)
        expect_version no-resources "" 1.0.0.0
        printf '#include <windows.h>\n1 RT_MANIFEST "%s"\n' "$source_dir/app/quillmere.manifest" \
            >"$work/manifest-only.rc"
        expect_version manifest-only "$work/manifest-only.rc" 1.0.0.0
        ;;
    of-program)
        expect_version quillmere.rc "$1" "$2"
        ;;
    *)
        echo "unknown mode $mode" >&2
        exit 2
        ;;
esac

[ "$failures" -eq 0 ]
