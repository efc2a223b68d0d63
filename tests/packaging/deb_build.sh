#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package of the build folder into OUTPUT_DIR, as a user would with
# `cpack -G DEB`, for the package tests that follow.
#   deb_build.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
build_dir=$1
output_dir=$2
rm -rf "$output_dir"
mkdir -p "$output_dir"
# cpack first brings the build up to date, one job at a time unless told otherwise.
CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)} \
    cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$output_dir"
ls "$output_dir"/*.deb
