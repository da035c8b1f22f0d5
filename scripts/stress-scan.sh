#!/usr/bin/env bash
# scripts/stress-scan.sh [SECONDS]: scans a tree again and again, with and
# without CRCs, while another process deletes, creates, renames and appends
# to its files and directories (default: 60 seconds).  Built with
# AddressSanitizer and UndefinedBehaviorSanitizer (build/stress).  Every scan
# must end within 30 s, without a sanitizer report, and with its counts adding
# up (records + left out = files the walk saw; scan_tree checks that).
# Not part of scripts/test.sh: it takes a minute.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
jobs="${JOBS:-4}"
build="$root/build/stress"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTARVIK_SANITIZE=ON -DTARVIK_BENCHMARKS=ON >/dev/null &&
  cmake --build "$build" -j "$jobs" --target scan_tree >/dev/null || { echo "stress: build failed" >&2; exit 1; }
scan_tree="$(find "$build" -name scan_tree -type f -perm -u+x | head -n 1)"

tree="$(mktemp -d)"
trap 'kill "$mutator" 2>/dev/null; wait "$mutator" 2>/dev/null; rm -rf "$tree"' EXIT
for d in $(seq 0 19); do
  mkdir -p "$tree/d$d/sub"
  for f in $(seq 0 49); do head -c $((f * 100)) /dev/urandom > "$tree/d$d/f$f.bin"; done
done

# The mutator: random deletes, creates, renames (of files and directories)
# and appends, as fast as it can.
python3 - "$tree" "$seconds" <<'PY' &
import os, random, sys, time
tree, seconds = sys.argv[1], float(sys.argv[2])
end = time.time() + seconds + 5
rnd = random.Random(7)
def some_dir():
    return os.path.join(tree, "d%d" % rnd.randrange(20), rnd.choice(["", "sub"]))
while time.time() < end:
    d = some_dir()
    path = os.path.join(d, "f%d.bin" % rnd.randrange(60))
    op = rnd.randrange(5)
    try:
        if op == 0:
            os.remove(path)
        elif op == 1:
            with open(path, "wb") as f: f.write(os.urandom(rnd.randrange(5000)))
        elif op == 2:
            os.rename(path, os.path.join(some_dir(), "f%d.bin" % rnd.randrange(60)))
        elif op == 3:
            with open(path, "ab") as f: f.write(os.urandom(rnd.randrange(20000)))
        else:
            a, b = os.path.join(tree, "d%d" % rnd.randrange(20)), os.path.join(tree, "d%d" % rnd.randrange(20))
            os.rename(os.path.join(a, "sub"), os.path.join(b, "moved")) if rnd.random() < 0.5 else \
                os.rename(os.path.join(b, "moved"), os.path.join(a, "sub"))
    except OSError:
        pass
PY
mutator=$!

runs=0 failures=0
start=$SECONDS
while [ $((SECONDS - start)) -lt "$seconds" ]; do
  crc=()
  [ $((runs % 2)) -eq 1 ] && crc=(--crc)
  out="$(timeout 30 "$scan_tree" "${crc[@]}" "$tree" 2>&1)"
  rc=$?
  runs=$((runs + 1))
  if [ "$rc" -ne 0 ]; then
    failures=$((failures + 1))
    echo "run $runs (${crc[*]:-no CRC}) failed with exit $rc:"
    echo "$out" | head -n 40
  fi
  last="$out"
done
echo "stress: $runs scans in $((SECONDS - start)) s, $failures failed; the last one said:"
echo "$last"
[ "$failures" -eq 0 ]
