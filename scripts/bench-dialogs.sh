#!/usr/bin/env bash
# bench-dialogs.sh [DIR]: the dialogs on a million files against the
# command-line comparer, under Wine.
#
# Makes the two 1,000,000-file trees of bench-cli.sh under DIR (default
# /tmp/tarvik-bench) with scripts/make-tree.py when they are missing, then
# runs, RUNS times each (default 3), one after the other in one Wine harness:
#   - the dialogs with "Fill List on Load" on, then off
#     (gui_tests.exe's LargeLists.DISABLED_DialogsOnTreesOfAnySize: scan the
#     master, scan the slave, compare, open the result), each run's steps
#     and the whole process's peak memory;
#   - tarvik.exe compare --relative --quiet of the same pair, with its peak.
# and prints the medians: the scans filled against not filled, the dialogs'
# path (both scans, the compare and the result dialog, filled) against the
# command line.  The dialogs' steps are timed from inside the program (from
# the dialog open); the command line from outside, its Wine start included.
# Environment: RUNS; WINDOWS_BIN (default build/win64/bin, built with
# scripts/test.sh or cmake --build build/win64).  Needs /usr/bin/time.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$(realpath "${WINDOWS_BIN:-$root/build/win64/bin}")"
if [ -z "${TARVIK_WINE_HARNESS:-}" ]; then
  HARNESS_ARCH="${HARNESS_ARCH:-win64}" exec "$root/scripts/wine-harness.sh" "$0" "$@"
fi
runs="${RUNS:-3}"
dir="$(realpath -m "${1:-/tmp/tarvik-bench}")"
mkdir -p "$dir"
[ -d "$dir/m1m" ] || python3 "$root/scripts/make-tree.py" "$dir/m1m" --files 1000000 --dirs 20000 --bytes 2e8 --seed 7
[ -d "$dir/s1m" ] || python3 "$root/scripts/make-tree.py" "$dir/s1m" --variant-of "$dir/m1m" --seed 8 --changes 1700 > "$dir/s1m.changes"
windows_path() { echo "Z:${1//\//\\}"; }
master=$(windows_path "$dir/m1m") slave=$(windows_path "$dir/s1m")
out=$(mktemp -d /tmp/bench-dialogs.XXXXXX)
trap 'rm -rf "$out"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
# The seconds of a step of a dialogs run's output ("scan of the master    12.3 s  ...").
step() { awk -v s="$2" 'index($0, s) == 1 { for (i = 1; i <= NF; ++i) if ($(i + 1) == "s") { print $i; exit } }' "$1"; }

run_dialogs() {  # FILL RUN
  local log="$out/dialogs-$1-$2.txt"
  (cd "$bin" && TARVIK_LARGE_MASTER="$master" TARVIK_LARGE_SLAVE="$slave" TARVIK_LARGE_FILL="$1" \
     /usr/bin/time -f "peak %M KB" -o "$log.peak" "$root/scripts/wine-exec.sh" "$bin/gui_tests.exe" \
     --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_DialogsOnTreesOfAnySize' > "$log" 2>&1) || {
    echo "bench-dialogs: the dialogs' run failed:"; cat "$log"; exit 1; }
  local m s c r
  m=$(step "$log" "scan of the master") s=$(step "$log" "scan of the slave")
  c=$(step "$log" "compare, to its timing box") r=$(step "$log" "result dialog shown")
  echo "$m $s $c $r $(awk '{ print $2 }' "$log.peak")" >> "$out/dialogs-$1.txt"
  echo "dialogs, fill $1, run $2: master $m s, slave $s s, compare $c s, result $r s, $(cat "$log.peak")"
}

# Exit 1 means differences were found; GNU time then writes a line of its
# own before the figures.
run_cli() {  # RUN
  /usr/bin/time -f "%e %M" -o "$out/cli-$1.time" "$root/scripts/wine-exec.sh" "$bin/tarvik.exe" compare --relative \
    --quiet "$master" "$slave" > "$out/cli-$1.txt" 2> "$out/cli-$1.err" || true
  tail -n 1 "$out/cli-$1.time" >> "$out/cli.txt"
  echo "tarvik.exe compare, run $1: $(tail -n 1 "$out/cli-$1.time" | awk '{ print $1 " s, peak " $2 " KB" }'), $(wc -l < "$out/cli-$1.txt") findings"
}

echo "==== 1,000,000 against 1,000,000 files under Wine ($bin; load: $(cut -d' ' -f1-3 /proc/loadavg))"
for run in $(seq 1 "$runs"); do
  run_dialogs 1 "$run"
  run_dialogs 0 "$run"
  run_cli "$run"
done

column() { awk -v c="$2" '{ print $c }' "$1" | median; }
scans() { awk '{ print $1 + $2 }' "$1" | median; }
path() { awk '{ print $1 + $2 + $3 + $4 }' "$1" | median; }
filled=$(scans "$out/dialogs-1.txt") unfilled=$(scans "$out/dialogs-0.txt")
dialogs=$(path "$out/dialogs-1.txt") cli=$(column "$out/cli.txt" 1)
echo "==== medians of $runs runs"
echo "both scans, lists filled:     $filled s (peak $(column "$out/dialogs-1.txt" 5) KB)"
echo "both scans, lists not filled: $unfilled s (peak $(column "$out/dialogs-0.txt" 5) KB)"
echo "filled / not filled:          $(awk -v a="$filled" -v b="$unfilled" 'BEGIN { printf "%.2f", a / b }')"
echo "dialogs (scans, compare, result), filled: $dialogs s"
echo "tarvik.exe compare:           $cli s (peak $(column "$out/cli.txt" 2) KB)"
echo "dialogs / command line:       $(awk -v a="$dialogs" -v b="$cli" 'BEGIN { printf "%.2f", a / b }')"
