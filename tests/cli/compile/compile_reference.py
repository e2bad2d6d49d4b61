#!/usr/bin/env python3
"""Reference model of the two converter images, checked against ktconf.

The model is written from the image rules with `struct` and the `expat`
parser and shares no code with the C++ compiler. A seeded generator makes a
few hundred configurations (numbers near their limits, hexadecimal forms,
junk text, missing keys and attributes, comments before the root, rows that
are not elements, transport protocol, peer-to-peer and gateway on and off,
malformed documents, too many rows). For each one `ktconf compile` must write
exactly the reference bytes, or, where the reference refuses the
configuration or the reference checks (../check/check_reference.py) refuse
it, fail and leave the earlier images untouched: the compile writes only
what the checks pass.

Usage: compile_reference.py PATH_TO_KTCONF PATH_TO_COMPILE_UNCHECKED [SEED] [COUNT]
"""

import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.parsers.expat

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check"))
import check_reference  # noqa: E402

PARAMETER_IMAGE_SIZE = 2048
FRAME_IMAGE_SIZE = 32768
RECORDS_PER_HALF = 512
XML_BLANKS = " \t\r\n"


class Refused(Exception):
    """The configuration cannot be compiled."""


# --- integer-text rule -------------------------------------------------------

def to_int(text):
    """Signed 32-bit value of `text`, or None when it does not convert."""
    if text is None:
        return None
    pos = 0
    while pos < len(text) and text[pos] == " ":
        pos += 1
    negative = False
    if pos < len(text) and text[pos] in "+-":
        negative = text[pos] == "-"
        pos += 1
    rest = text[pos:]
    if rest[:1] in ("$", "x", "X"):
        base, digits, allowed = 16, rest[1:], "0123456789abcdefABCDEF"
    elif rest[:2] in ("0x", "0X"):
        base, digits, allowed = 16, rest[2:], "0123456789abcdefABCDEF"
    else:
        base, digits, allowed = 10, rest, "0123456789"
    if not digits or any(ch not in allowed for ch in digits):
        return None
    value = int(digits, base)
    if negative:
        value = -value
    if value < -(2 ** 31) or value > 2 ** 31 - 1:
        return None
    return value


def num(text, fallback):
    value = to_int(text)
    return fallback if value is None else value


# --- a small document tree ---------------------------------------------------

class Node:
    def __init__(self, kind, name="", attrs=None, text=""):
        self.kind = kind          # element, text, comment, pi, declaration
        self.name = name
        self.attrs = attrs or {}
        self.text = text
        self.children = []


def parse(data):
    """Top-level nodes of an XML document, as the compiler sees them:
    declaration, comments and processing instructions stay nodes; text made
    only of XML blanks is dropped. Raises Refused on a malformed document."""
    top = []
    stack = []
    pending = []

    def parent_list():
        return stack[-1].children if stack else top

    def flush():
        if pending:
            text = "".join(pending)
            pending.clear()
            if text.strip(XML_BLANKS):
                parent_list().append(Node("text", text=text))

    def add(node):
        flush()
        parent_list().append(node)

    def start(name, attrs):
        node = Node("element", name, dict(attrs))
        add(node)
        stack.append(node)

    def end(_name):
        flush()
        stack.pop()

    p = xml.parsers.expat.ParserCreate()
    p.buffer_text = True
    p.XmlDeclHandler = lambda *_: add(Node("declaration"))
    p.StartElementHandler = start
    p.EndElementHandler = end
    p.CharacterDataHandler = pending.append
    p.CommentHandler = lambda text: add(Node("comment", text=text))
    p.ProcessingInstructionHandler = lambda target, data: add(Node("pi", target))
    try:
        p.Parse(data, True)
    except xml.parsers.expat.ExpatError as e:
        raise Refused("malformed: %s" % e)
    return top


def load(path):
    """The root (first top-level node) of the document, None when missing."""
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        top = parse(f.read())
    return top[0]


def key_text(root, name):
    """Text of the first child element `name`; None when it is missing or
    holds anything but one single piece of text."""
    for child in root.children:
        if child.kind == "element" and child.name == name:
            if not child.children:
                return ""
            if len(child.children) == 1 and child.children[0].kind == "text":
                return child.children[0].text
            return None
    return None


# --- parameter image ---------------------------------------------------------

BIT_RATES = [10000, 20000, 50000, 100000, 125000, 250000, 500000, 800000, 1000000]


def parameter_document(path):
    """Fields of the parameter image and the two inputs of the frame image."""
    f = {
        "bit_rate": 0, "id": 0, "ip": [0] * 4, "sm": [0] * 4, "gat": [0] * 4,
        "in": 0, "out": 0, "flags": 0, "word132": 1,
    }
    f["word132"] = 0
    timeout_ms = 0
    root = load(path)
    if root is None:
        return f, timeout_ms
    value = lambda name, fallback: num(key_text(root, name), fallback)

    baud = value("Can_Baud", 5)
    f["bit_rate"] = BIT_RATES[baud] if 0 <= baud <= 8 else 250000
    timeout_ms = (value("Can_TimeOut", 5) * 1000) & 0xFFFFFFFF
    f["flags"] = 1 if key_text(root, "Can_Peer") == "1" else 0
    f["id"] = value("J1939_ID", 5)
    for group, key, fallbacks in (("ip", "Eth_IP", (192, 168, 0, 5)),
                                  ("sm", "Eth_SM", (255, 255, 255, 0)),
                                  ("gat", "Eth_GAT", (192, 168, 0, 1))):
        f[group] = [value("%s%d" % (key, i + 1), fallbacks[i]) & 0xFF for i in range(4)]
    if key_text(root, "Eth_EN_GAT") != "1":
        f["gat"] = [255] * 4
    f["in"] = value("Eth_NumByte_IN", 500)
    f["out"] = value("Eth_NumByte_OUT", 500)
    return f, timeout_ms


def parameter_image(f, rows_received, rows_sent):
    image = bytearray(PARAMETER_IMAGE_SIZE)
    struct.pack_into("<I", image, 0, f["bit_rate"])
    struct.pack_into("<H", image, 16, 8)
    struct.pack_into("<I", image, 20, 1)
    struct.pack_into("<i", image, 28, f["id"])
    struct.pack_into("<4B", image, 40, *f["ip"])
    struct.pack_into("<4B", image, 44, *f["sm"])
    struct.pack_into("<4B", image, 48, *f["gat"])
    struct.pack_into("<HHHH", image, 52, 10000, 44818, 44818, 0)
    struct.pack_into("<H", image, 64, 8)
    struct.pack_into("<I", image, 68, 1)
    image[96] = 0x80
    image[99] = 0x10
    struct.pack_into("<ii", image, 116, f["in"], f["out"])
    struct.pack_into("<I", image, 132, f["word132"])
    struct.pack_into("<III", image, 144, rows_received, rows_sent, f["flags"])
    struct.pack_into("<I", image, 2044, sum(image[:2044]))
    return bytes(image)


# --- frame image -------------------------------------------------------------

UNUSED = struct.pack("<IIIHHH10sHBB", 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 0, bytes(10), 0, 0, 0)


def record(identifier, period, cancel, offset, start, count, tp, modes):
    return struct.pack("<IIIHHH10sHBB", identifier & 0xFFFFFFFF, period & 0xFFFFFFFF, cancel & 0xFFFFFFFF,
                       offset & 0xFFFF, start & 0xFFFF, count & 0xFFFF, bytes(10), tp, modes, 0)


def rows_of(path):
    root = load(path)
    if root is None:
        return None
    if len(root.children) > RECORDS_PER_HALF:
        raise Refused("%s: too many rows" % path)
    return root.children


def attr(row, name):
    return row.attrs.get(name) if row.kind == "element" else None


def receive_half(path, timeout_ms, peer):
    rows = rows_of(path) or []
    out = []
    offset = 0
    for row in rows:
        a = lambda name: attr(row, name)
        sa = 0 if peer else num(a("SA"), 0)
        identifier = num(a("DataPage"), 0) * 2 ** 24 + num(a("PGN"), 0) * 2 ** 8 + sa
        cancel = timeout_ms if a("Delete") == "Y" else 0
        if a("TP") == "Y":
            tp, start, count = 1, num(a("TP_Start"), 0), num(a("TP_NByte"), 0)
        else:
            tp, start, count = 0, num(a("TP_Start"), -1), num(a("TP_NByte"), -1)
            if start == -1 or count == -1:
                start, count = 0, 8
        out.append(record(identifier, 0, cancel, offset, start, count, tp, 0))
        offset += count
    return out, len(rows)


def transmit_half(path):
    rows = rows_of(path) or []
    out = []
    offset = 0
    for number, row in enumerate(rows, 1):
        a = lambda name: attr(row, name)
        terms = [to_int(a(name)) for name in ("Priority", "DataPage", "PGN", "SA")]
        if None in terms:
            raise Refused("row %d" % number)
        priority, page, pgn, sa = terms
        identifier = priority * 2 ** 26 + page * 2 ** 24 + pgn * 2 ** 8 + sa
        is_y = lambda name: a(name) in ("Y", "y")
        modes = 0x01
        period = 0
        if is_y("On_Request"):
            modes |= 0x40
        if is_y("On_Data_Change"):
            modes |= 0x20
        if is_y("On_Timer"):
            modes |= 0x10
            period = num(a("Send_Timer"), 0)
        count = num(a("TP_NumByte"), 8)
        out.append(record(identifier, period, 0xFFFFFFFF, offset, 0, count, 1 if count > 8 else 0, modes))
        offset += count
    return out, len(rows)


def reference(conf):
    """(bank1, bank2) of the configuration folder, or raises Refused."""
    fields, timeout_ms = parameter_document(os.path.join(conf, "ParGen.xml"))
    receive, rows_received = receive_half(os.path.join(conf, "Receive_Frame.xml"), timeout_ms, fields["flags"] == 1)
    transmit, rows_sent = transmit_half(os.path.join(conf, "Send_Frame.xml"))
    unused_transmit = UNUSED[:30] + b"\x01\x00"
    bank2 = (b"".join(receive) + UNUSED * (RECORDS_PER_HALF - len(receive)) +
             b"".join(transmit) + unused_transmit * (RECORDS_PER_HALF - len(transmit)))
    assert len(bank2) == FRAME_IMAGE_SIZE
    return parameter_image(fields, rows_received, rows_sent), bank2


# --- generator ---------------------------------------------------------------

NUMBERS = ["0", "1", "2", "5", "7", "8", "9", "10", "127", "255", "256", "300", "496", "500", "65535", "65536",
           "131071", "131072", "-1", "-8", "2147483647", "2147483648", "-2147483648", "-2147483649",
           "0x0A", "0XfF", "$1F", "x10", "X7", "0x1FF00", "0x1FFFF", "+7", "-0x10", "  12", "007", "0x7FFFFFFF",
           "0x80000000"]
CONVERTIBLE = [n for n in NUMBERS if to_int(n) is not None]
JUNK = ["", " ", "abc", "12 ", "1.5", "0x", "$", "-", "+", "x", "1e3", "0x1G", "- 1", "--1", "&amp;", "1,2"]
FLAGS = ["1", "0", "Y", "y", "N", "n", "true", " 1", "1 ", "", "yes"]


def number_text(rng):
    return rng.choice(NUMBERS) if rng.random() < 0.8 else rng.choice(JUNK)


def escape(text):
    return text.replace("&amp;", "\0").replace("&", "&amp;").replace("\0", "&amp;").replace("<", "&lt;") \
        .replace('"', "&quot;")


PARGEN_KEYS = ["Eth_IP1", "Eth_IP2", "Eth_IP3", "Eth_IP4", "Eth_SM1", "Eth_SM2", "Eth_SM3", "Eth_SM4",
               "Eth_GAT1", "Eth_GAT2", "Eth_GAT3", "Eth_GAT4", "Eth_EN_GAT", "Eth_PORT", "Eth_NumByte_IN",
               "Eth_NumByte_OUT", "Can_Baud", "Can_TimeOut", "Can_Peer", "J1939_ID"]
BAUDS = ["-1", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "abc", "", "0x8"]


def before_root(rng):
    pick = rng.random()
    if pick < 0.06:
        return "<!--placed first-->"
    if pick < 0.09:
        return '<?xml version="1.0" encoding="UTF-8"?>'
    if pick < 0.11:
        return "<?style x?>"
    return ""


def malformed(rng):
    return rng.choice(["<Par_Gen><Can_Baud>5</Par_Gen>", "<Receive_J1939><row PGN=\"1\"", "<a></b>", "",
                       "just text", "<Receive_J1939><row></Receive_J1939>"])


def pargen(rng):
    parts = []
    for key in PARGEN_KEYS:
        if rng.random() < 0.08:
            continue
        if key in ("Eth_EN_GAT", "Can_Peer"):
            text = rng.choice(FLAGS)
        elif key == "Can_Baud":
            text = rng.choice(BAUDS)
        else:
            text = number_text(rng)
        shape = rng.random()
        if shape < 0.03:
            content = "<v>%s</v>" % escape(text)           # markup inside: unreadable
        elif shape < 0.05:
            content = "%s<!--c-->" % escape(text)          # text and comment: unreadable
        else:
            content = escape(text)
        parts.append("<%s>%s</%s>" % (key, content, key))
        if rng.random() < 0.03:
            parts.append("<%s>%s</%s>" % (key, escape(number_text(rng)), key))  # a second copy is ignored
    rng.shuffle(parts) if rng.random() < 0.2 else None
    root = "Par_Gen" if rng.random() < 0.9 else "Other"
    return "%s<%s>%s</%s><!--SW_VERSION = 1.202-->" % (before_root(rng), root, "".join(parts), root)


def row_count(rng):
    pick = rng.random()
    if pick < 0.01:
        return rng.choice([512, 513])
    if pick < 0.1:
        return 0
    return rng.randint(1, 62)


def extra_node(rng):
    return rng.choice(["<!--note-->", "junk", "<?pi data?>", '<other PGN="0x100" SA="3"/>'])


def attribute_list(rng, values):
    items = ['%s="%s"' % (name, escape(text)) for name, text in values if text is not None]
    rng.shuffle(items) if rng.random() < 0.1 else None
    return " ".join(items)


def maybe(rng, text, missing=0.05):
    return None if rng.random() < missing else text


def receive_doc(rng):
    rows = []
    for _ in range(row_count(rng)):
        if rng.random() < 0.03:
            rows.append(extra_node(rng))
            continue
        tp = rng.choice(["Y", "N", "y", "", "N", "Y"])
        values = [("DataPage", maybe(rng, rng.choice(["0", "1", "2", "x"]))),
                  ("PGN", maybe(rng, number_text(rng))),
                  ("SA", maybe(rng, number_text(rng))),
                  ("TP", maybe(rng, tp)),
                  ("TP_Start", maybe(rng, rng.choice(["0", "1", "3", "7", "10", ""]) if rng.random() < 0.7
                                     else number_text(rng), 0.1)),
                  ("TP_NByte", maybe(rng, rng.choice(["8", "1", "4", "20", "255", "", "-1"]) if rng.random() < 0.7
                                     else number_text(rng), 0.1)),
                  ("Delete", maybe(rng, rng.choice(["Y", "N", "y", ""]))),
                  ("Mnemonic", maybe(rng, rng.choice(["speed", "a<b & c", "", "\u00e9t\u00e9"])))]
        rows.append("<row %s/>" % attribute_list(rng, values))
    return "%s<Receive_J1939>%s</Receive_J1939><!--SW_VERSION = 1.202-->" % (before_root(rng), "".join(rows))


def send_doc(rng):
    sloppy = rng.random() < 0.15
    rows = []
    for _ in range(row_count(rng)):
        if sloppy and rng.random() < 0.05:
            rows.append(extra_node(rng))
            continue
        def identifier_part(good):
            if sloppy and rng.random() < 0.04:
                return maybe(rng, rng.choice(JUNK), 0.3)
            return rng.choice(good) if rng.random() < 0.7 else rng.choice(CONVERTIBLE)
        values = [("Priority", identifier_part(["0", "3", "6", "7"])),
                  ("DataPage", identifier_part(["0", "1"])),
                  ("PGN", identifier_part(["0", "65280", "0xFEF1", "131071", "0x1FF00"])),
                  ("SA", identifier_part(["0", "128", "255"])),
                  ("TP_NumByte", maybe(rng, rng.choice(["8", "9", "1", "0", "100", "496", ""]) if rng.random() < 0.8
                                       else number_text(rng), 0.1)),
                  ("On_Request", maybe(rng, rng.choice(FLAGS[2:]))),
                  ("On_Data_Change", maybe(rng, rng.choice(FLAGS[2:]))),
                  ("On_Timer", maybe(rng, rng.choice(FLAGS[2:]))),
                  ("Send_Timer", maybe(rng, rng.choice(["100", "1", "65535", ""]) if rng.random() < 0.7
                                       else number_text(rng))),
                  ("Mnemonic", maybe(rng, "out"))]
        rows.append("<row %s/>" % attribute_list(rng, values))
    return "%s<Receive_J1939>%s</Receive_J1939><!--SW_VERSION = 1.202-->" % (before_root(rng), "".join(rows))


def make_configuration(rng, conf):
    for name, build in (("ParGen.xml", pargen), ("Receive_Frame.xml", receive_doc), ("Send_Frame.xml", send_doc)):
        pick = rng.random()
        if pick < 0.12:
            continue
        text = malformed(rng) if pick < 0.14 else build(rng)
        with open(os.path.join(conf, name), "w", encoding="utf-8") as f:
            f.write(text)


# --- comparison --------------------------------------------------------------

SENTINEL1 = b"old bank1"
SENTINEL2 = b"old bank2"


def read(path):
    with open(path, "rb") as f:
        return f.read()


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return "byte %d: ktconf %02X, reference %02X" % (i, x, y)
    return "sizes %d and %d" % (len(a), len(b))


def run(ktconf, *args):
    return subprocess.run([ktconf, *args], capture_output=True, text=True)


def put_sentinels(bin_dir):
    with open(os.path.join(bin_dir, "bank1.bin"), "wb") as f:
        f.write(SENTINEL1)
    with open(os.path.join(bin_dir, "bank2.bin"), "wb") as f:
        f.write(SENTINEL2)


def compare(program, result, bin_dir, expected, reason):
    """'' when `program`'s run agrees with `expected` (None: refused)."""
    bank1 = read(os.path.join(bin_dir, "bank1.bin"))
    bank2 = read(os.path.join(bin_dir, "bank2.bin"))
    if expected is None:
        if result.returncode != 1:
            return "%s should refuse (%s) but exits %d" % (program, reason, result.returncode)
        if not result.stderr.strip():
            return "%s fails without a message" % program
        if bank1 != SENTINEL1 or bank2 != SENTINEL2:
            return "%s failed but changed the images" % program
        if sorted(os.listdir(bin_dir)) != ["bank1.bin", "bank2.bin"]:
            return "%s left files behind: %s" % (program, os.listdir(bin_dir))
        return ""
    if result.returncode != 0:
        return "%s exits %d: %s" % (program, result.returncode, result.stderr.strip())
    if bank1 != expected[0]:
        return "%s: bank1 differs at %s" % (program, first_difference(bank1, expected[0]))
    if bank2 != expected[1]:
        return "%s: bank2 differs at %s" % (program, first_difference(bank2, expected[1]))
    return ""


def check_case(ktconf, unchecked, conf):
    """'' when both programs agree with the reference, else what differs.
    Returns also whether the reference compiled the case and whether the
    checks passed it."""
    bin_dir = os.path.join(conf, "bin")
    os.mkdir(bin_dir)
    try:
        expected = reference(conf)
        reason = ""
    except Refused as e:
        expected = None
        reason = str(e)
    refusals = [name for name, v in check_reference.check_folder(conf) if v is not None]
    # ktconf compile writes only what the checks pass.
    put_sentinels(bin_dir)
    gated = None if refusals else expected
    problem = compare("ktconf compile", run(ktconf, "compile", conf), bin_dir, gated,
                      reason or "the checks refuse %s" % ", ".join(refusals))
    if problem:
        return problem, expected is not None, not refusals
    # The compiler itself, on every input: its images stay for check_dump.
    put_sentinels(bin_dir)
    problem = compare("the compiler", run(unchecked, conf), bin_dir, expected, reason)
    return problem, expected is not None, not refusals


def check_dump(ktconf, conf):
    """ktconf dump decodes the reference's own numbers."""
    bank1 = read(os.path.join(conf, "bin", "bank1.bin"))
    bank2 = read(os.path.join(conf, "bin", "bank2.bin"))
    out = run(ktconf, "dump", os.path.join(conf, "bin", "bank1.bin"))
    rows_received, rows_sent, flags = struct.unpack_from("<III", bank1, 144)
    wanted = ["Rows_Received     %d" % rows_received, "Rows_Sent         %d" % rows_sent,
              "Image_Checksum    %d (matches the bytes)" % struct.unpack_from("<I", bank1, 2044)[0],
              "Eth_IP            %d.%d.%d.%d" % tuple(bank1[40:44]),
              "peer-to-peer %s" % ("on" if flags & 1 else "off")]
    missing = [w for w in wanted if w not in out.stdout]
    if out.returncode != 0 or missing:
        return "dump of bank1 lacks %s" % missing
    out = run(ktconf, "dump", os.path.join(conf, "bin", "bank2.bin"))
    used = [sum(1 for k in range(RECORDS_PER_HALF)
                if bank2[(half * RECORDS_PER_HALF + k) * 32:][:4] != b"\xff\xff\xff\xff") for half in (0, 1)]
    lines = out.stdout.splitlines()
    records = [line for line in lines if line.startswith("  ") and line.split()[0].isdigit()
               and "unused" not in line]
    summaries = [line.strip() for line in lines if "unused records" in line]
    if out.returncode != 0 or len(records) != sum(used) or summaries != [
            "%d unused records" % (RECORDS_PER_HALF - n) for n in used]:
        return "dump of bank2 shows %d records and %s for %s used" % (len(records), summaries, used)
    return ""


def fixed_cases(ktconf, work):
    """Cases the generator does not make: no bin folder, wrong file sizes."""
    failures = []
    # A folder without documents is refused (the parameters were never
    # saved): no bin folder is made for it.
    conf = os.path.join(work, "no_documents")
    os.mkdir(conf)
    result = run(ktconf, "compile", conf)
    if result.returncode != 1 or os.path.exists(os.path.join(conf, "bin")) or "ParGen.xml" not in result.stderr:
        failures.append("compile without documents: exit %d, %r" % (result.returncode, result.stderr))
    # A configuration the checks pass, without its bin folder (a fresh
    # clone): the compile makes it.
    conf = os.path.join(work, "no_bin")
    os.mkdir(conf)
    with open(os.path.join(conf, "ParGen.xml"), "w") as f:
        f.write("<Par_Gen><Eth_NumByte_IN>8</Eth_NumByte_IN><Eth_NumByte_OUT>8</Eth_NumByte_OUT></Par_Gen>")
    result = run(ktconf, "compile", conf)
    if result.returncode != 0 or not os.path.isfile(os.path.join(conf, "bin", "bank2.bin")):
        failures.append("compile without a bin folder: exit %d, %r" % (result.returncode, result.stderr))
    odd = os.path.join(work, "odd.bin")
    with open(odd, "wb") as f:
        f.write(bytes(2047))
    result = run(ktconf, "dump", odd)
    if result.returncode != 1 or "2047" not in result.stderr:
        failures.append("dump of 2047 bytes: exit %d, %r" % (result.returncode, result.stderr))
    return failures


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    ktconf = sys.argv[1]
    unchecked = sys.argv[2]
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 40815
    count = int(sys.argv[4]) if len(sys.argv) > 4 else 300
    rng = random.Random(seed)
    passed = failed = refused = checked = 0
    work = tempfile.mkdtemp(prefix="kt_compile_reference_")
    try:
        for failure in fixed_cases(ktconf, work):
            print("FAIL fixed case: %s" % failure)
            failed += 1
        for case in range(count):
            conf = os.path.join(work, "case%03d" % case)
            os.mkdir(conf)
            make_configuration(rng, conf)
            problem, compiled, checks_pass = check_case(ktconf, unchecked, conf)
            if not problem and compiled and case % 5 == 0:
                problem = check_dump(ktconf, conf)
            if problem:
                failed += 1
                print("FAIL case %d (seed %d): %s" % (case, seed, problem))
                kept = os.path.join(tempfile.gettempdir(), "kt_compile_failure_%d" % case)
                shutil.rmtree(kept, ignore_errors=True)
                shutil.copytree(conf, kept)
                print("     documents kept in %s" % kept)
            else:
                passed += 1
                refused += 0 if compiled else 1
                checked += 1 if checks_pass else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d cases (%d refused by the compiler, %d passed by the checks), %d passed, %d failed"
          % (count, refused, checked, passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
