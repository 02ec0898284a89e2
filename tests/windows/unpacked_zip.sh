#!/usr/bin/env bash
# Makes the zip for Windows users as the package step does, checks what it
# holds and unpacks it, for the tests that run what a user unpacks.
#
#   unpacked_zip.sh CPACK CPACK_CONFIG VERSION WORK_DIR
#
# Leaves the zip in WORK_DIR and its folder under WORK_DIR/unpacked/.
set -euo pipefail
cpack=$1
config=$2
version=$3
work=$4

rm -rf "$work"
mkdir -p "$work/unpacked"
"$cpack" --config "$config" -B "$work" >"$work/cpack.log" || { cat "$work/cpack.log"; exit 1; }
zip="$work/main-$version-windows-x86_64.zip"
"$(dirname "$0")/zip_contents_check.sh" "$zip" "$version"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
