#!/bin/sh
# The copy's speed beside rsync's and cp's, measured side by side with
# hyperfine on the same tree: a copy of the whole master into an empty slave
# (tarvik sync --apply --force, rsync -a, cp -a), then a second sync with
# nothing to do (tarvik sync --apply against rsync -a).
#
#   bench/sync-ratios.sh [TARVIK]     (default build/release/cli/tarvik)
#
# FILES and BYTES set the tree (default 60,000 files of 10,000 bytes, 600 MB,
# in directories of 100); WORK where it is made (default build/sync-bench,
# on the disk, not in memory); RUNS the runs of each command (default 5).
# Every run starts from the same warm cache (the master is read once first)
# and a volume with nothing left to write.
set -eu

TARVIK=${1:-build/release/cli/tarvik}
FILES=${FILES:-60000}
BYTES=${BYTES:-10000}
WORK=${WORK:-build/sync-bench}
RUNS=${RUNS:-5}

for tool in hyperfine rsync python3; do
    command -v "$tool" >/dev/null || { echo "sync-ratios: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done
[ -x "$TARVIK" ] || { echo "sync-ratios: no tarvik at $TARVIK" >&2; exit 2; }
TARVIK=$(cd "$(dirname "$TARVIK")" && pwd)/$(basename "$TARVIK")

mkdir -p "$WORK"
WORK=$(cd "$WORK" && pwd)
MASTER=$WORK/master
SLAVE=$WORK/slave
STAMP=$WORK/master.made

if [ "$(cat "$STAMP" 2>/dev/null)" != "$FILES $BYTES" ]; then
    rm -rf "$MASTER" "$STAMP"
    python3 - "$MASTER" "$FILES" "$BYTES" <<'PY'
import os, random, sys
root, files, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
pool = random.Random(39).randbytes(size + 4096)
for i in range(files):
    directory = os.path.join(root, "d%03d" % (i // 10000), "e%03d" % (i // 100 % 100))
    os.makedirs(directory, exist_ok=True)
    start = i % 4096
    with open(os.path.join(directory, "f%05d.dat" % i), "wb") as out:
        out.write(pool[start:start + size])
PY
    echo "$FILES $BYTES" >"$STAMP"
fi
find "$MASTER" -type f -exec cat {} + >/dev/null

# Each run starts with nothing waiting to be written: tarvik's volume flush
# would otherwise pay for the bytes the run before it (rsync's, cp's) left
# in memory.
EMPTY="rm -rf '$SLAVE' && mkdir '$SLAVE' && sync"
echo "== a copy of $FILES files of $BYTES bytes into an empty slave"
hyperfine --runs "$RUNS" --prepare "$EMPTY" --export-json "$WORK/copy.json" \
    -n tarvik "'$TARVIK' sync --apply --force --quiet '$MASTER' '$SLAVE'" \
    -n rsync "rsync -a '$MASTER/' '$SLAVE/'" \
    -n cp "cp -a '$MASTER/.' '$SLAVE/'"

echo "== a second sync with nothing to do"
rm -rf "$SLAVE" && cp -a "$MASTER" "$SLAVE"
hyperfine --runs "$RUNS" --warmup 1 --export-json "$WORK/again.json" \
    -n tarvik "'$TARVIK' sync --apply --quiet '$MASTER' '$SLAVE'" \
    -n rsync "rsync -a '$MASTER/' '$SLAVE/'"

python3 - "$WORK/copy.json" "$WORK/again.json" <<'PY'
import json, sys
def means(path):
    return {r["command"]: r["mean"] for r in json.load(open(path))["results"]}
copy, again = means(sys.argv[1]), means(sys.argv[2])
print("copy:    tarvik %.2f s, rsync -a %.2f s, cp -a %.2f s: %.2fx rsync, %.2fx cp (wanted at most 1.1x)"
      % (copy["tarvik"], copy["rsync"], copy["cp"], copy["tarvik"] / copy["rsync"], copy["tarvik"] / copy["cp"]))
print("nothing: tarvik %.2f s, rsync -a %.2f s: %.2fx (wanted at most 0.3x)"
      % (again["tarvik"], again["rsync"], again["tarvik"] / again["rsync"]))
PY
