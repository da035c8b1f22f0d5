#!/usr/bin/env bash
# bench-cli.sh [DIR]: the command-line comparer against rsync.
#
# Makes the benchmark trees under DIR (default /tmp/tarvik-bench) with
# scripts/make-tree.py when they are missing, then times, with hyperfine:
#   - tarvik compare --relative on the two 60,000-file trees against
#     rsync -rn --itemize-changes --delete (size and time), and with --crc
#     against rsync -rcn (contents);
#   - the same on two 1,000,000-file trees of small files (1% changed), with
#     GNU time's peak memory of each, and the count of each kind of finding.
# Needs build/release (scripts/test.sh builds it), hyperfine, rsync and
# /usr/bin/time.  The trees take about 5 GB and a few minutes to make.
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
