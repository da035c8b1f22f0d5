#!/usr/bin/env bash
# scripts/scan-ratios.sh [MASTER_DIR SLAVE_DIR]
#
# How close the scans come to the plain loops on the same tree, one run side
# by side, natively and under Wine:
#   native  (build/release, hyperfine): scan_tree against find -printf and the
#           walk-only floor; scan_tree --crc and --read-only against the
#           read-everything floor; compare_trees --crc against reading both;
#   Wine    (build/win32, or build/win64 where 32-bit programs cannot run;
#           both built with -DTARVIK_BENCHMARKS=ON): scan_ratios.exe, which
#           runs the plain Win32 loops and scan_tree.exe / compare_trees.exe.
# Without directories it makes the two trees of scripts/make-tree.py (60,000
# files, about 600 MB, and a changed copy as hard links) under a temporary
# directory and removes them at the end.  Build first: scripts/test.sh.
# Environment: RUNS (default 5) runs of each command; WINDOWS_BUILD (win32 or
# win64; default: win32 where 32-bit programs run here, else win64).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/machine.sh"
runs="${RUNS:-5}"
native="$root/build/release/bench"
if [ -z "${WINDOWS_BUILD:-}" ]; then
  if windows_32bit_runs; then WINDOWS_BUILD=win32; else WINDOWS_BUILD=win64; fi
fi
windows="$root/build/$WINDOWS_BUILD/bin"

if [ $# -eq 2 ]; then
  master=$(realpath "$1") slave=$(realpath "$2")
else
  scratch=$(mktemp -d /tmp/scan-ratios.XXXXXX)
  trap 'rm -rf "$scratch"' EXIT
  master=$scratch/master slave=$scratch/slave
  echo "scan-ratios: making the trees under $scratch"
  python3 "$root/scripts/make-tree.py" "$master"
  python3 "$root/scripts/make-tree.py" "$slave" --variant-of "$master" >/dev/null
fi

echo "==== native (load: $(cut -d' ' -f1-3 /proc/loadavg))"
hyperfine -N -w 1 -r "$runs" \
  "find $master -type f -printf '%s %T@ %p\n'" \
  "$native/floor_loops --walk $master" \
  "$native/scan_tree $master" \
  "$native/floor_loops --read $master" \
  "$native/scan_tree --crc $master" \
  "$native/scan_tree --read-only $master" \
  "$native/floor_loops --read $master $slave" \
  "$native/compare_trees --crc $master $slave"

echo "==== Windows build ($WINDOWS_BUILD) under Wine (load: $(cut -d' ' -f1-3 /proc/loadavg))"
windows_path() { echo "Z:${1//\//\\}"; }
"$root/scripts/wine-exec.sh" "$windows/scan_ratios.exe" --runs "$runs" \
  "$(windows_path "$master")" "$(windows_path "$slave")"
