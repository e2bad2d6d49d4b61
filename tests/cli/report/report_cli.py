#!/usr/bin/env python3
"""ktconf report as a user runs it, on a copy of an example configuration.

The CSV is read with Python's `csv` module and must hold exactly the rows
`ktconf map` lists, plus the names; the HTML is parsed with `html.parser`
(every tag closed in order, no script, nothing fetched from outside) and
must show every row; the Markdown table has one line per row; the PDF's
first page is turned into PNG with pdftoppm and its text read with
pdftotext. Then the refusals and exit statuses.

Usage: report_cli.py PATH_TO_KTCONF EXAMPLE_CONFIG_DIR [PNG_OUT]
"""

import csv
import io
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from html.parser import HTMLParser

MAP_COLUMNS = ["array", "first", "last", "row", "pgn", "sa", "acronym", "mnemonic"]
VOID = {"meta", "br", "hr", "img", "link", "col", "input"}
TRICKY = 'Oil <b>& "temp", °C | *x*'

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def run(ktconf, *args):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    return subprocess.run([ktconf, *args], capture_output=True, timeout=60, env=env)


class Html_Check(HTMLParser):
    """Well-formedness (a stack of open tags) and the texts of the cells."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []
        self.errors = []
        self.cells = []
        self.rows = []  # the cells of each <tr> of a <tbody>
        self.in_cell = False
        self.tags = set()

    def handle_starttag(self, tag, attrs):
        self.tags.add(tag)
        for name, value in attrs:
            if name in ("src", "href") or name.startswith("on"):
                self.errors.append("attribute %s=%s on <%s>" % (name, value, tag))
        if tag in VOID:
            return
        self.stack.append(tag)
        if tag == "tr":
            self.rows.append([])
        if tag in ("td", "th"):
            self.in_cell = True
            self.cells.append("")

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if not self.stack or self.stack[-1] != tag:
            self.errors.append("</%s> closes <%s>" % (tag, self.stack[-1] if self.stack else "nothing"))
            return
        self.stack.pop()
        if tag in ("td", "th"):
            self.in_cell = False
            self.rows[-1].append(self.cells[-1])

    def handle_data(self, data):
        if self.in_cell:
            self.cells[-1] += data


def map_rows(ktconf, conf):
    got = run(ktconf, "map", conf)
    lines = got.stdout.decode("utf-8").splitlines()
    if not lines or lines[0].split("\t") != MAP_COLUMNS:
        fail("map header: %r" % lines[:1])
        return []
    return [line.split("\t") for line in lines[1:]]


def check_csv(ktconf, conf, expected):
    got = run(ktconf, "report", conf, "--format", "csv")
    if got.returncode != 0:
        fail("csv exit %d: %s" % (got.returncode, got.stderr.decode()))
        return
    records = list(csv.reader(io.StringIO(got.stdout.decode("utf-8-sig"), newline="")))
    if records[0] != MAP_COLUMNS + ["pgn_name", "sa_name"]:
        fail("csv header %r" % records[0])
    body = records[1:]
    if [r[:8] for r in body] != expected:
        fail("csv rows differ from map:\n%r\n%r" % ([r[:8] for r in body], expected))
    if any(len(r) != 10 for r in body):
        fail("csv record lengths %r" % [len(r) for r in body])
    names = {r[7]: (r[8], r[9]) for r in body}
    if names.get("Engine speed and torque") != ("Electronic Engine Controller 1", "Engine #1"):
        fail("csv names of EEC1: %r" % (names.get("Engine speed and torque"),))
    if TRICKY not in names:
        fail("csv lost the mnemonic %r: %r" % (TRICKY, list(names)))


def check_html(ktconf, conf, expected, out_dir):
    path = os.path.join(out_dir, "report.html")
    got = run(ktconf, "report", conf, "-o", path)  # the extension chooses
    if got.returncode != 0 or got.stdout:
        fail("html exit %d, stdout %r" % (got.returncode, got.stdout[:80]))
        return
    with open(path, encoding="utf-8") as f:
        text = f.read()
    checker = Html_Check()
    checker.feed(text)
    checker.close()
    if checker.errors or checker.stack:
        fail("html not well-formed: %r, left open %r" % (checker.errors[:5], checker.stack))
    if "script" in checker.tags or "style" not in checker.tags:
        fail("html tags %r" % sorted(checker.tags))
    if "size: A4 landscape" not in text:
        fail("html has no A4 page rule")
    cells = checker.cells
    if "<h1>Mapping report: Engine_Gateway</h1>" not in text:
        fail("html has no title with the configuration's name")
    for needed in ["192.168.0.5", "255.255.255.0", "44818", "250K", "37"]:
        if needed not in cells:
            fail("html has no cell %r" % needed)
    rows = [r for r in checker.rows if len(r) == 11]
    data = [r for r in rows if r[0] != "Bytes"]
    if len(data) != len(expected):
        fail("html shows %d rows, map %d" % (len(data), len(expected)))
    for want, row in zip(expected, data):
        if row[0] != "%s..%s" % (want[1], want[2]) or row[1] != want[3] or row[2] != want[4] \
                or row[10] != want[7]:
            fail("html row %r for map row %r" % (row, want))
    if not any(r[3] == "0xF004" and r[4].startswith("EEC1 ") for r in data):
        fail("html has no 0xF004 EEC1 row")
    if "every 100 ms" not in cells:
        fail("html has no sending period")
    for key, size in (("in", 128), ("out", 64)):
        used = max(int(r[2]) + 1 for r in expected if r[0] == key)
        if "%d of %d bytes used" % (used, size) not in text:
            fail("html has no totals %d of %d" % (used, size))


def check_markdown(ktconf, conf, expected):
    got = run(ktconf, "report", conf, "--format", "md")
    text = got.stdout.decode("utf-8")
    if got.returncode != 0 or not text.startswith("# Mapping report: Engine_Gateway"):
        fail("md exit %d: %r" % (got.returncode, text[:80]))
    lines = [l for l in text.splitlines() if l.startswith("| ") and l.split(" | ")[0][2:].count("..") == 1]
    if len(lines) != len(expected):
        fail("md table lines %d, map rows %d" % (len(lines), len(expected)))
    # A pipe inside a cell must not split it: every row line has 11 cells.
    for line in lines:
        cells = [c for c in line.replace("\\|", "").split("|")][1:-1]
        if len(cells) != 11:
            fail("md row with %d cells: %r" % (len(cells), line))


def check_pdf(ktconf, conf, out_dir, png_out):
    got = run(ktconf, "report", conf, "--format", "pdf")
    if got.returncode != 2 or got.stdout:
        fail("pdf without -o: exit %d" % got.returncode)
    path = os.path.join(out_dir, "report.pdf")
    got = run(ktconf, "report", conf, "--format", "pdf", "-o", path)
    if got.returncode != 0:
        fail("pdf exit %d: %s" % (got.returncode, got.stderr.decode()))
        return
    with open(path, "rb") as f:
        if not f.read(5) == b"%PDF-":
            fail("not a PDF")
    text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, timeout=60).stdout.decode()
    for needed in ["Mapping report: Engine_Gateway", "Fuel rate", "0xF004", "0xFF03"]:
        if needed not in text:
            fail("pdf text lacks %r" % needed)
    info = subprocess.run(["pdfinfo", path], capture_output=True, timeout=60).stdout.decode()
    if "842 x 595 pts (A4)" not in info:
        fail("pdf page is not A4 landscape: %s" % info)
    prefix = os.path.join(out_dir, "page")
    subprocess.run(["pdftoppm", "-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", path, prefix],
                   check=True, timeout=60)
    png = prefix + ".png"
    with open(png, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or int.from_bytes(head[16:20], "big") < 500:
        fail("pdftoppm gave no page picture")
    if png_out:
        shutil.copyfile(png, png_out)


def check_refusals(ktconf, conf, out_dir):
    for args in (["report"], ["report", conf, "--format", "xml"], ["report", conf, "-o"],
                 ["report", conf, conf]):
        got = run(ktconf, *args)
        if got.returncode != 2 or got.stdout:
            fail("%r: exit %d" % (args, got.returncode))
    # A configuration that is not there is a failure, not wrong usage.
    got = run(ktconf, "report", os.path.join(out_dir, "none"))
    if got.returncode != 1 or got.stdout:
        fail("missing configuration: exit %d" % got.returncode)
    # A file that can't be written: exit 1, nothing left behind.
    target = os.path.join(out_dir, "missing", "r.html")
    got = run(ktconf, "report", conf, "-o", target)
    if got.returncode != 1 or os.path.exists(os.path.dirname(target)):
        fail("unwritable -o: exit %d" % got.returncode)
    # An input array too small for the rows: the check refuses the receive
    # table, the report still comes and says so, exit 1.
    par = os.path.join(conf, "ParGen.xml")
    tree = ET.parse(par)
    tree.getroot().find("Eth_NumByte_IN").text = "8"
    tree.write(par, encoding="utf-8")
    got = run(ktconf, "report", conf, "--format", "csv")
    records = list(csv.reader(io.StringIO(got.stdout.decode("utf-8-sig"), newline="")))
    if got.returncode != 1 or any(r[0] == "in" for r in records[1:]) or not any(r[0] == "out" for r in records[1:]):
        fail("refused receive table: exit %d, %r" % (got.returncode, records))
    md = run(ktconf, "report", conf, "--format", "md").stdout.decode()
    if "Receive_Frame.xml: refused:" not in md:
        fail("md does not say the receive table was refused")


def main():
    ktconf, example = sys.argv[1], sys.argv[2]
    png_out = sys.argv[3] if len(sys.argv) > 3 else None
    with tempfile.TemporaryDirectory() as tmp:
        conf = os.path.join(tmp, "Engine_Gateway")
        shutil.copytree(example, conf)
        receive = os.path.join(conf, "Receive_Frame.xml")
        # A mnemonic that needs escaping in every format.
        tree = ET.parse(receive)
        tree.getroot().findall("row")[2].set("Mnemonic", TRICKY)
        tree.write(receive, encoding="utf-8")
        expected = map_rows(ktconf, conf)
        if len(expected) < 10:
            fail("the example maps only %d rows" % len(expected))
        check_csv(ktconf, conf, expected)
        check_html(ktconf, conf, expected, tmp)
        check_markdown(ktconf, conf, expected)
        check_pdf(ktconf, conf, tmp, png_out)
        check_refusals(ktconf, conf, tmp)
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("report: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
