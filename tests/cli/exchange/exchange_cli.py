#!/usr/bin/env python3
"""ktconf export, import and diff as a user runs them.

Random frame tables (cells holding , ; " line breaks, non-ASCII text and
the = + - @ ' a spreadsheet reads as a formula)
are written with Python's `csv` module in the dialects spreadsheets use
(comma, semicolon or tab; UTF-8 with or without a byte-order mark, or
Windows-1252; titles in English, German or none), imported, compared with
the document ktconf writes, exported again and read back with `csv`; the
export imported once more must leave the document byte for byte as it was.
Then the refusals (row, line and column of each error, document untouched)
and `diff` on the issue's table of changes, with its exit statuses.

Usage: exchange_cli.py PATH_TO_KTCONF [SEED] [ROUNDS]
"""

import csv
import io
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

RECEIVE_KEYS = ["DataPage", "PGN", "SA", "TP", "TP_Start", "TP_NByte", "Delete", "Mnemonic"]
RECEIVE_SLOTS = [1507, 1508, 1509, 1510, 1511, 1512, 1513, 1514]
TRANSMIT_KEYS = ["Priority", "DataPage", "PGN", "SA", "TP_NumByte", "On_Request", "On_Data_Change",
                 "On_Timer", "Send_Timer", "Mnemonic"]
TRANSMIT_SLOTS = [1607, 1608, 1609, 1610, 1612, 1613, 1611, 1625, 1614, 1615]
DOCUMENT = {"receive": "Receive_Frame.xml", "transmit": "Send_Frame.xml"}
PIECES = [",", ";", '"', "\n", "\r\n", " ", "a", "Z", "7", "&", "<", "\u00e4", "\u20ac", "\u00df",
          "\U0001F69B", "\u03a9", "=", "+", "-", "@", "'"]
NUMBER_KEYS = {"DataPage", "PGN", "SA", "TP_Start", "TP_NByte", "Priority", "TP_NumByte", "Send_Timer"}

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def run(ktconf, *args):
    return subprocess.run([ktconf, *args], capture_output=True, timeout=60)


def titles_of(language_dir, language):
    """Slot -> text of the column titles in one shipped language."""
    texts = {}
    with open(os.path.join(language_dir, language + ".lng"), encoding="utf-8-sig") as f:
        for line in f:
            m = re.match(r"STR(\d+) = (.*?)\s*$", line)
            if m:
                texts[int(m.group(1))] = m.group(2)
    return texts


def random_text(rng):
    return "".join(rng.choice(PIECES) for _ in range(rng.randrange(8)))


def number(rng, low, high):
    value = rng.randint(low, high)
    return "0x%X" % value if rng.random() < 0.25 else str(value)


def receive_row(rng):
    tp = rng.choice("YN")
    start = count = ""
    if tp == "Y":
        start, count = str(rng.randrange(50)), str(rng.randrange(40))
    elif rng.random() < 0.5:
        s = rng.randrange(8)
        start, count = str(s), str(rng.randint(1, 8 - s))
    return [number(rng, 0, 1), number(rng, 0, 65535), number(rng, 0, 255), tp, start, count,
            rng.choice("YN"), random_text(rng)]


def transmit_row(rng):
    timer = rng.choice("YN")
    return [number(rng, 0, 7), number(rng, 0, 1), number(rng, 0, 131071), number(rng, 0, 255),
            number(rng, 1, 40), rng.choice("YN"), rng.choice("YN"), timer,
            number(rng, 1, 65535) if timer == "Y" else "", random_text(rng)]


def formula_like(cell):
    """Leading apostrophes, then what a spreadsheet starts a formula with."""
    rest = cell.lstrip("'")
    return rest[:1] in ("=", "+", "-", "@") and rest != ""


def guarded(rows, keys):
    """The cells as the export writes them: a text cell that looks like a
    formula gets one more leading apostrophe; a signed decimal number of a
    number column stays as it is."""
    out = []
    for row in rows:
        cells = []
        for key, cell in zip(keys, row):
            number = key in NUMBER_KEYS and re.fullmatch(r"[+-]?[0-9]+", cell) is not None
            cells.append("'" + cell if formula_like(cell) and not number else cell)
        out.append(cells)
    return out


def unguarded(rows):
    """The cells as the import reads them: the export's apostrophe goes."""
    return [[c[1:] if c.startswith("'") and formula_like(c) else c for c in row] for row in rows]


def document_rows(path, keys):
    root = ET.parse(path).getroot()
    return [[row.get(k) for k in keys] for row in root]


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def check_round_trips(ktconf, language_dir, rng, rounds, work):
    languages = {"English": titles_of(language_dir, "English"), "Deutsch": titles_of(language_dir, "Deutsch")}
    conf = os.path.join(work, "round")
    os.makedirs(conf)
    for n in range(rounds):
        side = rng.choice(["receive", "transmit"])
        keys, slots, make = ((RECEIVE_KEYS, RECEIVE_SLOTS, receive_row) if side == "receive"
                             else (TRANSMIT_KEYS, TRANSMIT_SLOTS, transmit_row))
        rows = [make(rng) for _ in range(rng.randrange(1, 11))]
        delimiter = rng.choice([",", ";", "\t"])
        texts = "".join("".join(r) for r in rows)
        encodings = ["utf-8-sig", "utf-8"]
        try:
            texts.encode("cp1252")
            encodings.append("cp1252")
        except UnicodeEncodeError:
            pass
        encoding = rng.choice(encodings)
        heading = rng.choice(["English", "Deutsch", "keys", None])
        out = io.StringIO(newline="")
        writer = csv.writer(out, delimiter=delimiter, lineterminator=rng.choice(["\r\n", "\n"]),
                            quoting=rng.choice([csv.QUOTE_MINIMAL, csv.QUOTE_ALL]))
        if heading == "keys":
            writer.writerow(keys)
        elif heading:
            writer.writerow([languages[heading][s] for s in slots])
        writer.writerows(rows)
        source = os.path.join(work, "in.csv")
        with open(source, "wb") as f:
            f.write(out.getvalue().encode(encoding))
        what = "round %d (%s, %r, %s, titles %s)" % (n, side, delimiter, encoding, heading)

        r = run(ktconf, "import", conf, side, source)
        if r.returncode != 0:
            fail("%s: import exit %d: %s" % (what, r.returncode, r.stderr.decode(errors="replace")))
            continue
        doc = os.path.join(conf, DOCUMENT[side])
        if document_rows(doc, keys) != unguarded(rows):
            fail("%s: the document does not hold the rows written" % what)
            continue
        before = read_bytes(doc)

        exported = os.path.join(work, "out.csv")
        r = run(ktconf, "export", conf, side, "-o", exported)
        if r.returncode != 0:
            fail("%s: export exit %d" % (what, r.returncode))
            continue
        raw = read_bytes(exported)
        if not raw.startswith(b"\xef\xbb\xbf"):
            fail("%s: export lacks the UTF-8 byte-order mark" % what)
        with open(exported, newline="", encoding="utf-8-sig") as f:
            read_back = list(csv.reader(f))
        if read_back[0] != [languages["English"][s] for s in slots]:
            fail("%s: export titles %r" % (what, read_back[0]))
        if read_back[1:] != guarded(unguarded(rows), keys):
            fail("%s: Python's csv reads other cells from the export" % what)
        to_stdout = run(ktconf, "export", conf, side)
        if to_stdout.returncode != 0 or to_stdout.stdout != raw:
            fail("%s: export to standard output differs from the file" % what)

        r = run(ktconf, "import", conf, side, exported)
        if r.returncode != 0 or read_bytes(doc) != before:
            fail("%s: export then import changed the document (exit %d)" % (what, r.returncode))


def check_refusals(ktconf, work):
    conf = os.path.join(work, "refuse")
    os.makedirs(conf)
    good = os.path.join(work, "good.csv")
    with open(good, "w", encoding="utf-8", newline="") as f:
        f.write("PGN,Data Page,Source Address\n65262,0,0\n")
    if run(ktconf, "import", conf, "receive", good).returncode != 0:
        fail("a good file is refused")
    doc = os.path.join(conf, DOCUMENT["receive"])
    before = read_bytes(doc)
    bad = os.path.join(work, "bad.csv")
    with open(bad, "w", encoding="utf-8", newline="") as f:
        f.write("Data Page;PGN;Source Address;Mnemonic\r\n0;65262;0;\"two\r\nlines\"\r\n0;70000;0;\r\n0;1;x;\r\n")
    r = run(ktconf, "import", conf, "receive", bad)
    err = r.stderr.decode()
    if r.returncode != 1:
        fail("a file with errors: exit %d" % r.returncode)
    for expected in ['row 2 (line 4), column "PGN"', 'row 3 (line 5), column "Source Address"']:
        if expected not in err:
            fail("refusal lacks %r: %s" % (expected, err))
    if read_bytes(doc) != before:
        fail("a refused import changed the document")

    cases = [
        (["import", conf, "sideways", good], 2),
        (["import", os.path.join(work, "missing"), "receive", good], 2),
        (["import", conf, "receive"], 2),
        (["import", conf, "receive", os.path.join(work, "missing.csv")], 1),
        (["import", conf, "receive", work], 1),
        (["export", conf, "transmit", "-x", "f"], 2),
        (["export", os.path.join(work, "missing"), "receive"], 2),
        (["export", conf, "receive", "-o", os.path.join(work, "no", "such", "folder.csv")], 1),
    ]
    for args, status in cases:
        r = run(ktconf, *args)
        if r.returncode != status:
            fail("ktconf %s: exit %d, expected %d" % (" ".join(args[:2]), r.returncode, status))
    if read_bytes(doc) != before:
        fail("a failed command changed the document")


def make_config(ktconf, work, name, receive_rows, transmit_rows, num_byte_in="496"):
    conf = os.path.join(work, name)
    os.makedirs(os.path.join(conf, "bin"))
    with open(os.path.join(conf, "ParGen.xml"), "w", encoding="utf-8") as f:
        f.write("<Par_Gen><Eth_NumByte_IN>%s</Eth_NumByte_IN></Par_Gen>" % num_byte_in)
    for side, rows in (("receive", receive_rows), ("transmit", transmit_rows)):
        path = os.path.join(work, name + side + ".csv")
        with open(path, "w", encoding="utf-8", newline="") as f:
            csv.writer(f).writerows(rows)
        r = run(ktconf, "import", conf, side, path)
        if r.returncode != 0:
            fail("import into %s: %s" % (name, r.stderr.decode()))
    if run(ktconf, "compile", conf).returncode != 0:
        fail("compile %s" % name)
    return conf


def check_diff(ktconf, work):
    receive = [["0", "65262", "0", "N", "", "", "N", "temperature"],
               ["0", "65263", "0", "N", "2", "2", "Y", "oil"]]
    transmit = [["3", "0", "65265", "0", "8", "N", "N", "Y", "100", "vehicle speed"]]
    base = make_config(ktconf, work, "A", receive, transmit)
    cases = [
        ("same", make_config(ktconf, work, "same", receive, transmit), 0,
         ["bin/bank1.bin: the same", "bin/bank2.bin: the same", "The configurations are the same."]),
        ("parameter", make_config(ktconf, work, "param", receive, transmit, "200"), 1,
         ["Input size (bytes) (Eth_NumByte_IN): 496 \u2192 200", "bin/bank1.bin: Eth_NumByte_IN 496 \u2192 200",
          "bin/bank2.bin: the same"]),
        ("inserted row", make_config(ktconf, work, "insert",
                                     [receive[0], ["1", "61444", "3", "N", "", "", "N", "new"], receive[1]],
                                     transmit), 1,
         ['row 2 changed: Data Page "0" \u2192 "1", PGN "65263" \u2192 "61444"',
          'row 3 added: Data Page "0", PGN "65263"', "bin/bank2.bin: receive record #1: Identifier",
          "bin/bank2.bin: receive record #2: Identifier 0xFFFFFFFF"]),
        ("mnemonic", make_config(ktconf, work, "mnemonic", receive,
                                 [transmit[0][:9] + ["road \"speed\"\nkm/h"]]), 1,
         ['row 1 changed: Mnemonic "vehicle speed" \u2192 "road \\"speed\\"\\nkm/h"',
          "bin/bank1.bin: the same", "bin/bank2.bin: the same", "The configurations differ."]),
    ]
    for name, other, status, lines in cases:
        r = run(ktconf, "diff", base, other)
        out = r.stdout.decode()
        if r.returncode != status:
            fail("diff %s: exit %d, expected %d\n%s" % (name, r.returncode, status, out))
        for line in lines:
            if line not in out:
                fail("diff %s: no %r in\n%s" % (name, line, out))

    images = [os.path.join(base, "bin", "bank1.bin"), os.path.join(work, "param", "bin", "bank1.bin")]
    r = run(ktconf, "diff", *images)
    if r.returncode != 1 or "Eth_NumByte_IN 496 \u2192 200" not in r.stdout.decode():
        fail("diff of two images: exit %d, %s" % (r.returncode, r.stdout.decode()))
    if run(ktconf, "diff", images[0], images[0]).returncode != 0:
        fail("diff of an image with itself")
    for args in ([base, images[0]], [base, os.path.join(work, "missing")],
                 [images[0], os.path.join(base, "bin", "bank2.bin")], [base]):
        r = run(ktconf, "diff", *args)
        if r.returncode != 2:
            fail("diff %s: exit %d, expected 2" % (" ".join(os.path.basename(a) for a in args), r.returncode))


def main():
    ktconf = sys.argv[1]
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 17
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 60
    language_dir = os.path.join(os.path.dirname(os.path.abspath(ktconf)), "LANGUAGE")
    rng = random.Random(seed)
    work = tempfile.mkdtemp(prefix="ktconf_exchange_")
    try:
        usage = run(ktconf, "--help").stdout.decode()
        for command in ("export CONFIG_DIR", "import CONFIG_DIR", "diff CONFIG_DIR_A"):
            if command not in usage:
                fail("--help lacks %r" % command)
        check_round_trips(ktconf, language_dir, rng, rounds, work)
        check_refusals(ktconf, work)
        check_diff(ktconf, work)
    finally:
        shutil.rmtree(work)
    if failures:
        print("%d failure(s)" % len(failures), file=sys.stderr)
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
