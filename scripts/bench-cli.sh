#!/usr/bin/env bash
# bench-cli.sh [DIR]: the command-line comparer against rsync.
#
# Makes the benchmark trees under DIR (default /tmp/tarvik-bench) with
# scripts/make-tree.py when they are missing, then times, with hyperfine:
#   - tarvik compare --relative on the two 60,000-file trees against
#     rsync -rn --itemize-changes --delete (size and time), and with --crc
#     against rsync -rcn (contents);
#   - the same on two 1,000,000-file trees of small files (1% changed), with
#     GNU time's peak memory of each, and the count of each kind of finding;
#   - scan: the scan into a file list (bench/scan_tree --list: the walk, the
#     records, the sort) against gdu -n -p (and fdfind -uu -t f) on the
#     60,000-file and the 1,000,000-file tree, SCAN_RUNS runs each (default
#     100) in one hyperfine run: the medians, their ratio and the slowest run
#     against the median; then tarvik scan --save (the same and the list file
#     written) beside gdu, a few runs;
#   - crc: compare --crc against rsync -rcn on the 60,000-file pair with the
#     page cache warm, then with the files' pages evicted before every run
#     (vmtouch -e; the directories stay cached) against rsync -rcn and
#     diff -rq;
#   - check: with PREVIOUS=/path/to/an/earlier/tarvik, the scan's list file
#     and the compare's output (with and without --crc) on both pairs must be
#     byte for byte what the earlier program writes.
# PARTS (default "compare scan crc check") picks the parts.  Needs build/release
# (scripts/test.sh builds it), hyperfine, rsync, gdu, fd-find, vmtouch,
# python3 and /usr/bin/time.  The trees take about 5 GB and a few minutes to make.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tarvik="$root/build/release/cli/tarvik"
dir="${1:-/tmp/tarvik-bench}"
mkdir -p "$dir"
cd "$dir"

make_pair() {  # MASTER SLAVE MAKE-TREE-OPTIONS... -- VARIANT-OPTIONS...
  local master=$1 slave=$2
  shift 2
  local tree=() variant=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do tree+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  variant=("$@")
  [ -d "$master" ] || python3 "$root/scripts/make-tree.py" "$master" "${tree[@]}"
  [ -d "$slave" ] || python3 "$root/scripts/make-tree.py" "$slave" --variant-of "$master" "${variant[@]}" > "$slave.changes"
}

make_pair m60 s60 --
make_pair m1m s1m --files 1000000 --dirs 20000 --bytes 2e8 --seed 7 -- --seed 8 --changes 1700

parts="${PARTS:-compare scan crc check}"
wants() { [[ " $parts " == *" $1 "* ]]; }

# hyperfine's JSON: each command's median and slowest run, and the first
# command's median against each other's.
ratios() {  # JSON
  python3 - "$1" <<'PY'
import json, statistics, sys
results = json.load(open(sys.argv[1]))["results"]
medians = [statistics.median(r["times"]) for r in results]
for r, m in zip(results, medians):
    print("  %-60.60s median %8.1f ms  slowest %8.1f ms (%.2fx the median)  %d runs"
          % (r["command"], m * 1e3, max(r["times"]) * 1e3, max(r["times"]) / m, len(r["times"])))
for r, m in zip(results[1:], medians[1:]):
    print("  ratio: %.2fx %s" % (medians[0] / m, r["command"]))
PY
}

load() { cut -d' ' -f1-3 /proc/loadavg; }

if wants compare; then
echo "== 60,000 files: size and time"
hyperfine -N -w 1 -r 5 -i "$tarvik compare --relative --quiet m60 s60" \
  "rsync -rn --itemize-changes --delete m60/ s60/"
echo "== 60,000 files: contents"
hyperfine -N -w 1 -r 3 -i "$tarvik compare --crc --relative --quiet m60 s60" \
  "rsync -rcn --itemize-changes --delete m60/ s60/"
echo "== 1,000,000 files: size and time"
hyperfine -N -w 1 -r 3 -i "$tarvik compare --relative --quiet m1m s1m" \
  "rsync -rn --itemize-changes --delete m1m/ s1m/"
/usr/bin/time -f "tarvik: %e s, peak %M KB" "$tarvik" compare --relative --quiet m1m s1m > tarvik-1m.txt || true
/usr/bin/time -f "rsync: %e s, peak %M KB" rsync -rn --itemize-changes --delete m1m/ s1m/ > rsync-1m.txt
echo "tarvik's findings:"; cut -c1-6 tarvik-1m.txt | sort | uniq -c
echo "rsync's:"; cut -c1-11 rsync-1m.txt | sort | uniq -c
echo "the changes made:"; cut -d' ' -f1 s1m.changes | sort | uniq -c
fi

if wants scan; then
  runs="${SCAN_RUNS:-100}"
  for tree in m60 m1m; do
    echo "== scan of $tree into a list against gdu -n -p and fdfind (load: $(load))"
    hyperfine -N -w 3 -r "$runs" --export-json "scan-$tree.json" \
      "$root/build/release/bench/scan_tree --list $tree" "gdu -n -p $tree" "fdfind -uu -t f . $tree" > /dev/null
    ratios "scan-$tree.json"
    hyperfine -N -w 1 -r 5 --export-json "save-$tree.json" \
      "$tarvik scan $tree --format=list --save $dir/scan-$tree.lst" "gdu -n -p $tree" > /dev/null
    ratios "save-$tree.json"
  done
fi

if wants crc; then
  echo "== 60,000 files, 1% changed: compare --crc, page cache warm (load: $(load))"
  hyperfine -N -w 2 -r "${CRC_RUNS:-20}" -i --export-json crc-warm.json \
    "$tarvik compare --crc --relative --quiet m60 s60" "rsync -rcn --itemize-changes --delete m60/ s60/" > /dev/null
  ratios crc-warm.json
  echo "== the same, the files' pages evicted before each run (load: $(load))"
  hyperfine -N -r "${CRC_COLD_RUNS:-5}" -i --export-json crc-cold.json --prepare "vmtouch -q -e m60 s60" \
    "$tarvik compare --crc --relative --quiet m60 s60" "rsync -rcn --itemize-changes --delete m60/ s60/" \
    "diff -rq m60 s60" > /dev/null
  ratios crc-cold.json
fi

if wants check && [ -n "${PREVIOUS:-}" ]; then
  echo "== outputs against $PREVIOUS"
  same=0 differ=0
  check() {  # NAME COMMAND-ARGS...: the output file of both programs compared
    local name=$1; shift
    "$tarvik" "$@" > "new-$name.out" 2> /dev/null || true
    "$PREVIOUS" "$@" > "old-$name.out" 2> /dev/null || true
    if cmp -s "new-$name.out" "old-$name.out"; then same=$((same + 1)); else differ=$((differ + 1)); echo "  DIFFERS: $name"; fi
  }
  for pair in "m60 s60" "m1m s1m"; do
    set -- $pair
    check "compare-$1" compare --relative "$1" "$2"
    check "crc-$1" compare --crc --relative "$1" "$2"
    "$tarvik" scan "$1" --format=list --save "new-$1.lst" 2> /dev/null || true
    "$PREVIOUS" scan "$1" --format=list --save "old-$1.lst" 2> /dev/null || true
    if cmp -s "new-$1.lst" "old-$1.lst"; then same=$((same + 1)); else differ=$((differ + 1)); echo "  DIFFERS: scan-$1"; fi
  done
  echo "  $same outputs byte for byte the same, $differ differ"
  [ "$differ" -eq 0 ]
fi
