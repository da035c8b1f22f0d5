#!/usr/bin/env bash
# scripts/package.sh — the Windows release: one zip a Windows build.
#
#   scripts/package.sh                 sets up the machine, builds build/win32
#                                      (mingw-w64 i686) and build/win64
#                                      (x86_64), both Release, and packages
#                                      both
#   scripts/package.sh --from DIR      packages the Windows build in DIR as it is
#   --out DIR                          where the zips go (default dist/)
#
# Writes OUT/tarvik-VERSION-win32.zip and OUT/tarvik-VERSION-win64.zip (the
# binaries, the help file when the build made it, README.txt, LICENSE.txt;
# see scripts/release_zip.py) and prints each one's path and SHA-256.  The
# same sources give the same bytes.  Building needs no Wine: both zips are
# made on any machine, also where 32-bit programs cannot run.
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

build() {  # DIR TOOLCHAIN: the configuration the tests build (scripts/test.sh), so both share it
  local dir=$1 toolchain=$2 generator=()
  if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
  if [ -f "$dir/CMakeCache.txt" ] && [ ${#generator[@]} -gt 0 ] &&
     ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  cmake -S "$root" -B "$dir" "${generator[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain" -DCMAKE_BUILD_TYPE=Release
  cmake --build "$dir" -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}"
}

package() {  # DIR: its zip, path and SHA-256 printed
  local dir=$1 zip
  if ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$dir/CMakeCache.txt" 2>/dev/null; then
    echo "package: $dir is not a Release build of the Windows build" >&2
    exit 1
  fi
  zip="$(python3 "$root/scripts/release_zip.py" "$dir" "$out_dir" "$root")"
  echo "$zip"
  sha256sum "$zip"
}

if [ -n "$build_dir" ]; then
  package "$build_dir"
  exit 0
fi

"$root/scripts/setup.sh"
build "$root/build/win32" mingw-i686.cmake
build "$root/build/win64" mingw-x86_64.cmake
package "$root/build/win32"
package "$root/build/win64"
