#!/usr/bin/env bash
# Fuzzes the engine's file readers for a bounded time (default 60 s):
#   scripts/fuzz.sh [seconds] [tablefile|container|textline|planfile]
# tablefile (the default) fuzzes the table-file readers, container the
# container and base-container readers, textline the text-line reader, ReadLn,
# the tokens and the record lines of text imports, planfile the copy's plan
# file reader.  Every crashing input is
# minimised into the target's regression corpus qrt32/tests/corpus/<target>/,
# which the unit tests load on every run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
target=${2:-tablefile}
case "$target" in
  tablefile|container|planfile) max_len=4096 ;;
  textline) max_len=20000 ;;  # lines longer than a line buffer, several of them
  *) echo "usage: $0 [seconds] [tablefile|container|textline|planfile]" >&2; exit 2 ;;
esac
build=build/fuzz
corpus=qrt32/tests/corpus/$target
work=$build/work-$target
artifacts=$build/artifacts-$target
mkdir -p "$work" "$corpus" "$artifacts"

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARVIK_SANITIZE=ON -DTARVIK_FUZZ=ON -DTARVIK_ENGINE_ONLY=ON >/dev/null
ninja -C "$build" -j "${JOBS:-5}" "fuzz_$target"

status=0
"$build/qrt32/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len="$max_len" \
  -artifact_prefix="$artifacts/" "$work" "$corpus" || status=$?

found=0
for crash in "$artifacts"/crash-* "$artifacts"/leak-* "$artifacts"/timeout-*; do
  [ -e "$crash" ] || continue
  # The smallest input that still crashes (the original when none is smaller);
  # the artifact is removed, so the next run does not count it again.
  kept="$corpus/$(basename "$crash")"
  "$build/qrt32/fuzz/fuzz_$target" -minimize_crash=1 -max_total_time=60 \
    -exact_artifact_path="$kept" "$crash" >/dev/null 2>&1 || true
  [ -s "$kept" ] || cp "$crash" "$kept"
  rm -f "$crash"
  found=$((found + 1))
done
echo "fuzz: ${seconds}s, ${found} new regression file(s) in $corpus"
exit $status
