#!/usr/bin/env bash
# scripts/package.sh — the Windows release as one zip.
#
#   scripts/package.sh                 sets up the machine, builds build/win32
#                                      (mingw-w64 i686, Release) and packages it
#   scripts/package.sh --from DIR      packages the Windows build in DIR as it is
#   --out DIR                          where the zip goes (default dist/)
#
# Writes OUT/tarvik-VERSION-win32.zip (the binaries, the help file when the
# build made it, README.txt, LICENSE.txt; see scripts/release_zip.py) and
# prints its path and SHA-256.  The same sources give the same bytes.
#
# Environment: JOBS (default: nproc) parallel build jobs; SOURCE_DATE_EPOCH
# the entries' time stamp (default: the last commit's time).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir=""
out_dir="$root/dist"

usage() { echo "usage: $0 [--from BUILD_DIR] [--out DIR]" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --from) [ $# -ge 2 ] || usage; build_dir=$2; shift 2 ;;
    --out) [ $# -ge 2 ] || usage; out_dir=$2; shift 2 ;;
    *) usage ;;
  esac
done

if [ -z "$build_dir" ]; then
  build_dir="$root/build/win32"
  "$root/scripts/setup.sh"
  generator=()
  if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
  # The configuration the tests build (scripts/test.sh), so both share it.
  if [ -f "$build_dir/CMakeCache.txt" ] && [ ${#generator[@]} -gt 0 ] &&
     ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$build_dir/CMakeCache.txt"; then
    rm -rf "$build_dir"
  fi
  cmake -S "$root" -B "$build_dir" "${generator[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release
  cmake --build "$build_dir" -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}"
fi

if ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build_dir/CMakeCache.txt" 2>/dev/null; then
  echo "package: $build_dir is not a Release build of the Windows build" >&2
  exit 1
fi

zip="$(python3 "$root/scripts/release_zip.py" "$build_dir" "$out_dir" "$root")"
echo "$zip"
sha256sum "$zip"
