#!/usr/bin/env python3
"""check_html_data.py PROGRAM: the data an HTML report embeds is the
compare's findings, field by field, against --format=json of the same
compare, over names of every byte a Linux name may hold: each finding's
directory and name give back the path's exact bytes, its code, and each
side's size, time and CRC.  The data blocks are strict JSON and hold no
"<", ">" or "&" at all.  Reads the page as text: no browser needed."""
import base64
import json
import os
import re
import subprocess
import sys
import tempfile

program = os.path.abspath(sys.argv[1])
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("not so: " + message, file=sys.stderr)


def exact(value):
    """A name of the data: its bytes."""
    if isinstance(value, list):
        text, raw = value
        check("\ufffd" in text, "bytes beside a text that could say them: %r" % value)
        return base64.b64decode(raw, validate=True)
    return value.encode("utf-8")


def side(value):
    if value == 0:
        return None
    check(isinstance(value, list) and len(value) in (2, 3), "a side is [size, time] or [size, time, crc]: %r" % value)
    found = {"size": value[0], "time": value[1]}
    if len(value) == 3:
        found["crc"] = value[2]
    return found


def refuse(constant):
    raise ValueError("not JSON: " + constant)


def blocks(page):
    found = {}
    for name, text in re.findall(rb'<script type="application/json" id="(\w+)">(.*?)</script>', page, re.S):
        check(not re.search(rb"[<>&]", text), "the %s block holds no <, > or &" % name.decode())
        found[name.decode()] = json.loads(text.decode("utf-8", errors="strict"), strict=True, parse_constant=refuse)
    return found


def main():
    with tempfile.TemporaryDirectory() as top:
        m, s = os.path.join(top, "m"), os.path.join(top, "s")
        os.makedirs(s)
        root = os.fsencode(m)
        os.makedirs(os.path.join(root, b"d\xff\x1b", b"</script>".replace(b"/", b"<")))
        names = [bytes([b]) + b".bin" for b in range(1, 256) if b not in b"/\\"]
        names += [b"caf\xc3\xa9.txt", b"\xed\xa0\x80", b"\xc0\xaf", b"\xf4\x90\x80\x80", "a\u2028b".encode(),
                  b"d\xff\x1b/f.txt", b"d\xff\x1b/<<script>/<!--"]
        for n, name in enumerate(names):
            with open(os.path.join(root, name), "wb") as f:
                f.write(b"x" * n)
            both = os.path.join(os.fsencode(s), name)
            if n % 3:
                os.makedirs(os.path.dirname(both), exist_ok=True)
                with open(both, "wb") as f:
                    f.write(b"x" * (n + n % 2))
                os.utime(both, (1600000000 + n % 5, 1600000000 + n % 5))
        with open(os.path.join(s, "new\xe9.txt".encode("latin-1").decode("utf-8", "surrogateescape")), "wb") as f:
            f.write(b"n")
        page = os.path.join(top, "page.html")
        for args in (["--format=html", "-o", page], ["--format=json"]):
            done = subprocess.run([program, "compare", "-c"] + args + [m, s], stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE)
            check(done.returncode == 1, "%s exited %d: %s" % (args, done.returncode, done.stderr.decode()))
            if args[0] == "--format=json":
                lines = done.stdout.split(b"\n")[:-1]
        with open(page, "rb") as f:
            data = blocks(f.read())
        check(data.get("summary", {}).get("crc") is True, "the summary says CRCs were compared")
        directories = [exact(d) for d in data.get("directories", [])]
        found = []
        for d, name, code, master, slave in data.get("findings", []):
            found.append((directories[d] + exact(name), code, side(master), side(slave)))
        expected = []
        for line in lines:
            record = json.loads(line)
            path = base64.b64decode(record["path_bytes"]) if "path_bytes" in record else record["path"].encode()
            expected.append((path, record["code"], record.get("master"), record.get("slave")))
        check(len(found) == len(expected) and len(found) > 250, "%d findings in the page, %d json lines" %
              (len(found), len(expected)))
        for page_finding, json_finding in zip(found, expected):
            if page_finding != json_finding:
                check(False, "page %r, json %r" % (page_finding, json_finding))
                break
    if failures:
        print("FAIL: %d checks failed" % len(failures), file=sys.stderr)
        sys.exit(1)


main()
