#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Windows program on Debian: Qt for Windows from Debian's source (built once, then taken
# from the cache), the program cross-built with mingw-w64 in build-windows/ (or the folder given),
# the program's folder deploy/ and the installer Quillmere-<version>-setup.exe there. The program is
# built with its debug information, which stays in symbols/ when deploy/ is stripped.
#   scripts/build-windows.sh [BUILD-DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-windows}
"$root/scripts/install-deps.sh" windows
qt=$("$root/scripts/build-qt-windows.sh")
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_PREFIX_PATH="$qt" -DQUILLMERE_QT=5 -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"
