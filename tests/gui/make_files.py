#!/usr/bin/env python3
"""Makes the files a plan names, natively: the fixture of the GUI scenarios
whose trees hold hundreds of thousands of files, which the test program
itself (under Wine, round trips to the Wine server for every open, time
change and close) would take minutes to write.

    make_files.py PLAN DONE

PLAN is a text file of lines, each of fields separated by tabs:

    root<TAB>PATH                     PATH (absolute) is removed and made
                                      anew; the files after it go below it
    file<TAB>SIZE<TAB>MTIME<TAB>REL   a file REL ("/" between its parts) of
                                      SIZE bytes (all a hole: it takes no
                                      disk), modified and accessed at MTIME
                                      (seconds since 1970); its directories
                                      are made

When everything is made, DONE says "made N files"; on any failure it says
"failed: " and why.  DONE is written last, through a temporary file renamed
into place, so that whoever waits for it sees it whole or not at all.  The
work is shared by four processes (the project's builds and tests use at
most four jobs).
"""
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


def make(plan_path):
    roots, files = read_plan(plan_path)
    # An old root is moved aside at once and its contents removed by all
    # the workers together.
    old = []
    for root in roots:
        if os.path.lexists(root):
            aside = "%s.old-%d" % (root, os.getpid())
            os.rename(root, aside)
            old.append(aside)
        os.makedirs(root)
    with ProcessPoolExecutor(WORKERS) as pool:
        parts = [os.path.join(a, entry) for a in old for entry in os.listdir(a)]
        list(pool.map(remove_trees, shares(parts)))
        for aside in old:
            os.rmdir(aside)
        for directory in sorted({os.path.dirname(path) for path, _, _ in files}):
            os.makedirs(directory, exist_ok=True)
        list(pool.map(make_files, shares(files)))
    return len(files)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_files.py PLAN DONE")
    plan_path, done_path = sys.argv[1], sys.argv[2]
    try:
        outcome = "made %d files" % make(plan_path)
    except Exception as error:  # everything goes to DONE: the waiter reads it
        outcome = "failed: %s" % error
    temporary = done_path + ".part"
    with open(temporary, "w") as done:
        done.write(outcome + "\n")
    os.replace(temporary, done_path)


if __name__ == "__main__":
    main()
