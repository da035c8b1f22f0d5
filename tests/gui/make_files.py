#!/usr/bin/env python3
"""Makes the files a plan names, natively: the fixture of the GUI scenarios
whose trees hold hundreds of thousands of files, which the test program
itself (under Wine, round trips to the Wine server for every open, time
change and close) would take minutes to write.

    make_files.py PLAN DONE

PLAN is a text file of lines, each of fields separated by tabs:

    root<TAB>PATH                     PATH (absolute) is removed and made
                                      anew (see below); the files after it
                                      go below it
    file<TAB>SIZE<TAB>MTIME<TAB>REL   a file REL ("/" between its parts) of
                                      SIZE bytes (all a hole: it takes no
                                      disk), modified and accessed at MTIME
                                      (seconds since 1970); its directories
                                      are made

Roots that hold exactly the planned files already (each of its size and
time, and nothing else: checked file by file) are kept as they are, which
spares removing and making hundreds of thousands of files at every run.
When everything is ready, DONE says "made N files" or "kept N files"; on
any failure it says "failed: " and why.  DONE is written last, through a temporary file renamed
into place, so that whoever waits for it sees it whole or not at all.  The
work is shared by four processes (the project's builds and tests use at
most four jobs).
"""
import multiprocessing
import os
import shutil
import sys
from concurrent.futures import ProcessPoolExecutor

WORKERS = 4


def read_plan(plan_path):
    """The roots in their order, and every file as (path, size, mtime)."""
    roots, files = [], []
    with open(plan_path, "r", encoding="ascii", newline="\n") as plan:
        for number, line in enumerate(plan, 1):
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "root" and len(fields) == 2 and os.path.isabs(fields[1]):
                roots.append(fields[1])
            elif fields[0] == "file" and len(fields) == 4 and roots:
                files.append((os.path.join(roots[-1], fields[3]), int(fields[1]), int(fields[2])))
            else:
                raise ValueError("line %d of the plan is no plan line" % number)
    return roots, files


def remove_trees(paths):
    for path in paths:
        shutil.rmtree(path)


def make_files(files):
    for path, size, mtime in files:
        fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        try:
            os.ftruncate(fd, size)
            os.utime(fd, (mtime, mtime))
        finally:
            os.close(fd)


def shares(items):
    """Runs of neighbouring items (so that two workers seldom meet in one
    directory), a few per worker, for an even load."""
    count = 8 * WORKERS
    return [items[i * len(items) // count:(i + 1) * len(items) // count] for i in range(count)]


# The planned files as path -> (size, mtime), for the workers of the check
# (forked, they share it without copying).
planned = {}


def matching_files(directory):
    """How many files below the directory are as planned; -1 when anything
    there is not (another size or time, no such file planned, no regular
    file)."""
    matched = 0
    pending = [directory]
    while pending:
        with os.scandir(pending.pop()) as entries:
            for entry in entries:
                if entry.is_dir(follow_symlinks=False):
                    pending.append(entry.path)
                    continue
                status = entry.stat(follow_symlinks=False)
                if not entry.is_file(follow_symlinks=False) or \
                        planned.get(entry.path) != (status.st_size, int(status.st_mtime)):
                    return -1
                matched += 1
    return matched


def as_planned(pool, roots, files):
    """Whether the roots hold the planned files, each of its size and time,
    and nothing else: then they need not be made again.  (A directory
    without a file in it is none the plan names; it is not looked for.)"""
    if not all(os.path.isdir(root) and not os.path.islink(root) for root in roots):
        return False
    parts = [os.path.join(root, entry) for root in roots for entry in os.listdir(root)]
    if not all(os.path.isdir(part) and not os.path.islink(part) for part in parts):
        return False  # the plan puts every file in a directory below its root
    counts = list(pool.map(matching_files, parts, chunksize=max(1, len(parts) // (8 * WORKERS))))
    return -1 not in counts and sum(counts) == len(files)


def make(plan_path):
    """What was done: "made N files", or "kept N files" when the roots held
    them already."""
    roots, files = read_plan(plan_path)
    planned.update({path: (size, mtime) for path, size, mtime in files})
    with ProcessPoolExecutor(WORKERS, mp_context=multiprocessing.get_context("fork")) as pool:
        if len(planned) == len(files) and as_planned(pool, roots, files):
            return "kept %d files" % len(files)
        # An old root is moved aside at once and its contents removed by
        # all the workers together.
        old = []
        for root in roots:
            if os.path.lexists(root):
                aside = "%s.old-%d" % (root, os.getpid())
                os.rename(root, aside)
                old.append(aside)
            os.makedirs(root)
        parts = [os.path.join(a, entry) for a in old for entry in os.listdir(a)]
        list(pool.map(remove_trees, shares(parts)))
        for aside in old:
            os.rmdir(aside)
        for directory in sorted({os.path.dirname(path) for path, _, _ in files}):
            os.makedirs(directory, exist_ok=True)
        list(pool.map(make_files, shares(files)))
    return "made %d files" % len(files)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_files.py PLAN DONE")
    plan_path, done_path = sys.argv[1], sys.argv[2]
    try:
        outcome = make(plan_path)
    except Exception as error:  # everything goes to DONE: the waiter reads it
        outcome = "failed: %s" % error
    temporary = done_path + ".part"
    with open(temporary, "w") as done:
        done.write(outcome + "\n")
    os.replace(temporary, done_path)


if __name__ == "__main__":
    main()
