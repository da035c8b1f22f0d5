#!/usr/bin/env python3
"""bench_html_report.py PROGRAM [FINDINGS] [DIR]: the HTML report of a
compare with FINDINGS findings (default 100,000) opened in headless
chromium; prints the file's bytes a finding and how long the page takes to
open, to become usable (its script done) and to answer a sort, a text filter
and a fold, each the median of a few runs.  A measurement, not a test."""
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

PROGRAM = os.path.abspath(sys.argv[1])
FINDINGS = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
RUNS = 5


def make_trees(top, count):
    """count master files in directories of 100; half of them changed in
    size in the slave, the other half removed."""
    m, s = os.path.join(top, "m"), os.path.join(top, "s")
    for n in range(count):
        d = "project%02d/module%03d" % (n // 10000, n // 100 % 100)
        name = "source_file_%06d.cpp" % n
        for side in (m, s) if n % 2 == 0 else (m,):
            os.makedirs(os.path.join(side, d), exist_ok=True)
            with open(os.path.join(side, d, name), "wb") as f:
                f.write(b"x" * (n % 5000 + (7 if side == s else 0)))
            os.utime(os.path.join(side, d, name), (1600000000, 1600000000))
    return m, s


def timed(driver, script):
    started = time.perf_counter()
    driver.execute_script(script)
    return time.perf_counter() - started


def main():
    top = sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp(prefix="tarvik-html-bench-")
    if not os.path.isdir(os.path.join(top, "m")):
        make_trees(top, FINDINGS)
    m, s = os.path.join(top, "m"), os.path.join(top, "s")
    driver = browser.start()
    for crc in (False, True):
        page = os.path.join(top, "report%s.html" % ("-crc" if crc else ""))
        subprocess.run([PROGRAM, "compare", "-q", "--format=html", "-o", page] + (["-c"] if crc else []) + [m, s])
        size = os.path.getsize(page)
        opened, built, sort, filt, fold = [], [], [], [], []
        for _ in range(RUNS):
            started = time.perf_counter()
            driver.get("file://" + page)
            if not browser.wait_ready(driver, timeout=120):
                browser.fail("the page never became usable")
            opened.append(time.perf_counter() - started)
            built.append(int(driver.execute_script("return document.body.dataset.buildMs")) / 1000)
            shown = int(driver.execute_script("return document.getElementById('shown').dataset.count"))
            sort.append(timed(driver, "document.querySelector('button[data-sort=msize]').click()"))
            filt.append(timed(driver, "var f = document.getElementById('filter'); f.value = 'file_0123';"
                                      "f.dispatchEvent(new Event('input'));"
                                      "return new Promise(function (d) { requestAnimationFrame(function () {"
                                      " requestAnimationFrame(d); }); });"))
            fold.append(timed(driver, "document.querySelector('#tree li li .fold').click()"))
        rows = driver.execute_script("return document.querySelectorAll('#space .row').length")
        print("%s: %d findings shown, %d bytes (%.1f bytes a finding); rows built at most %d" %
              ("with CRCs" if crc else "without CRCs", shown, size, size / shown, rows))
        for name, values in (("open until usable", opened), ("its script", built), ("sort by size", sort),
                             ("text filter", filt), ("unfold a directory", fold)):
            print("  %-18s median %.3f s (min %.3f, max %.3f, %d runs)" %
                  (name, statistics.median(values), min(values), max(values), len(values)))
    driver.quit()


main()
