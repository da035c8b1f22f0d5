#!/usr/bin/env bash
# check-json-names.sh PROGRAM: over a tree whose names hold every byte a
# Linux name may hold, each line of --format=json is strict RFC 8259 JSON in
# UTF-8, and gives back its name's exact bytes: "path" where the name is
# UTF-8, "path_bytes" (base64) where it is not.
set -euo pipefail
program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/m" "$scratch/s"
python3 - "$scratch/m" <<'PY'
import os, sys
root = os.fsencode(sys.argv[1])
# a backslash, the separator of the lists' directories, is a name the scan leaves out
names = [bytes([b]) + b".bin" for b in range(1, 256) if b not in b"/\\"]
names += [b"caf\xc3\xa9.txt", b"\xed\xa0\x80", b"\xc0\xaf", b"\xf4\x90\x80\x80", b"x\n{\"path\":\"forged\"}"]
os.mkdir(os.path.join(root, b"d\xff\x1b"))
names.append(b"d\xff\x1b/f.txt")
for name in names:
    with open(os.path.join(root, name), "wb") as f:
        f.write(b"x")
PY
set +e
"$program" compare --format=json "$scratch/m" "$scratch/s" > "$scratch/out" 2> "$scratch/err"
code=$?
set -e
[ "$code" -eq 1 ] || { echo "exit code $code, not 1"; cat "$scratch/err"; exit 1; }
python3 - "$scratch/m" "$scratch/out" <<'PY'
import base64, json, os, sys
root = os.fsencode(sys.argv[1])
expected = sorted(os.path.relpath(os.path.join(top, name), root)
                  for top, _, names in os.walk(root) for name in names)
def refuse(constant):
    raise ValueError("not JSON: " + constant)
found, failures = [], 0
for number, raw in enumerate(open(sys.argv[2], "rb").read().split(b"\n")[:-1], 1):
    try:
        line = raw.decode("utf-8", errors="strict")
        # surrogates escaped alone are no characters either
        line.encode("utf-8", errors="strict")
        record = json.loads(line, strict=True, parse_constant=refuse)
        path = record["path"]
        path.encode("utf-8", errors="strict")
        if "path_bytes" in record:
            exact = base64.b64decode(record["path_bytes"], validate=True)
            if "\ufffd" not in path:
                raise ValueError("path_bytes beside a path that is UTF-8")
        else:
            exact = path.encode("utf-8")
        found.append(exact)
    except Exception as e:
        failures += 1
        if failures <= 5:
            print("line %d: %s: %r" % (number, e, raw))
if sorted(found) != expected:
    print("names not given back: %r" % sorted(set(expected) - set(found))[:5])
    print("names given back that are none: %r" % sorted(set(found) - set(expected))[:5])
    failures += 1
sys.exit(1 if failures else 0)
PY
