#!/usr/bin/env bash
# Fuzzes the table-file readers for a bounded time (default 60 s):
#   scripts/fuzz.sh [seconds]
# Every crashing input is minimised into the regression corpus
# qrt32/tests/corpus/tablefile/, which the unit tests load on every run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build/fuzz
corpus=qrt32/tests/corpus/tablefile
work=$build/work
mkdir -p "$work" "$corpus"

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARVIK_SANITIZE=ON -DTARVIK_FUZZ=ON -DTARVIK_ENGINE_ONLY=ON >/dev/null
ninja -C "$build" fuzz_tablefile

status=0
"$build/qrt32/fuzz/fuzz_tablefile" -max_total_time="$seconds" -max_len=4096 \
  -artifact_prefix="$build/" "$work" "$corpus" || status=$?

found=0
for crash in "$build"/crash-* "$build"/leak-* "$build"/timeout-*; do
  [ -e "$crash" ] || continue
  # The smallest input that still crashes (the original when none is smaller).
  kept="$corpus/$(basename "$crash")"
  "$build/qrt32/fuzz/fuzz_tablefile" -minimize_crash=1 -max_total_time=60 \
    -exact_artifact_path="$kept" "$crash" >/dev/null 2>&1 || true
  [ -s "$kept" ] || cp "$crash" "$kept"
  found=$((found + 1))
done
echo "fuzz: ${seconds}s, ${found} new regression file(s) in $corpus"
exit $status
