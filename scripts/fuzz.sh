#!/usr/bin/env bash
# Fuzzes one of the engine's readers for a bounded time (default 60 s):
#   scripts/fuzz.sh [seconds] [tablefile|textline]
# tablefile: the table-file readers; textline: the text-line reader, ReadLn,
# tokens and record lines.  Every crashing input is copied into the regression
# corpus qrt32/tests/corpus/TARGET/, which the unit tests load on every run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
target=${2:-tablefile}
case "$target" in
  tablefile) max_len=4096 ;;
  textline) max_len=20000 ;;
  *) echo "fuzz: unknown target $target (tablefile or textline)" >&2; exit 2 ;;
esac
build=build/fuzz
corpus=qrt32/tests/corpus/$target
work=$build/work-$target
mkdir -p "$work" "$corpus"

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARVIK_SANITIZE=ON -DTARVIK_FUZZ=ON -DTARVIK_ENGINE_ONLY=ON >/dev/null
ninja -j "${JOBS:-5}" -C "$build" "fuzz_$target"

status=0
"$build/qrt32/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len="$max_len" \
  -artifact_prefix="$build/$target-" "$work" "$corpus" || status=$?

found=0
for crash in "$build/$target"-crash-* "$build/$target"-leak-* "$build/$target"-timeout-*; do
  [ -e "$crash" ] || continue
  cp "$crash" "$corpus/$(basename "$crash")"
  found=$((found + 1))
done
echo "fuzz: $target, ${seconds}s, ${found} new regression file(s) in $corpus"
exit $status
