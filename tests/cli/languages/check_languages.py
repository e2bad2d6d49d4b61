#!/usr/bin/env python3
"""Checks the shipped language files and flag pictures.

Usage: check_languages.py KTCONF LANGUAGE_DIR

For every .lng file in LANGUAGE_DIR the file is parsed here, independently
of the program's loader, and then loaded with `ktconf texts FILE`:

- the file has exactly one well-formed "STRn = text" line for every slot the
  English catalogue uses, and none for any other slot;
- after loading, the table still has 2500 slots, unused slots keep their
  single blank, and every used slot holds the text the line spells out;
- texts that the program joins with a following value keep the blanks at
  their ends exactly as the English text has them (pilcrow quoting);
- each language has a 48 x 48 24-bit uncompressed bitmap of its own name,
  and DefaultFlag.bmp exists.
"""

import os
import re
import struct
import subprocess
import sys

TABLE_SIZE = 2500
PILCROW = "\u00b6"
SHIPPED = ["English", "Italiano", "Deutsch", "Francais", "Espanol"]
LINE = re.compile(r"^STR(\d+) = (.+)$")

passed = 0
failed = 0


def check(ok, what):
    global passed, failed
    if ok:
        passed += 1
    else:
        failed += 1
        print("FAIL: " + what)
    return ok


def table_of(ktconf, *args):
    """Runs `ktconf texts [FILE]` and returns its slots as a list of texts."""
    run = subprocess.run([ktconf, "texts", *args], capture_output=True, check=False)
    if run.returncode != 0:
        raise RuntimeError("ktconf texts %s exited with %d: %s"
                           % (" ".join(args), run.returncode, run.stderr.decode(errors="replace")))
    lines = run.stdout.decode("utf-8").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    texts = []
    for n, line in enumerate(lines):
        slot, sep, text = line.partition("\t")
        if sep != "\t" or slot != str(n):
            raise RuntimeError("unexpected output line %d: %r" % (n, line))
        texts.append(text)
    return texts


def read_lng(path):
    """Returns ({slot: text}, [problems]) from the file's STR lines.

    Only the strict form "STRn = text" on one line is accepted; a quoted text
    is "\u00b6...\u00b6" and stands for what lies between the pilcrows."""
    raw = open(path, "rb").read()
    problems = []
    if raw.startswith(b"\xef\xbb\xbf"):
        content = raw[3:].decode("utf-8")
    else:
        # Without a byte-order mark the program reads an 8-bit code page, so
        # only plain ASCII reads the same everywhere.
        try:
            content = raw.decode("ascii")
        except UnicodeDecodeError:
            problems.append("non-ASCII text without a UTF-8 byte-order mark")
            content = raw.decode("latin-1")
    slots = {}
    for number, line in enumerate(content.splitlines(), start=1):
        stripped = line.strip(" \t")
        if not stripped.startswith("STR"):
            continue
        match = LINE.match(stripped)
        if not match:
            problems.append("line %d is not of the form 'STRn = text': %r" % (number, line))
            continue
        slot, text = int(match.group(1)), match.group(2)
        if slot in slots:
            problems.append("slot %d is set twice (line %d)" % (slot, number))
        if "/#/" in text:
            problems.append("line %d holds the comment mark /#/" % number)
        if text.startswith(PILCROW):
            if len(text) < 2 or not text.endswith(PILCROW) or PILCROW in text[1:-1]:
                problems.append("line %d: a quoted text must end with its one closing pilcrow" % number)
            text = text[1:-1]
        elif PILCROW in text:
            problems.append("line %d: pilcrow inside an unquoted text" % number)
        elif text != text.strip(" "):
            problems.append("line %d: blanks at the ends of an unquoted text are lost" % number)
        slots[slot] = text
    return slots, problems


def check_language(ktconf, defaults, used, path):
    name = os.path.basename(path)
    slots, problems = read_lng(path)
    check(not problems, "%s: %s" % (name, "; ".join(problems)))

    missing = sorted(used - slots.keys())
    extra = sorted(slots.keys() - used)
    check(not missing, "%s: no line for used slots %s" % (name, missing))
    check(not extra, "%s: lines for slots the catalogue does not use %s" % (name, extra))

    loaded = table_of(ktconf, path)
    check(len(loaded) == TABLE_SIZE, "%s: %d slots after loading" % (name, len(loaded)))
    if len(loaded) != TABLE_SIZE:
        return

    changed_unused = [n for n in range(TABLE_SIZE) if n not in used and loaded[n] != defaults[n]]
    check(not changed_unused, "%s: unused slots changed %s" % (name, changed_unused))

    wrong = [(n, slots[n], loaded[n]) for n in sorted(used & slots.keys()) if loaded[n] != slots[n]]
    check(not wrong, "%s: loaded text differs from the line (slot, line, loaded) %s" % (name, wrong[:5]))

    empty = [n for n in sorted(used) if not loaded[n].strip(" ")]
    check(not empty, "%s: used slots without visible text %s" % (name, empty))

    # A text that is joined with a value must keep the blanks the joining
    # relies on: "Page " + 2 + " / " + 3, "Error in row " + 5 + "!! ...".
    ends = [n for n in sorted(used)
            if loaded[n].startswith(" ") != defaults[n].startswith(" ")
            or loaded[n].endswith(" ") != defaults[n].endswith(" ")]
    check(not ends, "%s: blanks at the ends differ from English %s"
          % (name, [(n, defaults[n], loaded[n]) for n in ends]))


def bmp_size(path):
    """(width, height, bits per pixel, compression) of a BMP file, or None."""
    data = open(path, "rb").read()
    if len(data) < 54 or data[:2] != b"BM":
        return None
    file_size, = struct.unpack_from("<I", data, 2)
    offset, = struct.unpack_from("<I", data, 10)
    width, height, planes, bpp, compression = struct.unpack_from("<iiHHI", data, 18)
    row = (abs(width) * bpp // 8 + 3) // 4 * 4
    if file_size != len(data) or planes != 1 or len(data) < offset + row * abs(height):
        return None
    return abs(width), abs(height), bpp, compression


def check_flag(language_dir, stem):
    path = os.path.join(language_dir, stem + ".bmp")
    if not check(os.path.isfile(path), "%s.bmp is missing" % stem):
        return
    check(bmp_size(path) == (48, 48, 24, 0),
          "%s.bmp is not a 48 x 48 24-bit uncompressed bitmap: %s" % (stem, bmp_size(path)))


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    ktconf, language_dir = sys.argv[1], sys.argv[2]

    defaults = table_of(ktconf)
    check(len(defaults) == TABLE_SIZE, "%d default slots" % len(defaults))
    used = {n for n, text in enumerate(defaults) if text != " "}

    files = sorted(f for f in os.listdir(language_dir) if f.endswith(".lng"))
    for stem in SHIPPED:
        check(stem + ".lng" in files, "%s.lng is not shipped" % stem)
    for f in files:
        check_language(ktconf, defaults, used, os.path.join(language_dir, f))
        check_flag(language_dir, f[:-4])
    check_flag(language_dir, "DefaultFlag")

    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (OSError, RuntimeError, UnicodeDecodeError) as error:
        print("FAIL: %s" % error)
        print("%d passed, %d failed" % (passed, failed + 1))
        sys.exit(1)
