#!/usr/bin/env bash
# scripts/test.sh — THE test command: sets up the machine and runs every test.
#
#   1. scripts/setup.sh (installs the Debian packages that are missing);
#   2. native: build/native (Debug, sanitizers), ctest;
#   2b. ThreadSanitizer: build/tsan, the comparer's core tests (among them
#      the stress test of scans, aborts and compares on several threads) and
#      the walk's tests (directories listed ahead on helper threads);
#   3. Windows, two builds of the same sources (mingw-w64, Release, with the
#      Windows scan benchmark programs, not run):
#      - build/win64 (x86_64): ctest under 64-bit Wine, always;
#      - build/win32 (i686, the product): ctest under 32-bit Wine where this
#        machine executes 32-bit programs (scripts/machine.sh); where it does
#        not, only its static checks (ctest -L static: exports, ordinals,
#        version resources, large-address awareness, the zip's contents),
#        and the summary says why the rest did not run;
#      each through scripts/wine-harness.sh (a private prefix of the build's
#      architecture, and always a private Xvfb, so that the tests' windows
#      neither appear on your desktop nor depend on it);
#   4. benchmarks: build/release (Release, TARVIK_BENCHMARKS=ON), compiled
#      only, when bench/ exists.
#
# Every part runs even if another fails; the exit code is non-zero if any part
# failed.  The output ends with a recap and one line a suite: native, Windows
# 64-bit, Windows 32-bit, each with its count (or why it did not run).
#
# Environment: JOBS (default: nproc) parallel build and test jobs;
# TEST_TIMEOUT (default 600) seconds for a test that sets no TIMEOUT itself;
# TARVIK_64BIT_ONLY=1 takes the path of a machine that cannot execute 32-bit
# programs (the 32-bit build's static checks only) on any machine.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root" || exit 1
source "$root/scripts/machine.sh"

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

# suite_line NAME LOG [UNIT]: "NAME 450 passed" (or "NAME 2 of 450 FAILED")
# from the ctest summary in LOG, UNIT naming what ctest counted; a missing
# summary is a failure too.  The word FAILED marks a failed suite.
suite_line() {
  local name=$1 log=$2 unit=${3:+ $3} summary total bad
  summary="$(summary_of "$log")"
  if [ -z "$summary" ]; then
    echo "$name: FAILED, no ctest summary (the build or ctest failed)"
    return
  fi
  total="$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")"
  bad="$(sed -E 's/.*, ([0-9]+) tests? failed.*/\1/' <<<"$summary")"
  if [ "$bad" = 0 ]; then
    echo "$name $total$unit passed"
  else
    echo "$name $bad of $total$unit FAILED"
  fi
}

failed_tests_of() {  # ctest's list of failed tests in a log
  [ -f "$1" ] && sed -n '/^The following tests FAILED:/,/^[^[:space:]]/p' "$1" |
    grep -E '^[[:space:]]+[0-9]+ - ' || true
}

total_start=$SECONDS
rm -f "$logs/native-ctest.log" "$logs/win64-ctest.log" "$logs/win32-ctest.log"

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
# windows_suite ARCH LOG CTEST-ARGS...: a Windows build's ctest in a harness of
# that architecture, with a private Xvfb.
windows_suite() {
  local arch=$1 dir=build/$1 log=$2
  shift 2
  run_ctest "$log" env HARNESS_XVFB=1 HARNESS_ARCH="$arch" "$root/scripts/wine-harness.sh" \
    ctest --test-dir "$dir" --output-on-failure --no-tests=error --timeout "$test_timeout" -j "$jobs" "$@"
}

if windows_32bit_runs; then
  win32_runs=1 version_checker=""
else
  # The 32-bit build's version resources are read by the 64-bit build's checker.
  win32_runs=0 version_checker="$root/build/win64/bin/version_check.exe"
fi

win64_built=0
if part "Windows 64-bit build (build/win64, mingw-w64 x86_64, Release)" \
    configure_build build/win64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DTARVIK_BENCHMARKS=ON; then
  win64_built=1
fi
win32_built=0
if part "Windows 32-bit build (build/win32, mingw-w64 i686, Release)" \
    configure_build build/win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DTARVIK_BENCHMARKS=ON -DTARVIK_VERSION_CHECKER="$version_checker"; then
  win32_built=1
fi

if [ "$win64_built" = 1 ]; then
  part "Windows 64-bit tests under 64-bit Wine (ctest --test-dir build/win64)" \
    windows_suite win64 "$logs/win64-ctest.log"
else
  skipped "Windows 64-bit tests (ctest --test-dir build/win64)" "the build failed"
fi

if [ "$win32_built" = 0 ]; then
  skipped "Windows 32-bit tests (ctest --test-dir build/win32)" "the build failed"
elif [ "$win32_runs" = 1 ]; then
  part "Windows 32-bit tests under 32-bit Wine (ctest --test-dir build/win32)" \
    windows_suite win32 "$logs/win32-ctest.log"
elif [ "$win64_built" = 1 ]; then
  part "Windows 32-bit static checks (ctest --test-dir build/win32 -L static)" \
    windows_suite win64 "$logs/win32-ctest.log" -L static
else
  skipped "Windows 32-bit static checks (ctest --test-dir build/win32 -L static)" \
    "the 64-bit build, whose checker reads the version resources, failed"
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

for log in native win64 win32; do
  list="$(failed_tests_of "$logs/$log-ctest.log")"
  if [ -n "$list" ]; then echo "Failed tests of $log:"; echo "$list"; fi
done

suites=("$(suite_line native "$logs/native-ctest.log")")
# A Windows ctest test is a whole test program (or a check of the binaries).
suites+=("$(suite_line "Windows 64-bit" "$logs/win64-ctest.log" "programs and checks")")
if [ "$win32_runs" = 1 ]; then
  suites+=("$(suite_line "Windows 32-bit" "$logs/win32-ctest.log" "programs and checks")")
else
  static="$(suite_line "static checks" "$logs/win32-ctest.log")"
  suites+=("Windows 32-bit: skipped, $(windows_32bit_reason); its $static")
fi
for line in "${suites[@]}"; do
  case "$line" in *FAILED*) failed=1 ;; esac
done

if [ "$failed" = 0 ]; then
  echo "RESULT: everything passed. The suites:"
else
  echo "RESULT: FAILED (see above). The suites:"
fi
printf '%s\n' "${suites[@]}"
exit "$failed"
