#!/usr/bin/env python3
"""Compares `ktconf check` with the reference model on random configurations.

usage: check_compare.py KTCONF [--cases N] [--seed S]

Each case is a folder with up to three documents whose values lie around the
rule bounds (blanks, hex, junk text, rows after the end of a table, missing
attributes, other nodes as rows, a declaration first, broken XML). The three
output lines and the exit status of ktconf must match the reference.
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_reference as ref  # noqa: E402

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fixtures", "documents")


def esc(text, attribute):
    out = []
    for c in text:
        if c == "&":
            out.append("&amp;")
        elif c == "<":
            out.append("&lt;")
        elif c == ">":
            out.append("&gt;")
        elif c == '"' and attribute:
            out.append("&quot;")
        elif ord(c) < 32:
            out.append(f"&#{ord(c)};")
        else:
            out.append(c)
    return "".join(out)


class Values:
    def __init__(self, rnd):
        self.rnd = rnd

    def spelled(self, n):
        """A number in one of the spellings the integer rule accepts."""
        rnd = self.rnd
        if n < 0:
            return "-" + self.spelled(-n) if rnd.random() < 0.3 else str(n)
        form = rnd.choice(["dec"] * 6 + ["blank", "plus", "zeros", "$", "0x", "x", "X", "0X"])
        if form == "dec":
            return str(n)
        if form == "blank":
            return " " * rnd.randint(1, 3) + str(n)
        if form == "plus":
            return "+" + str(n)
        if form == "zeros":
            return "00" + str(n)
        return form + rnd.choice(["%x", "%X", "%04X"]) % n

    def junk(self):
        return self.rnd.choice([
            "", " ", "  ", "abc", "1 ", " 1 ", "1a", "--1", "+-1", "0x", "$", "x", "+", "-", "1.5",
            "1e3", "99999999999", "-2147483648", "2147483647", "2147483648", "0x80000000",
            "-0x80000000", "a&b", "<1>", "\"q\"", "\t3", "3\t", "\u00e47",
        ])

    def around(self, low, high, p_valid=0.85):
        """A value near the range low..high, sometimes outside, sometimes junk."""
        rnd = self.rnd
        roll = rnd.random()
        if roll < p_valid:
            n = rnd.choice([low, high, rnd.randint(low, high), rnd.randint(low, high)])
            return self.spelled(n)
        if roll < p_valid + (1 - p_valid) * 0.6:
            return self.spelled(rnd.choice([low - 1, high + 1, low - rnd.randint(1, 1000),
                                            high + rnd.randint(1, 100000)]))
        return self.junk()


PARGEN_RANGES = [
    ("Eth_IP1", 0, 255), ("Eth_IP2", 0, 255), ("Eth_IP3", 0, 255), ("Eth_IP4", 0, 255),
    ("Eth_SM1", 0, 255), ("Eth_SM2", 0, 255), ("Eth_SM3", 0, 255), ("Eth_SM4", 0, 255),
    ("Eth_GAT1", 0, 255), ("Eth_GAT2", 0, 255), ("Eth_GAT3", 0, 255), ("Eth_GAT4", 0, 255),
    ("Eth_EN_GAT", None, None), ("Eth_PORT", 44818, 44818), ("Eth_NumByte_IN", 0, 500),
    ("Eth_NumByte_OUT", 0, 496), ("Can_Baud", -1, 9), ("Can_TimeOut", 0, 255),
    ("Can_Peer", None, None), ("J1939_ID", 0, 255),
]


def root_prefix(rnd):
    roll = rnd.random()
    if roll < 0.03:
        return '<?xml version="1.0" encoding="UTF-8"?>'
    if roll < 0.05:
        return "<!--first-->"
    return ""


def broken(text, rnd):
    cut = rnd.randint(1, max(1, len(text) - 1))
    return text[:cut] if rnd.random() < 0.5 else text.replace(">", "", 1)


def make_pargen(v, p_valid):
    rnd = v.rnd
    parts = []
    for key, low, high in PARGEN_RANGES:
        roll = rnd.random()
        if roll < 0.05:
            continue  # key missing
        if low is None:
            value = rnd.choice(["1", "1", "0", "true", " 1", ""])
        elif key in ("Eth_NumByte_IN", "Eth_NumByte_OUT") and rnd.random() < 0.5:
            value = v.spelled(rnd.choice([8, 16, 40, 100, 200, 400, 496]))  # small limits for the tables
        else:
            value = v.around(low, high, p_valid)
        if roll < 0.08:
            parts.append(f"<{key}>{esc(value, False)}<!--c--></{key}>")  # not a single text
        elif value == "" and rnd.random() < 0.5:
            parts.append(f"<{key}/>")
        else:
            parts.append(f"<{key}>{esc(value, False)}</{key}>")
        if rnd.random() < 0.03:
            parts.append(f"<{key}>{esc(v.junk(), False)}</{key}>")  # a second element is ignored
    if rnd.random() < 0.1:
        parts.insert(rnd.randint(0, len(parts)), "<Modbus_Baud>3</Modbus_Baud>")
    rnd.shuffle(parts) if rnd.random() < 0.1 else None
    root = "Par_Gen" if rnd.random() < 0.9 else "Other"
    return root_prefix(rnd) + f"<{root}>" + "".join(parts) + f"</{root}><!--SW_VERSION = 1.202-->"


def blank_text(rnd):
    return rnd.choice(["", " ", "  ", "\t", " \t "])


def receive_row(v, p_valid):
    rnd = v.rnd
    tp = rnd.choice(["Y", "Y", "N", "N", "N", "", "y", " Y"])
    if tp == "Y":
        start = v.around(0, 1785, p_valid) if rnd.random() < 0.5 else v.around(1775, 1785, p_valid)
        count = v.around(0, 12, p_valid)
    else:
        roll = rnd.random()
        if roll < 0.4:
            start, count = blank_text(rnd), blank_text(rnd)
        elif roll < 0.5:
            start, count = (blank_text(rnd), v.around(0, 8)) if rnd.random() < 0.5 else (v.around(0, 8), blank_text(rnd))
        else:
            start, count = v.around(0, 7, p_valid), v.around(1, 8, p_valid)
    return {
        "DataPage": rnd.choice(["0", "1"]) if rnd.random() < p_valid else rnd.choice(["", "7", " "]),
        "PGN": v.around(0, 65535, p_valid),
        "SA": v.around(0, 255, p_valid),
        "TP": tp, "TP_Start": start, "TP_NByte": count,
        "Delete": rnd.choice(["Y", "N", ""]),
        "Mnemonic": rnd.choice(["", "speed", "a & b < c \"d\" 'e' >", "\u00e4\u00df"]),
    }


def transmit_row(v, p_valid):
    rnd = v.rnd
    return {
        "Priority": v.around(0, 7, p_valid),
        "DataPage": rnd.choice(["0", "1"]) if rnd.random() < p_valid else rnd.choice(["", "9", "x", " ", "0x1"]),
        "PGN": v.around(0, 131071, p_valid),
        "SA": v.around(0, 255, p_valid),
        "TP_NumByte": v.around(1, 8, p_valid) if rnd.random() < 0.8 else v.around(1, 496, p_valid),
        "On_Request": rnd.choice(["Y", "N", ""]),
        "On_Data_Change": rnd.choice(["Y", "N", ""]),
        "On_Timer": rnd.choice(["Y", "Y", "N", "", "y"]),
        "Send_Timer": v.around(1, 65535, p_valid),
        "Mnemonic": rnd.choice(["", "out1", "<&>\"'"]),
    }


def make_table(v, p_valid, make_row):
    rnd = v.rnd
    n = rnd.choice([0, 1, 2, 5, 10, 30, 61, 62, 62, 62, 70, 100, 300, 512, 513])
    # Sometimes one row without a PGN: it ends the table, and as the compile
    # would take it and any row after it unchecked, the document is refused.
    end_at = rnd.randrange(n) if n and rnd.random() < 0.2 else None
    nodes = []
    for i in range(n):
        roll = rnd.random()
        if roll < 0.002:
            nodes.append("<!--note-->")  # any node is a row
            continue
        row = make_row(v, p_valid)
        if i == end_at:
            row["PGN"] = ""
            if "Priority" in row and rnd.random() < 0.7:
                row["Priority"] = ""
        if roll > 0.97:
            del row[rnd.choice(list(row))]  # missing attribute
        keys = list(row)
        if rnd.random() < 0.05:
            rnd.shuffle(keys)
        attrs = "".join(f' {k}="{esc(row[k], True)}"' for k in keys)
        name = "row" if rnd.random() < 0.97 else "item"
        nodes.append(f"<{name}{attrs}/>")
    root = "Receive_J1939"
    return root_prefix(rnd) + f"<{root}>" + "".join(nodes) + f"</{root}><!--SW_VERSION = 1.202-->"


def write_case(folder, rnd):
    v = Values(rnd)
    p_valid = rnd.choice([0.8, 0.95, 0.995, 1.0])
    docs = {
        "ParGen.xml": lambda: make_pargen(v, p_valid),
        "Receive_Frame.xml": lambda: make_table(v, p_valid, receive_row),
        "Send_Frame.xml": lambda: make_table(v, p_valid, transmit_row),
    }
    for name, make in docs.items():
        if rnd.random() < 0.1:
            continue  # document missing
        text = make()
        if rnd.random() < 0.03:
            text = broken(text, rnd)
        with open(os.path.join(folder, name), "w", encoding="utf-8", newline="") as f:
            f.write(text)


def expected_lines(folder):
    if not ref.holds_configuration(folder):
        return None, 1
    verdicts = ref.check_folder(folder)
    return verdicts, (0 if all(x is None for _, x in verdicts) else 1)


def matches(verdicts, lines):
    if verdicts is None:
        return lines == []
    if len(lines) != 3:
        return False
    for (name, verdict), line in zip(verdicts, lines):
        prefix = name + ": "
        if not line.startswith(prefix):
            return False
        shown = line[len(prefix):]
        if verdict is ref.XML_ERROR:
            # The XML layer's own message: names the file and the position.
            if name not in shown or "offset" not in shown:
                return False
        elif verdict is ref.TOO_MANY_ROWS:
            if name not in shown or "at most 512" not in shown:
                return False
        elif shown != ("OK" if verdict is None else verdict):
            return False
    return True


def run(ktconf, folder):
    done = subprocess.run([ktconf, "check", folder], capture_output=True, text=True, encoding="utf-8")
    return done.stdout.splitlines(), done.returncode


def fixed_cases(ktconf):
    """Usage errors and one hand-made configuration with known answers."""
    failures = []
    # 2 for wrong usage; 1 for a folder that is not there or holds nothing.
    for args, want in (([], 2), (["a", "b"], 2),
                       ([os.path.join(tempfile.gettempdir(), "no-such-folder-kt")], 1)):
        done = subprocess.run([ktconf, "check"] + args, capture_output=True, text=True)
        if done.returncode != want or done.stdout:
            failures.append(f"usage {args}: status {done.returncode}, output {done.stdout!r}")
    with tempfile.TemporaryDirectory(prefix="ktconf-empty-") as empty:
        with open(os.path.join(empty, "notes.txt"), "w") as f:
            f.write("no documents here")
        done = subprocess.run([ktconf, "check", empty], capture_output=True, text=True)
        if done.returncode != 1 or done.stdout or "no configuration" not in done.stderr:
            failures.append(f"folder without documents: status {done.returncode}, "
                            f"output {done.stdout!r}, message {done.stderr!r}")
    folder = os.path.join(FIXTURES, "faulty_configuration")
    want = [
        "ParGen.xml: OK",
        "Receive_Frame.xml: Error in row 2!! The Number Bytes must be between 1 and 8",
        "Send_Frame.xml: Error in row 1!! Num Byte must be between 1 and16",
    ]
    lines, status = run(ktconf, folder)
    if lines != want or status != 1:
        failures.append(f"faulty_configuration: {lines} status {status}")
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("ktconf")
    parser.add_argument("--cases", type=int, default=300)
    parser.add_argument("--seed", type=int, default=40815)
    args = parser.parse_args()

    failures = fixed_cases(args.ktconf)
    passed = 0
    rnd = random.Random(args.seed)
    with tempfile.TemporaryDirectory(prefix="ktconf-check-") as top:
        for i in range(args.cases):
            folder = os.path.join(top, f"case{i:04d}")
            os.mkdir(folder)
            write_case(folder, rnd)
            verdicts, status = expected_lines(folder)
            lines, got_status = run(args.ktconf, folder)
            if matches(verdicts, lines) and got_status == status:
                passed += 1
                continue
            shown = ["no configuration"] if verdicts is None else [
                "OK" if x is None else "XML error" if x is ref.XML_ERROR
                else "too many rows" if x is ref.TOO_MANY_ROWS else x for _, x in verdicts]
            failures.append(f"case {i}: expected {shown} status {status}, got {lines} status {got_status}")
            if len(failures) <= 5:
                for name in sorted(os.listdir(folder)):
                    with open(os.path.join(folder, name), encoding="utf-8") as f:
                        failures.append(f"  {name}: {f.read()}")
    for f in failures:
        print(f)
    failed = sum(1 for f in failures if not f.startswith("  "))
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
