#!/usr/bin/env python3
"""Makes a synthetic directory tree for the scan and compare benchmarks.

    make-tree.py OUT [--files N] [--dirs N] [--bytes N] [--seed N]
    make-tree.py OUT --variant-of MASTER [--seed N] [--changes N]

The first form writes N files spread over N directories (names repeat across
directories, sizes vary around the mean), all from the seed.  The second
copies MASTER as hard links and then changes about --changes files of each
kind: modification time, size, content at the same size and time, removed,
new and moved, and prints what it changed.
"""
import argparse
import os
import random
import shutil
import sys

STEMS = ["readme", "index", "main", "setup", "data", "config", "report", "image",
         "logo", "notes", "util", "table", "module", "driver", "test", "build"]
EXTS = [".txt", ".htm", ".cpp", ".h", ".exe", ".dll", ".bmp", ".ini", ".db", ".log"]


def make_tree(out, files, dirs, total_bytes, seed):
    rng = random.Random(seed)
    directories = [out]
    for i in range(dirs - 1):
        parent = rng.choice(directories[: max(1, len(directories))])
        path = os.path.join(parent, "d%04d" % i)
        directories.append(path)
    for d in directories:
        os.makedirs(d, exist_ok=True)
    mean = total_bytes / files
    block = bytes(rng.getrandbits(8) for _ in range(1 << 16))
    for i in range(files):
        d = directories[rng.randrange(len(directories))]
        name = "%s%d%s" % (rng.choice(STEMS), rng.randrange(400), rng.choice(EXTS))
        path = os.path.join(d, name)
        size = int(rng.expovariate(1.0 / mean)) if mean > 0 else 0
        with open(path, "wb") as f:
            offset = rng.randrange(len(block))
            while size > 0:
                piece = block[offset: offset + size]
                if not piece:
                    offset = 0
                    continue
                f.write(piece)
                size -= len(piece)
                offset = 0
        t = 1500000000 + rng.randrange(100000000)
        os.utime(path, (t, t))


def all_files(root):
    found = []
    for dirpath, _, names in os.walk(root):
        for n in names:
            found.append(os.path.join(dirpath, n))
    return sorted(found)


def make_variant(out, master, seed, changes):
    rng = random.Random(seed)
    shutil.copytree(master, out, copy_function=os.link)
    files = all_files(out)
    rng.shuffle(files)
    picks = iter(files)
    report = {"time": [], "size": [], "content": [], "removed": [], "new": [], "moved": []}
    for _ in range(changes):
        p = next(picks)  # a newer modification time (a copy: the master keeps its own)
        st = os.stat(p)
        data = open(p, "rb").read()
        os.unlink(p)
        open(p, "wb").write(data)
        os.utime(p, (st.st_atime, st.st_mtime + 3600))
        report["time"].append(p)
    for _ in range(changes):
        p = next(picks)  # a different size
        st = os.stat(p)
        data = open(p, "rb").read() + b"grown"
        os.unlink(p)
        open(p, "wb").write(data)
        os.utime(p, (st.st_atime, st.st_mtime))
        report["size"].append(p)
    for _ in range(changes):
        p = next(picks)  # the same size and time, other bytes
        st = os.stat(p)
        data = bytearray(open(p, "rb").read() or b"x")
        data[0] ^= 0xFF
        os.unlink(p)
        open(p, "wb").write(bytes(data))
        os.utime(p, (st.st_atime, st.st_mtime))
        report["content"].append(p)
    for _ in range(changes):
        p = next(picks)
        os.unlink(p)
        report["removed"].append(p)
    for i in range(changes):
        p = os.path.join(os.path.dirname(next(picks)), "new%05d.txt" % i)
        open(p, "wb").write(b"new file %d\n" % i)
        report["new"].append(p)
    for _ in range(changes):
        p = next(picks)
        target = os.path.join(out, os.path.basename(p))
        if os.path.exists(target):
            continue
        os.rename(p, target)
        report["moved"].append(p + " -> " + target)
    for kind, paths in report.items():
        for p in paths:
            print("%s %s" % (kind, os.path.relpath(p.split(" -> ")[0], out)))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--files", type=int, default=60000)
    ap.add_argument("--dirs", type=int, default=3000)
    ap.add_argument("--bytes", type=float, default=600e6)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--variant-of")
    ap.add_argument("--changes", type=int, default=600)
    args = ap.parse_args()
    if os.path.exists(args.out):
        sys.exit("make-tree: %s exists" % args.out)
    if args.variant_of:
        make_variant(args.out, args.variant_of, args.seed, args.changes)
    else:
        make_tree(args.out, args.files, args.dirs, int(args.bytes), args.seed)


if __name__ == "__main__":
    main()
