#!/usr/bin/env python3
"""Reference model of `ktconf check`, kept deliberately plain.

Given a configuration folder it reads ParGen.xml, Receive_Frame.xml and
Send_Frame.xml and returns, per document, None when it loads and passes its
rules, XML_ERROR when it is not well-formed, or the message of the first rule
that fails (English texts). Run as a script it prints the three lines the way
ktconf does.
"""

import os
import re
import sys
from xml.dom import minidom, Node
from xml.parsers.expat import ExpatError

XML_ERROR = object()
TOO_MANY_ROWS = object()  # a frame document with more rows than a table holds
TABLE_ROWS_MAX = 512
NEVER_SAVED = ("The communication parameters were never saved: open Set Communication "
               "and save them first")

TEXT = {
    445: "Error EtherNet/IP!! IP Address 1 must be between 0 and 255",
    446: "Error EtherNet/IP!! IP Address 2 must be between 0 and 255",
    447: "Error EtherNet/IP!! IP Address 3 must be between 0 and 255",
    448: "Error EtherNet/IP!! IP Address 4 must be between 0 and 255",
    449: "Error EtherNet/IP!! SUBNET Mask 1 must be between 0 and 255",
    450: "Error EtherNet/IP!! SUBNET Mask 2 must be between 0 and 255",
    451: "Error EtherNet/IP!! SUBNET Mask 3 must be between 0 and 255",
    452: "Error EtherNet/IP!! SUBNET Mask 4 must be between 0 and 255",
    453: "Error EtherNet/IP!! GATEWAY IP 1 must be between 0 and 255",
    454: "Error EtherNet/IP!! GATEWAY IP 2 must be between 0 and 255",
    455: "Error EtherNet/IP!! GATEWAY IP 3 must be between 0 and 255",
    456: "Error EtherNet/IP!! GATEWAY IP 4 must be between 0 and 255",
    457: "Error EtherNet/IP!! PORT must be equal to 44818",
    458: "Error EtherNet/IP!! Number Byte Input must be between 0 and ",
    459: "Error EtherNet/IP!! Number Byte Output must be between 0 and ",
    530: "Error J1939!! TimeOut Data must be between 0 and 255 seconds",
    531: "Error J1939!! Device ID must be between 0 and 255",
    1515: "Error in row ",
    1516: "!! Data Page must be 0 or 1",
    1517: "!! PGN must be between 0x0000 and 0xFFFF",
    1518: "!! Source Address must be between 0 and 255",
    1519: "!! Start Byte must be between 0 and 1785",
    1520: "!! Start Byte plus Number Bytes must be between 0 and 1785",
    1521: "Error!! Too many bytes of data, the max number is ",
    1523: "!! Start Byte and Number Bytes must be both compiled",
    1524: "!! The Start Byte must be between 0 and 7",
    1525: "!! The Number Bytes must be between 1 and 8",
    1526: "!! The Number Bytes plus Start Byte must be minor of 9",
    1616: "Error in row ",
    1617: "!! Priority must be between 0 and 7",
    1618: "!! Data Page must be 0 or 1",
    1619: "!! PGN must be between 0x00000 and 0x1FFFF",
    1620: "!! Source Address must be between 0 and 255",
    1621: "!! Num Byte must be between 1 and",
    1622: "Error!! Too many bytes of data, the max number is ",
    1623: "!! Send Timer must be between 1 and 65535 ms",
    1650: "!! PGN is empty but the row has a Priority",
    1651: "!! Data Page must be a number",
}

# --- numbers -------------------------------------------------------------

NUMBER = re.compile(r" *([+-]?)(?:(?:\$|0[xX]|[xX])([0-9A-Fa-f]+)|([0-9]+))")


def number(text, fallback=-1):
    """Integer text: blanks, sign, decimal or prefixed hex, 32-bit signed."""
    m = NUMBER.fullmatch(text)
    if not m:
        return fallback
    value = int(m.group(2), 16) if m.group(2) is not None else int(m.group(3))
    if m.group(1) == "-":
        value = -value
    if value < -2**31 or value > 2**31 - 1:
        return fallback
    return value


def blank(text):
    return all(ord(c) <= 32 for c in text)


# --- reading documents ---------------------------------------------------

class Node_View:
    """A node as the reader sees it: name, kind, attributes, children."""

    def __init__(self, kind, name="", attributes=None, children=None, data=""):
        self.kind = kind  # "element", "text", "other"
        self.name = name
        self.attributes = attributes or {}
        self.children = children or []
        self.data = data


def view(node):
    if node.nodeType == Node.ELEMENT_NODE:
        attributes = {a.name: a.value for a in node.attributes.values()}
        return Node_View("element", node.tagName, attributes, children_of(node))
    if node.nodeType in (Node.TEXT_NODE, Node.CDATA_SECTION_NODE):
        return Node_View("text", data=node.data)
    return Node_View("other")


def children_of(node):
    # White space alone between tags is not a node.
    return [view(c) for c in node.childNodes
            if not (c.nodeType == Node.TEXT_NODE and c.data.strip(" \t\r\n") == "")]


def read_root(path):
    """None when there is no file, XML_ERROR when not well-formed, else the
    first top-level node."""
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        raw = f.read()
    try:
        dom = minidom.parseString(raw)
    except ExpatError:
        return XML_ERROR
    if re.match(rb"<\?xml[ \t\r\n?]", raw):
        return Node_View("other")  # the declaration comes first
    tops = children_of(dom)
    return tops[0] if tops else Node_View("other")


def key_text(root, key):
    """Text of the first child element `key` when it is one piece of text."""
    for child in root.children:
        if child.kind == "element" and child.name == key:
            if not child.children:
                return ""
            if len(child.children) == 1 and child.children[0].kind == "text":
                return child.children[0].data
            return None
    return None


# --- parameters ----------------------------------------------------------

PARGEN_DEFAULTS = [
    ("Eth_IP1", "192"), ("Eth_IP2", "168"), ("Eth_IP3", "0"), ("Eth_IP4", "5"),
    ("Eth_SM1", "255"), ("Eth_SM2", "255"), ("Eth_SM3", "255"), ("Eth_SM4", "0"),
    ("Eth_GAT1", "192"), ("Eth_GAT2", "168"), ("Eth_GAT3", "0"), ("Eth_GAT4", "1"),
    ("Eth_EN_GAT", "0"), ("Eth_PORT", "44818"), ("Eth_NumByte_IN", "496"),
    ("Eth_NumByte_OUT", "496"), ("Can_Baud", "5"), ("Can_TimeOut", "0"),
    ("Can_Peer", "0"), ("J1939_ID", "0"),
]


def load_pargen(path):
    root = read_root(path)
    if root is XML_ERROR:
        return XML_ERROR
    values = dict(PARGEN_DEFAULTS)
    if root is not None:
        for key, _ in PARGEN_DEFAULTS:
            text = key_text(root, key)
            if text is not None:
                values[key] = text
    values["Eth_EN_GAT"] = values["Eth_EN_GAT"] == "1"
    values["Can_Peer"] = values["Can_Peer"] == "1"
    return values


def check_pargen(p):
    def bad(key, low, high):
        return not low <= number(p[key]) <= high

    for i, key in enumerate(["Eth_IP1", "Eth_IP2", "Eth_IP3", "Eth_IP4",
                             "Eth_SM1", "Eth_SM2", "Eth_SM3", "Eth_SM4"]):
        if bad(key, 0, 255):
            return TEXT[445 + i]
    if p["Eth_EN_GAT"]:
        for i, key in enumerate(["Eth_GAT1", "Eth_GAT2", "Eth_GAT3", "Eth_GAT4"]):
            if bad(key, 0, 255):
                return TEXT[453 + i]
    if bad("Eth_PORT", 44818, 44818):
        return TEXT[457]
    if bad("Eth_NumByte_IN", 0, 500):
        return TEXT[458] + "500"
    if bad("Eth_NumByte_OUT", 0, 496):
        return TEXT[459] + "496"
    if bad("Can_TimeOut", 0, 255):
        return TEXT[530]
    if bad("J1939_ID", 0, 255):
        return TEXT[531]
    return None


def byte_limit(path, key):
    root = read_root(path)
    if root is None or root is XML_ERROR:
        return 496
    text = key_text(root, key)
    return 496 if text is None else number(text, 496)


# --- frame tables --------------------------------------------------------

def load_rows(path, fill):
    """The rows that the document holds, each a dict; TOO_MANY_ROWS past 512."""
    root = read_root(path)
    if root is XML_ERROR:
        return XML_ERROR
    if root is None:
        return []
    if len(root.children) > TABLE_ROWS_MAX:
        return TOO_MANY_ROWS
    return [fill(node.attributes) for node in root.children]


def receive_fill(a):
    row = {k: a.get(k, "") for k in ("DataPage", "PGN", "SA", "TP_Start", "TP_NByte", "Mnemonic")}
    row["TP"] = a.get("TP", "N")
    row["Delete"] = a.get("Delete", "N")
    return row


def transmit_fill(a):
    row = {k: a.get(k, "") for k in ("Priority", "DataPage", "PGN", "SA", "TP_NumByte",
                                      "Send_Timer", "Mnemonic")}
    if row["TP_NumByte"] == "":
        row["TP_NumByte"] = "8"
    for k in ("On_Request", "On_Data_Change", "On_Timer"):
        row[k] = a.get(k, "N")
    return row


def check_receive(rows, limit):
    total = 0
    for r, row in enumerate(rows, start=1):
        if row["PGN"] == "":
            break

        def fail(n):
            return TEXT[1515] + str(r) + TEXT[n]

        if row["DataPage"] == "":
            return fail(1516)
        if not 0 <= number(row["PGN"]) <= 65535:
            return fail(1517)
        if not 0 <= number(row["SA"]) <= 255:
            return fail(1518)
        if row["TP"] == "Y":
            start = number(row["TP_Start"])
            if not 0 <= start <= 1785:
                return fail(1519)
            count = number(row["TP_NByte"])
            if count < 0 or start + count > 1785:
                return fail(1520)
        else:
            start_blank, count_blank = blank(row["TP_Start"]), blank(row["TP_NByte"])
            if start_blank and count_blank:
                count = 8
            elif start_blank or count_blank:
                return fail(1523)
            else:
                start = number(row["TP_Start"])
                count = number(row["TP_NByte"])
                if not 0 <= start <= 7:
                    return fail(1524)
                if not 1 <= count <= 8:
                    return fail(1525)
                if start + count > 8:
                    return fail(1526)
        total += count
        if total > limit:
            return TEXT[1521] + str(limit)
    return None


def check_transmit(rows, limit):
    total = 0
    for r, row in enumerate(rows, start=1):
        def fail(n):
            return TEXT[1616] + str(r) + TEXT[n]

        if row["PGN"] == "":
            if row["Priority"] == "":
                break
            return fail(1650)

        if not 0 <= number(row["Priority"]) <= 7:
            return fail(1617)
        if row["DataPage"] == "":
            return fail(1618)
        if number(row["DataPage"], None) is None:
            return fail(1651)
        if not 0 <= number(row["PGN"]) <= 131071:
            return fail(1619)
        if not 0 <= number(row["SA"]) <= 255:
            return fail(1620)
        count = number(row["TP_NumByte"])
        if not 1 <= count <= limit:
            return fail(1621) + str(limit)
        total += count
        if total > limit:
            return TEXT[1622] + str(limit)
        if row["On_Timer"] == "Y" and not 1 <= number(row["Send_Timer"]) <= 65535:
            return fail(1623)
    return None


def rows_after_end(rows, key):
    """The compiler takes every row; refuse the row that ends the table and
    any after it."""
    for r, row in enumerate(rows, start=1):
        if row[key] == "":
            return (f"row {r} has no {key} and ends the table, but the document holds "
                    f"{len(rows)} rows; the compile would take row {r} onward unchecked")
    return None


def table_verdict(rows, check, limit, key):
    if rows is XML_ERROR or rows is TOO_MANY_ROWS:
        return rows
    return check(rows, limit) or rows_after_end(rows, key)


# --- the three verdicts --------------------------------------------------

def check_folder(folder):
    """[(document name, verdict)] with verdict None, XML_ERROR or a message."""
    pargen_path = os.path.join(folder, "ParGen.xml")
    out = []
    if not os.path.exists(pargen_path):
        # Defaults would make a device unreachable: the parameters must be
        # saved once before anything is compiled.
        out.append(("ParGen.xml", NEVER_SAVED))
    else:
        p = load_pargen(pargen_path)
        out.append(("ParGen.xml", p if p is XML_ERROR else check_pargen(p)))
    rows = load_rows(os.path.join(folder, "Receive_Frame.xml"), receive_fill)
    out.append(("Receive_Frame.xml",
                table_verdict(rows, check_receive, byte_limit(pargen_path, "Eth_NumByte_IN"), "PGN")))
    rows = load_rows(os.path.join(folder, "Send_Frame.xml"), transmit_fill)
    out.append(("Send_Frame.xml",
                table_verdict(rows, check_transmit, byte_limit(pargen_path, "Eth_NumByte_OUT"), "Priority")))
    return out


def holds_configuration(folder):
    """False when none of the three documents is there."""
    return any(os.path.exists(os.path.join(folder, name))
               for name in ("ParGen.xml", "Receive_Frame.xml", "Send_Frame.xml"))


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        print("usage: check_reference.py CONFIG_DIR", file=sys.stderr)
        return 2
    if not holds_configuration(argv[1]):
        print("no configuration in " + argv[1], file=sys.stderr)
        return 1
    verdicts = check_folder(argv[1])
    for name, v in verdicts:
        shown = ("OK" if v is None else "XML error" if v is XML_ERROR
                 else "too many rows" if v is TOO_MANY_ROWS else v)
        print(f"{name}: {shown}")
    return 0 if all(v is None for _, v in verdicts) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
