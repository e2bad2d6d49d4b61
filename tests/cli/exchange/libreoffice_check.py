#!/usr/bin/env python3
"""LibreOffice Calc reads a `ktconf export` file into the cells it holds.

Both frame tables are filled (through `ktconf import`) with texts that CSV
and spreadsheets treat specially: separators, quotes, line breaks, leading
blanks, leading zeros, hexadecimal numbers and non-ASCII text. Each export
is opened by LibreOffice (headless, every column read as text, as a user
sets it for a frame list) and saved again as CSV; the cells LibreOffice saw
must be the cells of the document (a formula-like mnemonic with the
apostrophe the export puts before it). A spreadsheet cell keeps a line
break as one LF, so a CR LF inside a cell is compared as LF.

Usage: libreoffice_check.py PATH_TO_KTCONF PATH_TO_LIBREOFFICE
"""

import csv
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROWS = {
    "receive": [
        ["0", "65262", "0", "N", "", "", "N", 'K\u00fchlmittel, "\u00b0C"; Motor'],
        ["1", "0x00FEF1", "007", "Y", "0", "20", "Y", "two\r\nlines\nand \u20ac"],
        ["0", "61444", "0", "N", "3", "2", "N", "  leading blanks"],
        ["0", "65265", "255", "N", "", "", "Y", "=1+1"],
    ],
    "transmit": [
        ["3", "0", "65265", "0", "8", "N", "N", "Y", "100", "\U0001F69B truck; \"fleet\""],
        ["6", "1", "0x1FFFF", "0x0A", "16", "Y", "Y", "N", "", "\u03a9,\u00df"],
    ],
}
DOCUMENT = {"receive": "Receive_Frame.xml", "transmit": "Send_Frame.xml"}
KEYS = {
    "receive": ["DataPage", "PGN", "SA", "TP", "TP_Start", "TP_NByte", "Delete", "Mnemonic"],
    "transmit": ["Priority", "DataPage", "PGN", "SA", "TP_NumByte", "On_Request", "On_Data_Change",
                 "On_Timer", "Send_Timer", "Mnemonic"],
}


def main():
    ktconf, office = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="ktconf_libreoffice_")
    failures = []
    try:
        conf = os.path.join(work, "conf")
        os.makedirs(conf)
        exports = []
        for side, rows in ROWS.items():
            source = os.path.join(work, side + "_in.csv")
            with open(source, "w", encoding="utf-8", newline="") as f:
                csv.writer(f).writerows(rows)
            r = subprocess.run([ktconf, "import", conf, side, source], capture_output=True, timeout=60)
            if r.returncode != 0:
                failures.append("import %s: %s" % (side, r.stderr.decode()))
                continue
            stored = [[row.get(k) for k in KEYS[side]]
                      for row in ET.parse(os.path.join(conf, DOCUMENT[side])).getroot()]
            if stored != rows:
                failures.append("%s: the document does not hold the rows" % side)
            exported = os.path.join(work, side + ".csv")
            r = subprocess.run([ktconf, "export", conf, side, "-o", exported], capture_output=True, timeout=60)
            if r.returncode != 0:
                failures.append("export %s: %s" % (side, r.stderr.decode()))
                continue
            exports.append((side, exported))

        for side, exported in exports:
            columns = len(KEYS[side])
            as_text = "/".join("%d/2" % c for c in range(1, columns + 1))
            out = os.path.join(work, "office_" + side)
            r = subprocess.run(
                [office, "-env:UserInstallation=file://" + os.path.join(work, "profile"), "--headless",
                 "--infilter=CSV:44,34,76,1," + as_text,
                 "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true,false,false",
                 "--outdir", out, exported],
                capture_output=True, timeout=240)
            saved = os.path.join(out, os.path.basename(exported))
            if r.returncode != 0 or not os.path.exists(saved):
                failures.append("LibreOffice could not convert %s: %s" % (side, r.stderr.decode()))
                continue
            with open(saved, newline="", encoding="utf-8") as f:
                seen = list(csv.reader(f))
            with open(exported, newline="", encoding="utf-8-sig") as f:
                titles = next(csv.reader(f))
            # A formula-like text ("=1+1") is exported with a leading
            # apostrophe, which a column read as text shows.
            expected = [titles] + [[("'" + cell if cell[:1] in "=+-@" and cell and i == columns - 1 else cell)
                                    .replace("\r\n", "\n") for i, cell in enumerate(row)] for row in ROWS[side]]
            if seen != expected:
                failures.append("%s: LibreOffice read\n%r\nexpected\n%r" % (side, seen, expected))
    finally:
        shutil.rmtree(work)
    for f in failures:
        print("FAIL: " + f, file=sys.stderr)
    if failures:
        return 1
    print("LibreOffice reads the exports cell for cell")
    return 0


if __name__ == "__main__":
    sys.exit(main())
