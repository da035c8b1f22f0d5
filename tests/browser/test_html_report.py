#!/usr/bin/env python3
"""test_html_report.py PROGRAM: tarvik's HTML report opened in headless
chromium.  The findings it shows are counted against --format=json of the
same compare; a directory is folded and unfolded, the table sorted by size
and filtered by a text and by a kind; the page may make no network request;
and a report of hostile names (markup, script, quotes, bytes that are no
UTF-8) runs no script and shows every name as text.  Where the browser
cannot start, the test fails: it never passes without having looked."""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

PROGRAM = os.path.abspath(sys.argv[1])
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("not so: " + message, file=sys.stderr)


def write(path, data, mtime):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    os.utime(path, (mtime, mtime))


def ordinary_trees(top):
    """About 400 findings of every kind in nested directories, so that the
    table holds more rows than its view."""
    m, s = os.path.join(top, "m"), os.path.join(top, "s")
    os.makedirs(m)
    os.makedirs(s)
    for n in range(120):
        d = "alpha/inner" if n % 3 == 0 else "alpha" if n % 3 == 1 else "beta"
        name = "file%03d%s.dat" % (n, "-needle" if n % 10 == 0 else "")
        body = b"x" * (n * 37 % 1000 + 1)
        write(os.path.join(m, d, name), body, 1600000000)
        kind = n % 4
        if kind == 0:
            write(os.path.join(s, d, name), body + b"more", 1600000000)  # size
        elif kind == 1:
            write(os.path.join(s, d, name), body, 1600000500)  # time
        elif kind == 2:
            write(os.path.join(s, d, name), bytes(len(body)), 1600000000)  # CRC only
        # kind 3: removed
    for n in range(280):
        write(os.path.join(s, "gamma", "g%02d" % (n % 7), "new%03d.bin" % n), b"y" * (n + 1), 1600000000)
    write(os.path.join(m, "top.txt"), b"root file", 1600000000)
    return m, s


def hostile_trees(top):
    m, s = os.path.join(top, "hm"), os.path.join(top, "hs")
    os.makedirs(m)
    os.makedirs(s)
    names = [b"<script>window.__pwned=1<\\script>.txt", b"<img src=x onerror=\"window.__pwned=1\">",
             b"\"quoted\" & 'single' &amp; &lt;", b"<!-- comment", b"bad\xff\xfe bytes.bin",
             "line\u2028sep\u2029para".encode(), b"]]></x>".replace(b"/", b"_"), b"plain.txt"]
    names = [n for n in names if b"\\" not in n] + [b"<script>window.__pwned=2<"]
    for n, name in enumerate(names):
        write(os.fsdecode(os.path.join(os.fsencode(m), name)), b"z" * (n + 1), 1600000000)
    # A directory path that holds "</script>": a directory "<" holding one
    # named "script><img src=x onerror=window.__pwned=3>".
    deep = os.path.join(os.fsencode(m), b"<", b"script><img src=x onerror=window.__pwned=3>")
    write(os.fsdecode(os.path.join(deep, b"inside.txt")), b"w", 1600000000)
    return m, s


def run(args, code=1):
    done = subprocess.run([PROGRAM] + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != code:
        browser.fail("%s exited %d, not %d: %s" % (" ".join(args), done.returncode, code, done.stderr.decode()))
    return done.stdout


def json_findings(master, slave, crc):
    lines = run(["compare", "--format=json"] + (["-c"] if crc else []) + [master, slave]).splitlines()
    return [json.loads(line) for line in lines]


def page_rows(driver):
    """The rows the page has built: each as {column: text}."""
    return driver.execute_script("""
        return Array.from(document.querySelectorAll('#space .row')).map(function (row) {
          var cells = {};
          Array.from(row.children).forEach(function (c) { cells[c.className.split(' ')[0].slice(2)] = c.textContent; });
          cells.rawTitle = (row.querySelector('.raw') || {}).title || '';
          return cells;
        });""")


def shown_count(driver):
    return int(driver.find_element("id", "shown").get_attribute("data-count"))


def click(driver, css):
    driver.execute_script("arguments[0].scrollIntoView({block: 'center'});", driver.find_element("css selector", css))
    driver.find_element("css selector", css).click()


def tree_item(driver, name):
    """The tree's entry of a directory shown under this name, or None."""
    return driver.execute_script("""
        var labels = Array.from(document.querySelectorAll('#tree .dir'));
        for (var i = 0; i < labels.length; ++i)
          if (labels[i].querySelector('.dname').textContent === arguments[0]) return labels[i].parentNode;
        return null;""", name)


def visible(driver, element):
    return element is not None and driver.execute_script("return arguments[0].offsetParent !== null;", element)


def page_of(top, name, master, slave, crc):
    path = os.path.join(top, name)
    run(["compare", "--format=html", "-o", path] + (["-c"] if crc else []) + [master, slave])
    return path


def open_page(driver, page):
    driver.get("file://" + page)
    if not browser.wait_ready(driver):
        browser.fail("%s: the page's script never finished building it: %r" %
                     (page, [e["message"] for e in driver.get_log("browser")][:5]))


def check_no_network(driver, page):
    urls = browser.requests_made(driver)
    others = [u for u in urls if u != "file://" + page]
    check(not others, "the page asked for nothing but itself, it asked for %r" % others[:5])
    severe = [e["message"] for e in driver.get_log("browser") if e["level"] == "SEVERE"]
    check(not severe, "no console errors (CSP violations among them), got %r" % severe[:5])


def ordinary(driver, top):
    master, slave = ordinary_trees(top)
    expected = json_findings(master, slave, crc=True)
    page = page_of(top, "report.html", master, slave, crc=True)
    open_page(driver, page)
    check_no_network(driver, page)

    # The findings, counted against the json lines, kind by kind.
    check(shown_count(driver) == len(expected), "%d findings shown, json has %d" % (shown_count(driver), len(expected)))
    kinds = driver.execute_script("""
        var counts = {};
        document.querySelectorAll('#kinds .kind').forEach(function (b) {
          counts[b.dataset.kind] = parseInt(b.querySelector('.n').textContent.replace(/,/g, ''), 10); });
        return counts;""")
    for letter in "RNTSC":
        want = sum(1 for f in expected if letter in f["code"])
        check(kinds.get(letter) == want, "kind %s counts %s, json %d" % (letter, kinds.get(letter), want))
    rows = page_rows(driver)
    check(0 < len(rows) < len(expected), "only the rows in view are built (%d of %d)" % (len(rows), len(expected)))
    shown = {(r["dir"] + r["name"], r["code"]) for r in rows}
    check(shown <= {(f["path"], f["code"]) for f in expected}, "every row built is a finding of the json lines")
    # Scrolled to the end, the last finding is shown.
    driver.execute_script("var b = document.getElementById('rows'); b.scrollTop = b.scrollHeight;")
    driver.execute_script("return new Promise(function (done) { requestAnimationFrame(function () { done(); }); });")
    last = page_rows(driver)[-1]
    check(last["dir"] + last["name"] == expected[-1]["path"],
          "scrolled to the end, the last row is %r, json's last %r" % (last["dir"] + last["name"], expected[-1]["path"]))

    # Fold and unfold: alpha holds inner, which shows only while alpha is open.
    alpha = tree_item(driver, "alpha")
    check(visible(driver, alpha), "the tree shows alpha below the root")
    check(not visible(driver, tree_item(driver, "inner")), "inner is not shown while alpha is folded")
    alpha.find_element("css selector", ".fold").click()
    check(visible(driver, tree_item(driver, "inner")), "inner is shown once alpha is unfolded")
    inner_count = tree_item(driver, "inner").find_element("css selector", ".count").text
    want_inner = sum(1 for f in expected if f["path"].startswith("alpha/inner/"))
    check(inner_count == str(want_inner), "inner counts %s findings, json %d" % (inner_count, want_inner))
    alpha.find_element("css selector", ".fold").click()
    check(not visible(driver, tree_item(driver, "inner")), "inner is hidden again once alpha is folded")
    # Choosing a directory shows its findings and those below it.
    alpha.find_element("css selector", ".dir").click()
    want_alpha = sum(1 for f in expected if f["path"].startswith("alpha/"))
    check(shown_count(driver) == want_alpha, "alpha shows %d findings, json %d" % (shown_count(driver), want_alpha))
    tree_item(driver, "All directories").find_element("css selector", ".dir").click()
    check(shown_count(driver) == len(expected), "the root shows every finding again")

    # Sorted by the master's size, both ways.
    sizes = lambda: [int(r["msize"].replace(",", "")) if r["msize"] else -1 for r in page_rows(driver)]
    click(driver, "button[data-sort=msize]")
    up = sizes()
    check(up == sorted(up), "ascending master sizes, got %r" % up[:10])
    click(driver, "button[data-sort=msize]")
    down = sizes()
    biggest = max(f["master"]["size"] for f in expected if "master" in f)
    check(down == sorted(down, reverse=True) and down[0] == biggest,
          "descending master sizes from %d, got %r" % (biggest, down[:10]))

    # Filtered by a text, then by a kind as well.
    driver.find_element("id", "filter").send_keys("NEEDLE")
    driver.execute_script("return new Promise(function (done) { requestAnimationFrame(function () { done(); }); });")
    want_needle = [f for f in expected if "needle" in f["path"].lower()]
    check(shown_count(driver) == len(want_needle), "the text filter shows %d, json %d" % (shown_count(driver), len(want_needle)))
    check(all("needle" in (r["dir"] + r["name"]).lower() for r in page_rows(driver)), "every row shown holds the text")
    click(driver, ".kind[data-kind=R]")
    want = sum(1 for f in want_needle if "R" in f["code"])
    check(shown_count(driver) == want, "text and kind R show %d, json %d" % (shown_count(driver), want))
    check_no_network(driver, page)


def hostile(driver, top):
    master, slave = hostile_trees(top)
    expected = json_findings(master, slave, crc=False)
    page = page_of(top, "hostile.html", master, slave, crc=False)
    open_page(driver, page)
    check(driver.execute_script("return typeof window.__pwned") == "undefined", "no script of a name ran")
    check(driver.execute_script("return document.querySelectorAll('img, #space script, #space b').length") == 0,
          "no name became an element")
    rows = page_rows(driver)
    check(sorted(r["dir"] + r["name"] for r in rows) == sorted(f["path"] for f in expected),
          "every name shows as its text: page %r, json %r" %
          (sorted(r["dir"] + r["name"] for r in rows), sorted(f["path"] for f in expected)))
    raw = [r for r in rows if "\ufffd" in r["name"]]
    check(len(raw) == 1 and "\\xff\\xfe" in raw[0]["rawTitle"],
          "the name that is no UTF-8 keeps its bytes: %r" % raw)
    check_no_network(driver, page)


def wide(driver, top):
    """A directory of 1,200 directories unfolds 500 of them at a time."""
    m, s = os.path.join(top, "wm"), os.path.join(top, "ws")
    os.makedirs(s)
    for n in range(1200):
        write(os.path.join(m, "d%04d" % n, "f"), b"f", 1600000000)
    page = page_of(top, "wide.html", m, s, crc=False)
    open_page(driver, page)
    entries = lambda: driver.execute_script("return document.querySelectorAll('#tree li li .dir').length")
    check(entries() == 500, "the root's first unfolding shows 500 directories, not %d" % entries())
    click(driver, "#tree .more")
    check(entries() == 1000, "a click on 'more' shows 500 more, %d in all" % entries())
    check(shown_count(driver) == 1200, "every finding is in the table whatever the tree shows")


def main():
    with tempfile.TemporaryDirectory() as top:
        try:
            driver = browser.start()
        except browser.BrowserMissing as e:
            browser.fail("%s: the page was not looked at" % e)
        try:
            ordinary(driver, top)
            hostile(driver, top)
            wide(driver, top)
        finally:
            driver.quit()
    if failures:
        browser.fail("%d checks failed" % len(failures))
    print("the report was opened in chromium: every check passed")


main()
