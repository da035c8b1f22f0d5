#!/usr/bin/env bash
# scripts/test.sh — THE test command: sets up the machine and runs every test.
#
#   1. scripts/setup.sh (installs the Debian packages that are missing);
#   2. native: build/native (Debug, sanitizers), ctest;
#   2b. ThreadSanitizer: build/tsan, the comparer's core tests (among them
#      the stress test of scans, aborts and compares on several threads) and
#      the walk's tests (directories listed ahead on helper threads);
#   3. Windows: build/win32 (mingw-w64 i686, Release, with the Windows scan
#      benchmark programs, not run), ctest under Wine through
#      scripts/wine-harness.sh (private prefix, and always a private Xvfb, so
#      that the tests' windows neither appear on your desktop nor depend on it);
#   4. benchmarks: build/release (Release, TARVIK_BENCHMARKS=ON), compiled
#      only, when bench/ exists.
#
# Every part runs even if another fails; the exit code is non-zero if any part
# failed.  The output ends with a recap whose last two lines are the ctest
# summaries: native first, then Windows under Wine.
#
# Environment: JOBS (default: nproc) parallel build and test jobs;
# TEST_TIMEOUT (default 600) seconds for a test that sets no TIMEOUT itself.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root" || exit 1

jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
# A test with no TIMEOUT of its own is stopped after this many seconds (a
# Windows program waiting on something under Wine must not hang the run).
test_timeout="${TEST_TIMEOUT:-600}"
logs="$root/build/logs"
mkdir -p "$logs"

# Ninja if present (looked for after the set-up, which installs it).
generator=() keep_going=()
find_generator() {
  if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja) keep_going=(-- -k 0); fi
}

declare -a part_names=() part_status=() part_time=()
failed=0

banner() { printf '\n==== %s ====\n' "$*"; }

# part NAME COMMAND...: runs COMMAND, records its status and time.
part() {
  local name=$1 start rc
  shift
  banner "$name"
  start=$SECONDS
  "$@"
  rc=$?
  part_names+=("$name")
  part_time+=("$((SECONDS - start))s")
  if [ "$rc" -eq 0 ]; then
    part_status+=("ok")
  else
    part_status+=("FAILED (exit $rc)")
    failed=1
  fi
  return "$rc"
}

# configure_build DIR CMAKE-ARGS...: configures DIR unless a previous
# configuration with another generator is in the way, then builds it.
configure_build() {
  local dir=$1
  shift
  if [ -f "$dir/CMakeCache.txt" ] && [ ${#generator[@]} -gt 0 ] &&
     ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  cmake -S "$root" -B "$dir" "${generator[@]}" "$@" &&
    cmake --build "$dir" -j "$jobs" "${keep_going[@]}"   # all the errors at once
}

skipped() {  # NAME WHY: a part that did not run
  part_names+=("$1")
  part_status+=("skipped ($2)")
  part_time+=("-")
}

# run_ctest LOG COMMAND...: runs a ctest command, its output shown and kept.
run_ctest() {
  local log=$1
  shift
  "$@" 2>&1 | tee "$log"
  return "${PIPESTATUS[0]}"
}

summary_of() {  # the ctest summary line of a log, or nothing
  [ -f "$1" ] && grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n1
}

failed_tests_of() {  # ctest's list of failed tests in a log
  [ -f "$1" ] && sed -n '/^The following tests FAILED:/,/^[^[:space:]]/p' "$1" |
    grep -E '^[[:space:]]+[0-9]+ - ' || true
}

total_start=$SECONDS
rm -f "$logs/native-ctest.log" "$logs/win32-ctest.log"

# ---- 1. set-up ------------------------------------------------------------------
part "setup (scripts/setup.sh)" "$root/scripts/setup.sh"
find_generator

# ---- 2. native --------------------------------------------------------------------
native_built=0
if part "native build (build/native, Debug, sanitizers)" \
    configure_build build/native -DCMAKE_BUILD_TYPE=Debug -DTARVIK_SANITIZE=ON; then
  native_built=1
fi
if [ "$native_built" = 1 ]; then
  part "native tests (ctest --test-dir build/native)" \
    run_ctest "$logs/native-ctest.log" \
    ctest --test-dir build/native --output-on-failure --no-tests=error --timeout "$test_timeout" -j "$jobs"
else
  skipped "native tests (ctest --test-dir build/native)" "the build failed"
fi

# ---- 2b. ThreadSanitizer ------------------------------------------------------------
# The comparer's core and the walk only: the engine's tests read unreadable
# memory on purpose (the guarded copy), which ThreadSanitizer does not allow.
tsan_tests() {
  [ -f build/tsan/CMakeCache.txt ] && [ ${#generator[@]} -gt 0 ] &&
    ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' build/tsan/CMakeCache.txt && rm -rf build/tsan
  cmake -S "$root" -B build/tsan "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DTARVIK_TSAN=ON &&
    cmake --build build/tsan -j "$jobs" --target compare_tests walk_tests &&
    TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" build/tsan/compare/tests/compare_tests --gtest_brief=1 &&
    TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" build/tsan/walk/walk_tests --gtest_brief=1
}
part "ThreadSanitizer (build/tsan, compare_tests, walk_tests)" tsan_tests

# ---- 3. Windows under Wine ------------------------------------------------------------
win32_built=0
if part "Windows build (build/win32, mingw-w64 i686, Release)" \
    configure_build build/win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DTARVIK_BENCHMARKS=ON; then
  win32_built=1
fi
if [ "$win32_built" = 1 ]; then
  part "Windows tests under Wine (ctest --test-dir build/win32)" \
    run_ctest "$logs/win32-ctest.log" \
    env HARNESS_XVFB=1 "$root/scripts/wine-harness.sh" \
    ctest --test-dir build/win32 --output-on-failure --no-tests=error --timeout "$test_timeout" -j "$jobs"
else
  skipped "Windows tests under Wine (ctest --test-dir build/win32)" "the build failed"
fi

# ---- 4. benchmarks (compiled only) -------------------------------------------------------
if [ -d "$root/bench" ]; then
  part "benchmarks build (build/release, Release, TARVIK_BENCHMARKS=ON; not run)" \
    configure_build build/release -DCMAKE_BUILD_TYPE=Release -DTARVIK_BENCHMARKS=ON
else
  skipped "benchmarks build (build/release)" "no bench/ directory"
fi

# ---- recap -------------------------------------------------------------------------------
banner "test.sh recap ($((SECONDS - total_start))s in all, $jobs jobs)"
for i in "${!part_names[@]}"; do
  printf '  %-76s %-24s %s\n' "${part_names[$i]}" "${part_status[$i]}" "${part_time[$i]}"
done

native_summary="$(summary_of "$logs/native-ctest.log")"
win32_summary="$(summary_of "$logs/win32-ctest.log")"
[ -n "$native_summary" ] || { native_summary="native: no ctest summary (the build or ctest failed)"; failed=1; }
[ -n "$win32_summary" ] || { win32_summary="win32: no ctest summary (the build or ctest failed)"; failed=1; }

nf="$(failed_tests_of "$logs/native-ctest.log")"
wf="$(failed_tests_of "$logs/win32-ctest.log")"
if [ -n "$nf" ]; then echo "Failed native tests:"; echo "$nf"; fi
if [ -n "$wf" ]; then echo "Failed Windows tests (under Wine):"; echo "$wf"; fi

if [ "$failed" = 0 ]; then
  echo "RESULT: everything passed. ctest summaries, native (build/native) then Windows under Wine (build/win32):"
else
  echo "RESULT: FAILED (see above). ctest summaries, native (build/native) then Windows under Wine (build/win32):"
fi
echo "$native_summary"
echo "$win32_summary"
exit "$failed"
