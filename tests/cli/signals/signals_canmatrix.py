"""ktconf signals and ktconf replay --values checked against canmatrix.

Usage: signals_canmatrix.py KTCONF

A configuration with a DBC file of our own in its signals folder receives
frames written with python-can. canmatrix decodes the same frames from the
same DBC file; every captured signal's raw value must equal ktconf's, its
value too (exactly for integers, 1e-9 relative for scaled values), and the
state must follow the J1939 ranges, computed here from the table on its own.
"""
import decimal
import logging
import os
import subprocess
import sys
import tempfile
import warnings

warnings.simplefilter("ignore")
logging.disable(logging.CRITICAL)

try:
    import can
    import canmatrix.formats
except ImportError:
    sys.exit("python3-can or python3-canmatrix is missing: run scripts/install-deps.sh")

KTCONF = sys.argv[1]
T0 = 1700000000.0
DEVICE = 5

PARGEN = ("<Par_Gen><Eth_NumByte_IN>200</Eth_NumByte_IN><Eth_NumByte_OUT>16</Eth_NumByte_OUT>"
          "<Can_Baud>5</Can_Baud><Can_TimeOut>0</Can_TimeOut><Can_Peer>0</Can_Peer>"
          "<J1939_ID>5</J1939_ID></Par_Gen><!--SW_VERSION = 1.202-->")


def ident(prio, pgn, sa, da=None):
    pf = (pgn >> 8) & 0xFF
    ps = da if pf < 240 else pgn & 0xFF
    return (prio << 26) | ((pgn >> 16) << 24) | (pf << 16) | (ps << 8) | sa


# The messages: (name, identifier, length, signal lines). Start bits as DBC
# writes them: LSB for @1, MSB in sawtooth numbering for @0.
MESSAGES = [
    ("INTEL", ident(6, 0xFF10, 0x10), 8, [
        ' SG_ Bit1 : 0|1@1+ (1,0) [0|1] "" X',
        ' SG_ Two : 1|2@1+ (1,0) [0|3] "" X',
        ' SG_ Nib : 4|4@1+ (1,0) [0|15] "" X',
        ' SG_ Twelve : 8|12@1+ (0.05,-20) [-20|184.75] "V" X',
        ' SG_ Word : 20|16@1+ (0.125,0) [0|8031.875] "rpm" X',
        ' SG_ Long : 36|28@1+ (1,0) [0|268435455] "" X',
    ]),
    ("MOTO", ident(6, 0xFF11, 0x10), 8, [
        ' SG_ MWord : 7|16@0+ (0.5,100) [100|32867.5] "kPa" X',
        ' SG_ MTwelve : 19|12@0+ (1,0) [0|4095] "" X',
        ' SG_ MNib : 23|4@0+ (1,0) [0|15] "" X',
        ' SG_ MSigned : 39|16@0- (0.01,0) [-327.68|327.67] "deg" X',
        ' SG_ MTwo : 55|2@0+ (1,0) [0|3] "" X',
        ' SG_ MSix : 53|6@0+ (1,0) [0|63] "" X',
        ' SG_ MByte : 63|8@0+ (1,-125) [-125|130] "%" X',
    ]),
    ("SIGNED", ident(6, 0xFF12, 0x10), 8, [
        ' SG_ S8 : 0|8@1- (1,0) [-128|127] "" X',
        ' SG_ S16 : 8|16@1- (0.5,-10) [-16394|16373.5] "A" X',
        ' SG_ S12 : 24|12@1- (1,0) [-2048|2047] "" X',
        ' SG_ S4 : 36|4@1- (1,0) [-8|7] "" X',
        ' SG_ U24 : 40|24@1+ (0.001,0) [0|16777.215] "km" X',
    ]),
    ("EDGES", ident(6, 0xFF13, 0x10), 8, [
        ' SG_ E8 : 0|8@1+ (0.4,0) [0|100] "%" X',
        ' SG_ E16 : 8|16@1+ (0.125,0) [0|8031.875] "rpm" X',
        ' SG_ E32 : 24|32@1+ (0.005,0) [0|21055406] "km" X',
        ' SG_ E2 : 56|2@1+ (1,0) [0|3] "" X',
        ' SG_ E4 : 60|4@1+ (1,0) [0|15] "" X',
    ]),
    ("BIGTP", ident(6, 0xFECA, 0x03), 20, [
        ' SG_ First : 0|8@1+ (1,0) [0|250] "" X',
        ' SG_ Mid : 80|32@1+ (0.001,-1000) [-1000|3210000] "m" X',
        ' SG_ Last : 151|16@0+ (1,0) [0|64255] "" X',
    ]),
    ("PDU1", ident(3, 0xEF00, 0x20, da=0x12), 8, [
        ' SG_ Cmd : 0|16@1- (1,0) [-32768|32767] "" X',
        ' SG_ Level : 16|8@1+ (0.4,0) [0|100] "%" X',
    ]),
    ("SPLIT", ident(6, 0xFF14, 0x10), 8, [
        ' SG_ Before : 0|8@1+ (1,0) [0|250] "" X',
        ' SG_ Inside : 16|16@1+ (2,0) [0|128510] "" X',
        ' SG_ Across : 32|16@1+ (1,0) [0|64255] "" X',
        ' SG_ After : 56|8@1+ (1,0) [0|250] "" X',
    ]),
]

# Rows: (PGN, SA, TP, Start, Count). SPLIT captures bytes 2..4 only, so
# Inside (bytes 2-3) is captured, Across (4-5) partly, Before and After not.
ROWS = [
    (0xFF10, 0x10, "N", "", ""),
    (0xFF11, 0x10, "N", "", ""),
    (0xFF12, 0x10, "N", "", ""),
    (0xFF13, 0x10, "N", "", ""),
    (0xFECA, 0x03, "Y", "0", "20"),
    (0xEF00, 0x20, "N", "", ""),
    (0xFF14, 0x10, "N", "2", "3"),
]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(*args):
    done = subprocess.run([KTCONF, *args], capture_output=True, check=False)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def dbc_text():
    lines = ['VERSION ""', "", "BU_: X", ""]
    for name, can_id, length, signals in MESSAGES:
        lines.append(f"BO_ {can_id | 0x80000000} {name}: {length} X")
        lines.extend(signals)
        lines.append("")
    return "\n".join(lines) + "\n"


def make_config(root):
    d = os.path.join(root, "conf")
    os.makedirs(os.path.join(d, "bin"))
    rows = "".join(f'<row DataPage="0" PGN="{pgn}" SA="{sa}" TP="{tp}" TP_Start="{start}" '
                   f'TP_NByte="{count}" Delete="N"/>' for pgn, sa, tp, start, count in ROWS)
    files = {
        "ParGen.xml": PARGEN,
        "Receive_Frame.xml": f"<Receive_J1939>{rows}</Receive_J1939><!--SW_VERSION = 1.202-->",
    }
    for name, text in files.items():
        with open(os.path.join(d, name), "w") as f:
            f.write(text)
    dbc = os.path.join(root, "ours.dbc")
    with open(dbc, "w") as f:
        f.write(dbc_text())
    code, out, err = run("signals", d, "--add", dbc)
    check(code == 0, f"signals --add: exit {code}: {err}")
    return d, dbc


def write_trace(path, frames):
    """frames: (identifier, data). BAM for more than 8 bytes."""
    with open(path, "w") as f:
        w = can.CanutilsLogWriter(f, channel="can0")
        t = 0.0
        for can_id, data in frames:
            t += 0.01
            if len(data) <= 8:
                w.on_message_received(can.Message(timestamp=T0 + t, arbitration_id=can_id, is_extended_id=True,
                                                  data=bytes(data), channel="can0"))
                continue
            pgn = ((can_id >> 8) & 0x3FFFF)
            sa = can_id & 0xFF
            packets = (len(data) + 6) // 7
            cm = [32, len(data) & 0xFF, len(data) >> 8, packets, 0xFF, pgn & 0xFF, (pgn >> 8) & 0xFF, pgn >> 16]
            w.on_message_received(can.Message(timestamp=T0 + t, arbitration_id=ident(7, 0xEC00, sa, 0xFF),
                                              is_extended_id=True, data=bytes(cm), channel="can0"))
            for n in range(packets):
                t += 0.05
                chunk = list(data[n * 7:n * 7 + 7])
                chunk += [0xFF] * (7 - len(chunk))
                w.on_message_received(can.Message(timestamp=T0 + t, arbitration_id=ident(7, 0xEB00, sa, 0xFF),
                                                  is_extended_id=True, data=bytes([n + 1] + chunk),
                                                  channel="can0"))
        w.stop()


def j1939_state(raw, bits, signed):
    """The state by the ranges table, from the raw value alone."""
    if signed:
        return "valid"
    if bits in (8, 16, 32):
        top = raw >> (bits - 8)
        if top <= 0xFA:
            return "valid"
        if top <= 0xFD:
            return "reserved"
        return "error" if top == 0xFE else "not available"
    if bits == 2:
        return {2: "error", 3: "not available"}.get(raw, "valid")
    if bits == 4:
        return {14: "error", 15: "not available"}.get(raw, "valid")
    return "valid"


def unsigned_raw(value, bits):
    return value & ((1 << bits) - 1)


def values_of(conf, trace):
    code, out, err = run("replay", conf, trace, "--values")
    check(code == 0, f"replay --values exit {code}: {err}")
    lines = out.splitlines()
    check(lines[:1] == ["row\tmessage\tsignal\traw\tvalue\tunit\tstate"], f"header: {lines[:1]}")
    result = {}
    for line in lines[1:]:
        fields = line.split("\t")
        check(len(fields) == 7, f"line with {len(fields)} fields: {line!r}")
        if len(fields) == 7:
            result[(fields[1], fields[2])] = fields
    return result


def compare(db, conf, root, data_by_message, label):
    frames = []
    for frame in db.frames:
        if frame.name in data_by_message:
            can_id = frame.arbitration_id.id
            if frame.name == "PDU1":
                # The file sends it to 0x12; the trace sends it to the device.
                can_id = (can_id & ~0xFF00) | (DEVICE << 8)
            frames.append((can_id, data_by_message[frame.name]))
    trace = os.path.join(root, f"{label}.log")
    write_trace(trace, frames)
    got = values_of(conf, trace)
    checked = 0
    for frame in db.frames:
        data = data_by_message.get(frame.name)
        for sig in frame.signals:
            key = (frame.name, sig.name)
            if frame.name == "SPLIT" and sig.name != "Inside":
                check(key not in got, f"{label}: {key} is not captured but has a value line")
                continue
            if key not in got:
                check(False, f"{label}: no value line for {key}")
                continue
            row, _, _, raw, value, unit, state = got[key]
            if data is None:
                check((raw, value, state) == ("-", "-", "not received"), f"{label}: {key} {got[key]}")
                continue
            decoded = frame.decode(bytes(data))[sig.name]
            expected_raw = int(decoded.raw_value)
            check(raw == str(expected_raw), f"{label}: {key} raw {raw}, canmatrix {expected_raw}")
            bits = int(sig.size)
            expected_state = j1939_state(unsigned_raw(expected_raw, bits), bits, sig.is_signed)
            check(state == expected_state, f"{label}: {key} state {state}, table says {expected_state}")
            check(unit == sig.unit, f"{label}: {key} unit {unit!r}, canmatrix {sig.unit!r}")
            if state != "valid":
                check(value == "-", f"{label}: {key} value {value} for state {state}")
                continue
            check("e" not in value.lower() and "," not in value and not (("." in value) and value.endswith("0")),
                  f"{label}: {key} value {value!r} is not a plain decimal")
            phys = decimal.Decimal(decoded.phys_value)
            if sig.factor == 1 and sig.offset == 0:
                check(decimal.Decimal(value) == phys, f"{label}: {key} value {value}, canmatrix {phys}")
            else:
                ours = float(value)
                theirs = float(phys)
                tolerance = 1e-9 * max(abs(theirs), 1e-300)
                check(abs(ours - theirs) <= tolerance or ours == theirs,
                      f"{label}: {key} value {value}, canmatrix {phys}")
            checked += 1
    return checked


def main():
    with tempfile.TemporaryDirectory() as root:
        conf, dbc = make_config(root)
        db = canmatrix.formats.loadp(dbc)[""]

        # ktconf signals: the split row's signals and one placement by hand.
        code, out, err = run("signals", conf)
        check(code == 0, f"signals exit {code}: {err}")
        lines = out.splitlines()
        check(lines[0] == "array\tfirst\tlast\tlsb\tbits\torder\tsigned\tfactor\toffset\tunit\trow\tpgn\tsa\t"
                          "message\tsignal\tcaptured", f"signals header: {lines[0]!r}")
        by_name = {line.split("\t")[14]: line.split("\t") for line in lines[1:]}
        check(by_name["Inside"][:4] == ["in", "60", "61", "480"], f"Inside: {by_name['Inside']}")
        check(by_name["Across"][1:4] == ["-", "-", "-"] and by_name["Across"][15] == "partly",
              f"Across: {by_name['Across']}")
        check(by_name["After"][15] == "no", f"After: {by_name['After']}")
        # MWord: Motorola bytes 0-1 of row 2 (array 8-15): LSB is bit 0 of byte 9.
        check(by_name["MWord"][:7] == ["in", "8", "9", "72", "16", "motorola", "no"], f"MWord: {by_name['MWord']}")
        check(by_name["Twelve"][7:10] == ["0.05", "-20", "V"], f"Twelve: {by_name['Twelve']}")
        check(by_name["Mid"][:4] == ["in", "42", "45", "336"], f"Mid: {by_name['Mid']}")

        # Nothing received yet: every captured signal says so.
        empty = os.path.join(root, "empty.log")
        with open(empty, "w"):
            pass
        compare(db, conf, root, {}, "empty")

        samples = {
            "INTEL": [0xA5, 0x3C, 0x7E, 0x81, 0x42, 0x99, 0x10, 0xEE],
            "MOTO": [0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0],
            "SIGNED": [0x80, 0x01, 0x80, 0xFF, 0x9F, 0x10, 0x20, 0x30],
            "EDGES": [0xFA, 0xFF, 0xFA, 0xFF, 0xFF, 0xFF, 0xFA, 0x51],
            "BIGTP": [7] + list(range(1, 10)) + [0x15, 0xCD, 0x5B, 0x07] + [0] * 4 + [0x12, 0x34],
            "PDU1": [0x18, 0xFC, 0x64, 0, 0, 0, 0, 0],
            "SPLIT": [1, 2, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60],
        }
        checked = compare(db, conf, root, samples, "samples")
        check(checked >= 25, f"only {checked} values compared")

        # The edges of the ranges table, one trace each: (E8, E16, E32, E2, E4).
        edges = [
            (0xFA, 0xFAFF, 0xFAFFFFFF, 1, 13),
            (0xFB, 0xFB00, 0xFB000000, 2, 14),
            (0xFD, 0xFDFF, 0xFDFFFFFF, 3, 15),
            (0xFE, 0xFE00, 0xFE000000, 0, 0),
            (0xFE, 0xFEFF, 0xFEFFFFFF, 2, 14),
            (0xFF, 0xFF00, 0xFF000000, 3, 15),
            (0xFF, 0xFFFF, 0xFFFFFFFF, 0, 12),
            (0, 0, 0, 0, 0),
        ]
        for n, (e8, e16, e32, e2, e4) in enumerate(edges):
            data = [e8, e16 & 0xFF, e16 >> 8] + list(e32.to_bytes(4, "little")) + [(e4 << 4) | e2]
            compare(db, conf, root, {"EDGES": data}, f"edges{n}")

        # --values with --csv: one column per captured signal.
        trace = os.path.join(root, "samples.log")
        csv = os.path.join(root, "values.csv")
        code, out, err = run("replay", conf, trace, "--values", "--csv", csv)
        check(code == 0, f"--values --csv exit {code}: {err}")
        with open(csv, encoding="utf-8") as f:
            rows = [line.rstrip("\r\n").split(",") for line in f]
        check(rows[0][0] == "time" and "row 1 INTEL.Word [rpm]" in rows[0], f"csv header {rows[0]}")
        check(len(rows) >= 3 and all(len(r) == len(rows[0]) for r in rows), "csv lines of unequal width")
        word = rows[0].index("row 1 INTEL.Word [rpm]")
        check(rows[1][word] != "not received" and rows[-1][word] == got_word(conf, trace),
              f"csv Word column {[r[word] for r in rows]}")

        check_report(conf, root)

    if failures:
        print("\n".join(failures))
        return 1
    print("all signal values agree with canmatrix")
    return 0


def check_report(conf, root):
    """The Signals section in every form of the report."""
    import csv
    import io
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    done = subprocess.run([KTCONF, "report", conf, "--format", "csv"], capture_output=True, env=env)
    check(done.returncode == 0, f"report csv exit {done.returncode}: {done.stderr!r}")
    records = list(csv.reader(io.StringIO(done.stdout.decode("utf-8-sig"))))
    blank = records.index([]) if [] in records else -1
    check(blank > 0, "report csv: no empty record before the signals")
    header = records[blank + 1] if blank > 0 else []
    check(header[:4] == ["array", "array_bytes", "lsb", "j1939_bytes"], f"report csv signals header {header}")
    signals = {r[header.index("signal")]: dict(zip(header, r)) for r in records[blank + 2:]} if header else {}
    word = signals.get("Word", {})
    check((word.get("array_bytes"), word.get("lsb"), word.get("j1939_bytes"), word.get("order")) ==
          ("2-4", "2.4", "3-5", "Intel"), f"report csv Word {word}")
    check((word.get("error"), word.get("not_available")) == ("FE00-FEFF", "FF00-FFFF"), f"report csv Word {word}")
    two = signals.get("Two", {})
    check((two.get("j1939_bytes"), two.get("error"), two.get("not_available")) == ("1.2", "10b", "11b"),
          f"report csv Two {two}")
    check(signals.get("Across", {}).get("captured", "").startswith("partly"), f"report csv Across {signals.get('Across')}")
    check(signals.get("S8", {}).get("error") == "", "signed signals have no ranges")

    done = subprocess.run([KTCONF, "report", conf, "--format", "md"], capture_output=True, env=env)
    md = done.stdout.decode("utf-8")
    check("### Signals" in md and "| MWord |" in md, "report md: no Signals table")
    done = subprocess.run([KTCONF, "report", conf, "--format", "html"], capture_output=True, env=env)
    page = done.stdout.decode("utf-8")
    check("<h3>Signals</h3>" in page and "<td>MSigned</td>" in page, "report html: no Signals table")
    pdf = os.path.join(root, "report.pdf")
    done = subprocess.run([KTCONF, "report", conf, "-o", pdf], capture_output=True, env=env)
    check(done.returncode == 0, f"report pdf exit {done.returncode}")
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True).stdout.decode("utf-8")
    check("Signals" in text and "MTwelve" in text, "report pdf: no Signals table")


def got_word(conf, trace):
    return values_of(conf, trace)[("INTEL", "Word")][4]


if __name__ == "__main__":
    sys.exit(main())
