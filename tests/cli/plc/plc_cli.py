#!/usr/bin/env python3
"""ktconf plc as a user runs it: every file read back and its logic run.

Usage: plc_cli.py KTCONF EXAMPLE_CONFIG_DIR

- Layout: the structured text is parsed with a grammar of its subset
  (python3-lark), PLCopen and L5X with xml.etree; each data type's members,
  in order, must have the offsets and sizes of `ktconf map` (gaps as
  Spare_<offset>, the total Eth_NumByte_IN / _OUT), on the example and on
  our signals configuration.
- Names: a table of hostile mnemonics gives names valid for every target
  and unique; the descriptions come back whole from the XML and the
  comments close nowhere early.
- Decode: the generated statements (IEC function block from the .st file
  and from the PLCopen body, Logix routine text) run on the input array of
  `ktconf replay --final` and must give `ktconf replay --values`, in traces
  with not-available, error, reserved and signed edge values.
- Encode: the output function blocks write values, clamped values and
  invalid values (all ones); the bits are read back at the places `ktconf
  signals` gives, and every other bit stays as it was.
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixture  # noqa: E402
import st_run  # noqa: E402

KTCONF, EXAMPLE = sys.argv[1], sys.argv[2]
TC6 = "{http://www.plcopen.org/xml/tc6_0201}"
XHTML = "{http://www.w3.org/1999/xhtml}"
NAME_RE = re.compile(r"^[A-Za-z](?:_?[A-Za-z0-9])*$")
RESERVED = {"END_STRUCT", "STRUCT", "TYPE", "END_TYPE", "IF", "VAR", "REAL", "BYTE", "AND", "OR", "NOT", "ARRAY"}
HOSTILE = ["", "Öl-Temperatur ÄÜ", "12 Volt", "A" * 60, "a__b", "END_STRUCT",
           "x]]>y <b>&amp; *) (* z", "Spare_72", "dup", "DUP"]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what, file=sys.stderr)


def run(*args):
    done = subprocess.run([KTCONF, *args], capture_output=True)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def array_sizes(conf):
    text = open(os.path.join(conf, "ParGen.xml"), encoding="utf-8").read()
    return (int(re.search(r"<Eth_NumByte_IN>(\d+)<", text).group(1)),
            int(re.search(r"<Eth_NumByte_OUT>(\d+)<", text).group(1)))


def expected_layout(conf):
    """(offset, size, row) per member of each array, gaps as row 0."""
    code, out, err = run("map", conf)
    check(code == 0, f"map {conf}: {err}")
    sizes = dict(zip(("in", "out"), array_sizes(conf)))
    rows = {"in": [], "out": []}
    for line in out.splitlines()[1:]:
        f = line.split("\t")
        rows[f[0]].append((int(f[1]), int(f[2]) - int(f[1]) + 1, int(f[3])))
    layout = {}
    for arr in ("in", "out"):
        members, cursor = [], 0
        for first, size, row in rows[arr]:
            if first > cursor:
                members.append((cursor, first - cursor, 0))
            members.append((first, size, row))
            cursor = first + size
        if cursor < sizes[arr]:
            members.append((cursor, sizes[arr] - cursor, 0))
        layout[arr] = members
    return layout


def check_members(label, members, expected):
    """members: (name, size, description) in order."""
    offset, got = 0, []
    for name, size, _ in members:
        got.append((offset, size))
        offset += size
    check(got == [(o, s) for o, s, _ in expected], f"{label}: members {got}, map says {expected}")
    names = [m[0] for m in members]
    for (name, size, desc), (o, s, row) in zip(members, expected):
        if row == 0:
            check(name.startswith("Spare_"), f"{label}: gap at {o} named {name}")
        else:
            check(f"Row {row}," in desc and (f"array bytes {o}..{o + s - 1}" in desc or s == 1),
                  f"{label}: description of {name}: {desc!r}")
    check_names(label, names)


def check_names(label, names):
    for n in names:
        check(bool(NAME_RE.match(n)) and len(n) <= 40 and n.upper() not in RESERVED, f"{label}: name {n!r}")
    upper = [n.upper() for n in names]
    check(len(set(upper)) == len(upper), f"{label}: names not unique: {names}")


def st_types(text):
    tree = st_run.parse(text)
    types = {}
    for t in tree.find_data("type_decl"):
        name = str(t.children[1])
        members = []
        for m in t.children[2:]:
            mname, lo, hi, base = (str(x) for x in m.children)
            check(lo == "0" and base == "BYTE", f"st {name}.{mname}: ARRAY[{lo}..{hi}] OF {base}")
            members.append((mname, int(hi) + 1, ""))
        types[name] = members
    # descriptions: the comment after each member line
    for line in text.splitlines():
        m = re.match(r"\s+(\w+) : ARRAY\[0\.\.(\d+)\] OF BYTE; \(\* (.*) \*\)$", line)
        if m:
            for members in types.values():
                for i, (n, s, d) in enumerate(members):
                    if n == m.group(1) and not d:
                        members[i] = (n, s, m.group(3))
                        break
    return tree, types


def plcopen_types(root):
    types = {}
    for dt in root.iter(TC6 + "dataType"):
        members = []
        for v in dt.find(TC6 + "baseType").find(TC6 + "struct").findall(TC6 + "variable"):
            arr = v.find(TC6 + "type").find(TC6 + "array")
            dim = arr.find(TC6 + "dimension")
            check(arr.find(TC6 + "baseType").find(TC6 + "BYTE") is not None, "plcopen: member not BYTE")
            check(dim.get("lower") == "0", "plcopen: lower bound")
            doc = v.find(TC6 + "documentation").find(XHTML + "p").text
            members.append((v.get("name"), int(dim.get("upper")) + 1, doc))
        types[dt.get("name")] = members
    return types


def l5x_types(root):
    types, values = {}, {}
    for dt in root.iter("DataType"):
        members = []
        for m in dt.find("Members").findall("Member"):
            members.append((m.get("Name"), m.get("DataType"), int(m.get("Dimension")), m.get("Hidden"),
                            (m.findtext("Description") or ""), m.get("Target"), m.get("BitNumber")))
        types[dt.get("Name")] = members
    return types


def check_plcopen_structure(root, label):
    check(root.tag == TC6 + "project", f"{label}: root {root.tag}")
    order = [c.tag.replace(TC6, "") for c in root]
    check(order[:4] == ["fileHeader", "contentHeader", "types", "instances"], f"{label}: project children {order}")
    fh = root.find(TC6 + "fileHeader")
    for a in ("companyName", "productName", "productVersion", "creationDateTime"):
        check(bool(fh.get(a)), f"{label}: fileHeader without {a}")
    check(re.match(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d", fh.get("creationDateTime") or "") is not None,
          f"{label}: creationDateTime {fh.get('creationDateTime')}")
    ch = root.find(TC6 + "contentHeader")
    check(bool(ch.get("name")), f"{label}: contentHeader without name")
    ci = ch.find(TC6 + "coordinateInfo")
    check(ci is not None and [c.tag.replace(TC6, "") for c in ci] == ["fbd", "ld", "sfc"],
          f"{label}: coordinateInfo")
    for c in (ci if ci is not None else []):
        s = c.find(TC6 + "scaling")
        check(s is not None and s.get("x") and s.get("y"), f"{label}: scaling of {c.tag}")
    types = root.find(TC6 + "types")
    check([c.tag.replace(TC6, "") for c in types] == ["dataTypes", "pous"], f"{label}: types children")
    check(root.find(TC6 + "instances").find(TC6 + "configurations") is not None, f"{label}: no configurations")
    for pou in root.iter(TC6 + "pou"):
        check(pou.get("pouType") == "functionBlock", f"{label}: pouType {pou.get('pouType')}")
        kids = [c.tag.replace(TC6, "") for c in pou]
        check(kids == ["interface", "body", "documentation"], f"{label}: pou children {kids}")
        for block in pou.find(TC6 + "interface"):
            for v in block:
                check([c.tag.replace(TC6, "") for c in v][:1] == ["type"], f"{label}: variable without type")
        check(pou.find(TC6 + "body").find(TC6 + "ST").find(XHTML + "p") is not None, f"{label}: ST body")


def check_l5x_structure(root, label):
    check(root.tag == "RSLogix5000Content", f"{label}: root {root.tag}")
    check(root.get("TargetType") == "DataType" and root.get("ContainsContext") == "true", f"{label}: target")
    rev = root.get("SoftwareRevision", "")
    check(re.match(r"^\d+\.\d+$", rev) is not None and float(rev) <= 24, f"{label}: SoftwareRevision {rev}")
    names = [d.get("Name") for d in root.iter("DataType")]
    check(root.get("TargetName") in names, f"{label}: TargetName {root.get('TargetName')} not among {names}")
    check([d.get("Use") for d in root.iter("DataType")].count("Target") == 1, f"{label}: one target type")
    ctl = root.find("Controller")
    check(ctl is not None and ctl.find("DataTypes") is not None, f"{label}: Controller/DataTypes")


def export(conf, fmt, root, extra=()):
    path = os.path.join(root, {"st": "out.st", "plcopen": "out.xml", "l5x": "out.L5X"}[fmt])
    code, out, err = run("plc", conf, "--format", fmt, "-o", path, *extra)
    check(code == 0, f"plc {fmt} {conf}: exit {code} {err}")
    return path


def layouts(conf, root, label, extra=()):
    """Reads all three formats back; returns the parsed pieces."""
    expected = expected_layout(conf)
    prefix = None
    st_path = export(conf, "st", root, extra)
    st_text = open(st_path, encoding="utf-8").read()
    tree, st = st_types(st_text)
    names = list(st)
    check(len(names) == 2 and names[0].endswith("_IN") and names[1].endswith("_OUT"), f"{label}: st types {names}")
    prefix = names[0][:-3]
    for arr, name in (("in", prefix + "_IN"), ("out", prefix + "_OUT")):
        check_members(f"{label} st {name}", st.get(name, []), expected[arr])
    check(st_text.count("{attribute 'pack_mode' := '1'}") == 2, f"{label}: pack_mode pragmas")
    xml_path = export(conf, "plcopen", root, extra)
    xroot = ET.parse(xml_path).getroot()
    check_plcopen_structure(xroot, f"{label} plcopen")
    po = plcopen_types(xroot)
    for arr, name in (("in", prefix + "_IN"), ("out", prefix + "_OUT")):
        check_members(f"{label} plcopen {name}", po.get(name, []), expected[arr])
        check([m[0] for m in po.get(name, [])] == [m[0] for m in st.get(name, [])], f"{label}: st and plcopen names")
    l5x_path = export(conf, "l5x", root, extra)
    lroot = ET.parse(l5x_path).getroot()
    check_l5x_structure(lroot, f"{label} l5x")
    lt = l5x_types(lroot)
    for arr, name in (("in", prefix + "_IN"), ("out", prefix + "_OUT")):
        members = lt.get(name, [])
        check(all(m[1] == "SINT" for m in members), f"{label}: l5x {name} members not SINT")
        check_members(f"{label} l5x {name}", [(m[0], m[2], m[4]) for m in members], expected[arr])
    logic = open(l5x_path[:-4] + "_logic.st", encoding="utf-8").read()
    return dict(prefix=prefix, st_text=st_text, st_tree=tree, st=st, plcopen=xroot, l5x=lt, logic=logic,
                po=po)


# ---------------------------------------------------------------- names

def hostile_names(root):
    conf = fixture.write_config(KTCONF, os.path.join(root, "h"), hostile_tx=HOSTILE)
    got = layouts(conf, os.path.join(root, "h"), "hostile")
    out_name = got["prefix"] + "_OUT"
    members = got["po"][out_name]
    by_row = [m for m in members if not m[0].startswith("Spare_") or "Unused" not in m[2]]
    # the descriptions come back whole from both XML files
    descs = [m[2] for m in members]
    l5x_descs = [m[4] for m in got["l5x"][out_name]]
    for mnemonic in HOSTILE[1:]:
        check(any("mnemonic " + mnemonic + "," in d for d in descs), f"plcopen: mnemonic {mnemonic!r} lost")
        check(any("mnemonic " + mnemonic + "," in d for d in l5x_descs), f"l5x: mnemonic {mnemonic!r} lost")
    # in structured text the comment must not close early: the parse of
    # the whole file succeeded, and no comment holds "*)" or "(*"
    for c in st_run.comments(got["st_text"]):
        check("(*" not in c, f"st: comment opens another: {c!r}")
    names = [m[0] for m in by_row]
    check("END_STRUCT" not in [n.upper() for n in names], "END_STRUCT used as a name")
    check(any(n.startswith("Row") and "12_Volt" in n for n in names), f"leading digits: {names}")
    check(any(len(n) == 40 and n.startswith("AAAA") for n in names), f"60 characters cut to 40: {names}")
    # a prefix that is no name is refused
    for bad in ("1abc", "END_STRUCT", "a__b", "x" * 29):
        code, _, _ = run("plc", conf, "--prefix", bad)
        check(code == 2, f"--prefix {bad!r}: exit {code}")
    code, out, _ = run("plc", conf, "--prefix", "Gw1", "--format", "st")
    check(code == 0 and "TYPE Gw1_IN :" in out, "--prefix Gw1")


# ---------------------------------------------------------------- signals

def signal_listing(conf):
    code, out, err = run("signals", conf)
    check(code == 0, f"signals: {err}")
    rows = []
    for line in out.splitlines()[1:]:
        f = line.split("\t")
        rows.append(dict(array=f[0], first=f[1], lsb=f[3], bits=int(f[4]), order=f[5], signed=f[6] == "yes",
                         factor=float(f[7]), offset=float(f[8]), row=int(f[10]), message=f[13], name=f[14],
                         captured=f[15]))
    return rows


def positions(lsb, bits, order):
    p, out = lsb, []
    for _ in range(bits):
        out.append(p)
        p = p - 15 if order == "motorola" and p % 8 == 7 else p + 1
    return out


def put_raw(data, lsb, bits, order, raw):
    for k, p in enumerate(positions(lsb, bits, order)):
        data[p // 8] = (data[p // 8] & ~(1 << (p % 8))) | (((raw >> k) & 1) << (p % 8))


def get_raw(data, lsb, bits, order):
    return sum(((data[p // 8] >> (p % 8)) & 1) << k for k, p in enumerate(positions(lsb, bits, order)))


CASES = [  # raw values by signal name, one trace each
    {"U8": 0x01, "U16": 770, "U32": 117835012, "B1": 1, "D2": 1, "N4": 5, "M16": 258, "MS16": 0xFC18, "S4": 0x5,
     "S12": 0x123, "M12": 1800, "S32": 0xFFFFFFFE, "US32": 4161209861, "L64": 72340172838076673, "Inside": 48},
    {"U8": 0xFF, "U16": 0xFE00, "U32": 0xFB000000, "B1": 0, "D2": 2, "N4": 15, "M16": 0xFFFF, "MS16": 0x8000,
     "S4": 0x8, "S12": 0x7FF, "M12": 0xFFF, "S32": 0x80000000, "US32": 0xFAFFFFFF, "L64": (1 << 64) - 1,
     "Inside": 0xFFF},
    {"U8": 0xFA, "U16": 0xFAFF, "U32": 0xFFFFFFFF, "B1": 1, "D2": 3, "N4": 14, "M16": 0xFC00, "MS16": 0x7FFF,
     "S4": 0x7, "S12": 0x800, "M12": 0, "S32": 0x7FFFFFFF, "US32": 0xFE000000, "L64": (1 << 53) + 1,
     "Inside": 0},
    {"U8": 0xFB, "U16": 0xFC00, "U32": 0xFAFFFFFF, "B1": 0, "D2": 0, "N4": 13, "M16": 0, "MS16": 0xFFFF,
     "S4": 0xF, "S12": 0xFFF, "M12": 0x800, "S32": 0xFFFFFFFF, "US32": 0x80000000, "L64": 0, "Inside": 0x7FF},
]


def trace_for(case, listing, root, n):
    """Frames putting the raw values in their messages, as the signals listing places them."""
    firsts = {}
    code, out, _ = run("map", os.path.dirname(root) if False else CONF)
    for line in out.splitlines()[1:]:
        f = line.split("\t")
        if f[0] == "in":
            firsts[int(f[3])] = int(f[1])
    frames = []
    for r, (pgn, sa, start, _) in enumerate(fixture.RX_ROWS, 1):
        data = [0] * 8
        shift = 8 * (firsts[r] - int(start or 0))
        for s in listing:
            if s["array"] == "in" and s["row"] == r and s["captured"] == "yes":
                put_raw(data, int(s["lsb"]) - shift, s["bits"], s["order"], case[s["name"]])
        frames.append((pgn, sa, data))
    path = os.path.join(root, f"case{n}.log")
    fixture.write_trace(path, frames)
    return path


def fb_env(fb, raw_type_members, raw_bytes, dialect_bytes):
    """Variables of an IEC function block from its declarations."""
    env, types = {}, {}
    for block in fb.find_data("var_block"):
        for decl in block.children[1:]:
            name, t = str(decl.children[0]), str(decl.children[1])
            types[name] = t
            if t.endswith("_IN") or t.endswith("_OUT"):
                env[name] = {}
                offset = 0
                for m, size, _ in raw_type_members[t]:
                    types[f"{name}.{m}"] = "BYTE"
                    env[name][m] = list(raw_bytes[offset:offset + size])
                    offset += size
            else:
                env[name] = {"BOOL": False, "LREAL": 0.0, "DINT": 0, "LWORD": 0}[t]
    return env, types


def fb_named(tree, name):
    for fb in tree.find_data("fb_decl"):
        if str(fb.children[0]) == name:
            return fb
    return None


def var_of(descriptions, message, name):
    """The variable whose description starts with 'NAME (MESSAGE,'."""
    for var, desc in descriptions.items():
        if desc.startswith(f"{name} ({message}, row"):
            return var
    return None


def iec_descriptions(fb):
    out = {}
    for line in fb_text_lines(fb):
        pass
    return out


def logix_env(got, raw_bytes, array):
    """Tags of both arrays; `array` ("In" or "Out") gets raw_bytes as SINTs."""
    prefix = got["prefix"]
    env, types = {}, {}
    for arr in ("In", "Out"):
        raw_tag, val_tag = f"{prefix}_{arr}_Raw", f"{prefix}_{arr}_Val"
        env[raw_tag], env[val_tag] = {}, {}
        offset = 0
        for name, t, dim, *_ in got["l5x"][f"{prefix}_{arr.upper()}"]:
            chunk = raw_bytes[offset:offset + dim] if arr == array else bytes(dim)
            env[raw_tag][name] = [b - 256 if b > 127 else b for b in chunk]
            types[f"{raw_tag}.{name}"] = "SINT"
            offset += dim
        for name, t, *_ in got["l5x"].get(f"{prefix}_{arr.upper()}_VAL", []):
            t = "BOOL" if t == "BIT" else t
            types[f"{val_tag}.{name}"] = t
            env[val_tag][name] = {"BOOL": False, "REAL": 0.0, "DINT": 0, "SINT": 0}[t]
    return env, types


def compare_decode(label, values, read, tolerance):
    """values: replay --values lines; read(message, name) -> (value, valid)."""
    for row, message, name, raw, value, unit, state in values:
        got = read(message, name)
        if got is None:
            check(False, f"{label}: no variable for {message}.{name}")
            continue
        ours, valid = got
        check(bool(valid) == (state == "valid"), f"{label}: {name} valid {valid}, replay says {state}")
        s = SIGNALS[(message, name)]
        exact = int(raw) * s["factor"] + s["offset"]
        if isinstance(ours, bool):
            check(int(ours) == int(raw), f"{label}: {name} = {ours}, raw {raw}")
        elif isinstance(ours, int):
            check(ours == int(raw), f"{label}: {name} = {ours}, raw {raw}")
        else:
            check(abs(ours - exact) <= tolerance * max(abs(exact), 1.0), f"{label}: {name} = {ours!r}, raw {raw} "
                  f"gives {exact!r}")
        if state == "valid":
            check(abs(float(value) - exact) <= 1e-9 * max(abs(exact), 1.0), f"{label}: replay value {value}")


def decode_checks(root):
    global CONF, SIGNALS
    base = os.path.join(root, "s")
    conf = fixture.write_config(KTCONF, base)
    CONF = conf
    got = layouts(conf, base, "signals")
    listing = signal_listing(conf)
    SIGNALS = {(s["message"], s["name"]): s for s in listing}
    prefix = got["prefix"]
    # IEC function blocks from the .st file and from the PLCopen body
    fb_st = fb_named(got["st_tree"], prefix + "_IN_Decode")
    check(fb_st is not None, "st: no decode function block")
    pou = [p for p in got["plcopen"].iter(TC6 + "pou") if p.get("name") == prefix + "_IN_Decode"]
    check(len(pou) == 1, "plcopen: no decode pou")
    body = pou[0].find(TC6 + "body").find(TC6 + "ST").find(XHTML + "p").text
    po_stmts = st_run.parse(body).children
    st_desc = {}
    for line in got["st_text"].splitlines():
        m = re.match(r"\s+(\w+) : (LREAL|DINT|BOOL); \(\* (.*) \*\)$", line)
        if m:
            st_desc[m.group(1)] = m.group(3)
    logix_desc = {m[0]: m[4] for m in got["l5x"].get(prefix + "_IN_VAL", [])}
    logix_types = {m[0]: m[1] for m in got["l5x"].get(prefix + "_IN_VAL", [])}
    logic_tree = st_run.parse(got["logic"])
    check(logix_types.get("W") == "DINT", "l5x: values type without its work DINT")
    for n, case in enumerate(CASES):
        trace = trace_for(case, listing, base, n)
        code, out, err = run("replay", conf, trace, "--final")
        check(code == 0, f"replay --final: {err}")
        array = bytes.fromhex(out.strip())
        code, out, err = run("replay", conf, trace, "--values")
        values = [l.split("\t") for l in out.splitlines()[1:]]
        check(len(values) == 15 and all(v[6] != "not received" for v in values), f"case {n}: values {values}")
        for v in values:
            s = SIGNALS[(v[1], v[2])]
            want = case[v[2]]
            if s["signed"] and want >> (s["bits"] - 1):
                want -= 1 << s["bits"]
            check(int(v[3]) == want, f"case {n}: {v[2]} replay raw {v[3]}, the trace holds {want}")
        # IEC, both files
        for label, stmts in (("st", [c for c in fb_st.children[1:] if not (hasattr(c, "data") and c.data ==
                                                                            "var_block")]),
                             ("plcopen", po_stmts)):
            env, types = fb_env(fb_st, got["st"], array, None)
            m = st_run.Machine("iec", env, types)
            try:
                m.run(stmts)
            except st_run.Fault as e:
                check(False, f"{label} case {n}: {e}")
                continue
            compare_decode(f"{label} case {n}", values,
                           lambda msg, name: (lambda v: None if v is None else (env[v], env[v + "_Valid"]))(
                               var_of(st_desc, msg, name)), 1e-12)
        # Logix: the raw tag holds SINTs (-128..127)
        val_tag = prefix + "_In_Val"
        env, types = logix_env(got, array, "In")
        m = st_run.Machine("logix", env, types)
        try:
            m.run(logic_tree.children)
        except st_run.Fault as e:
            check(False, f"logix case {n}: {e}")
            continue
        vals = env[val_tag]
        logix_values = [v for v in values if SIGNALS[(v[1], v[2])]["bits"] <= 32]
        compare_decode(f"logix case {n}", logix_values,
                       lambda msg, name: (lambda v: None if v is None else (vals[v], vals[v + "_Valid"]))(
                           var_of(logix_desc, msg, name)), 2e-7)
    return conf, got, listing


# ---------------------------------------------------------------- encode

def encode_checks(conf, got, listing):
    prefix = got["prefix"]
    out_sigs = [s for s in listing if s["array"] == "out" and s["captured"] == "yes"]
    size = array_sizes(conf)[1]
    # (value, valid) per signal; None values pick the expected raw below
    inputs = {
        "T16": [(96.25, True), (9000.0, True), (-3.0, True), (5.0, False)],
        "TS12": [(-10.0, True), (-2000.0, True), (1013.5, True), (0.0, False)],
        "TM10": [(513, True), (2000, True), (0, True), (1, False)],
        "TB": [(True, True), (False, True), (True, True), (False, False)],
        "T8": [(-40.0, True), (210.0, True), (25.0, True), (0.0, False)],
        "T32": [(1234.5, True), (5e9, True), (0.001, True), (1.0, False)],
        "TS32": [(-2147483648, True), (2147483647, True), (-1, True), (7, False)],
    }

    def expected_raw(s, value, valid):
        bits = s["bits"]
        if not valid:
            return (1 << bits) - 1
        r = round((float(value) - s["offset"]) / s["factor"])
        if s["signed"]:
            r = max(-(1 << (bits - 1)), min((1 << (bits - 1)) - 1, r))
            return r & ((1 << bits) - 1)
        hi = (1 << bits) - 1
        if bits in (8, 16, 32):
            hi = (0xFA << (bits - 8)) | ((1 << (bits - 8)) - 1)
        return max(0, min(hi, r))

    fb = fb_named(got["st_tree"], prefix + "_OUT_Encode")
    check(fb is not None, "st: no encode function block")
    st_desc = {}
    for line in got["st_text"].splitlines():
        m = re.match(r"\s+(\w+) : (LREAL|DINT|BOOL); \(\* (.*) \*\)$", line)
        if m:
            st_desc[m.group(1)] = m.group(3)
    logix_desc = {m[0]: m[4] for m in got["l5x"].get(prefix + "_OUT_VAL", [])}
    logic_tree = st_run.parse(got["logic"])
    start = bytes([0xA5] * size)
    owned = set()
    for s in out_sigs:
        owned.update(positions(int(s["lsb"]), s["bits"], s["order"]))
    for k in range(4):
        # IEC
        env, types = fb_env(fb, got["st"], start, None)
        for s in out_sigs:
            v = var_of(st_desc, s["message"], s["name"])
            value, valid = inputs[s["name"]][k]
            env[v] = value if types[v] != "DINT" else int(value)
            env[v + "_Valid"] = valid
        try:
            st_run.Machine("iec", env, types).run(
                [c for c in fb.children[1:] if not (hasattr(c, "data") and c.data == "var_block")])
        except st_run.Fault as e:
            check(False, f"iec encode {k}: {e}")
            continue
        data = [b for m, _, _ in got["st"][prefix + "_OUT"] for b in env["Raw"][m]]
        check_encoded(f"iec encode {k}", data, out_sigs, inputs, k, expected_raw, owned, exact=True)
        # Logix
        raw_tag, val_tag = prefix + "_Out_Raw", prefix + "_Out_Val"
        env, types = logix_env(got, start, "Out")
        for s in out_sigs:
            v = var_of(logix_desc, s["message"], s["name"])
            value, valid = inputs[s["name"]][k]
            t = types[f"{val_tag}.{v}"]
            env[val_tag][v] = st_run.f32(float(value)) if t == "REAL" else (bool(value) if t == "BOOL" else int(value))
            env[val_tag][v + "_Valid"] = valid
        try:
            st_run.Machine("logix", env, types).run(logic_tree.children)
        except st_run.Fault as e:
            check(False, f"logix encode {k}: {e}")
            continue
        data = [b & 0xFF for m, *_ in got["l5x"][prefix + "_OUT"] for b in env[raw_tag][m]]
        check_encoded(f"logix encode {k}", data, out_sigs, inputs, k, expected_raw, owned, exact=False,
                      real={s["name"] for s in out_sigs
                            if types.get(f"{val_tag}.{var_of(logix_desc, s['message'], s['name'])}") == "REAL"})


def check_encoded(label, data, out_sigs, inputs, k, expected_raw, owned, exact, real=()):
    for s in out_sigs:
        value, valid = inputs[s["name"]][k]
        want = expected_raw(s, value, valid)
        got = get_raw(data, int(s["lsb"]), s["bits"], s["order"])
        if exact or s["name"] not in real or not valid:
            check(got == want, f"{label}: {s['name']} raw {got:#x}, want {want:#x}")
        else:
            # a 32-bit float carries 24 bits: the raw may be off by that much
            check(abs(got - want) <= max(1, want * 2 ** -23), f"{label}: {s['name']} raw {got}, want {want}")
    for p in range(len(data) * 8):
        if p not in owned:
            check((data[p // 8] >> (p % 8)) & 1 == (0xA5 >> (p % 8)) & 1, f"{label}: bit {p} changed")
            if failures and failures[-1].startswith(label + ": bit"):
                break


def main():
    with tempfile.TemporaryDirectory() as root:
        layouts(EXAMPLE, root, "example")
        hostile_names(root)
        conf, got, listing = decode_checks(root)
        encode_checks(conf, got, listing)
        # an unreadable file in the signals folder is named; the rest is written
        with open(os.path.join(conf, "signals", "broken.dbc"), "w") as f:
            f.write('VERSION ""\nBO_ 2364540158 EEC1: 8 X\n SG_ Speed : 24|16@1+ (0.125 [0|8000] "rpm" X\n')
        code, out, err = run("plc", conf, "--format", "st")
        check(code == 0 and "broken.dbc" in err and "line 3" in err and "TYPE " in out, f"broken DBC: {code} {err}")
        code, _, err = run("plc", EXAMPLE, "--format", "l5x")
        check(code == 2, f"l5x without -o: exit {code}")
        code, _, err = run("plc", EXAMPLE, "--format", "pdf")
        check(code == 2, f"unknown format: exit {code}")
        # A folder that is not there is a failure (1), not wrong usage (2).
        code, _, err = run("plc", os.path.join(root, "missing"))
        check(code == 1, f"missing folder: exit {code}")
    if failures:
        print(f"{len(failures)} failures", file=sys.stderr)
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
