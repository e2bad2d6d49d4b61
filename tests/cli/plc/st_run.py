"""A grammar of the structured text ktconf plc writes, and an interpreter of it.

The grammar takes the declarations (TYPE ... END_TYPE with its pragma,
FUNCTION_BLOCK with its variable blocks) and the statements (assignments
and IF) of both dialects. The interpreter runs the statements with the
types of the target: in the Logix dialect a SINT sign-extends, a DINT
product or sum past 32 bits is an overflow, a SINT takes only -128..127
and a REAL is a 32-bit float; every such fault raises.
"""
import math
import struct

from lark import Lark, Token, Tree

GRAMMAR = r"""
start: item*
?item: type_decl | fb_decl | stmt
type_decl: PRAGMA "TYPE" NAME ":" "STRUCT" member+ "END_STRUCT" "END_TYPE"
member: NAME ":" "ARRAY" "[" INT ".." INT "]" "OF" NAME ";"
fb_decl: "FUNCTION_BLOCK" NAME var_block* stmt* "END_FUNCTION_BLOCK"
var_block: var_kind var_decl* "END_VAR"
!var_kind: "VAR_INPUT" | "VAR_OUTPUT" | "VAR_IN_OUT" | "VAR"
var_decl: NAME ":" NAME ";"
?stmt: assign | if_stmt
assign: ref ":=" expr ";"
if_stmt: "IF" expr "THEN" stmt* elsif* else_part? "END_IF" ";"
elsif: "ELSIF" expr "THEN" stmt*
else_part: "ELSE" stmt*
ref: NAME selector*
?selector: "." NAME -> field
         | "[" INT "]" -> index
         | "." INT -> bit
?expr: or_expr
?or_expr: xor_expr ("OR" xor_expr)*
?xor_expr: and_expr ("XOR" and_expr)*
?and_expr: cmp ("AND" cmp)*
?cmp: add (CMP_OP add)?
?add: mul (ADD_OP mul)*
?mul: unary (MUL_OP unary)*
?unary: "-" primary -> neg
      | "NOT" primary -> not_
      | primary
?primary: REAL_NUM -> real
        | HEX -> hexnum
        | INT -> intnum
        | "TRUE" -> true
        | "FALSE" -> false
        | NAME "(" expr ("," expr)* ")" -> call
        | ref
        | "(" expr ")"
CMP_OP: "<=" | ">=" | "<>" | "<" | ">" | "="
ADD_OP: "+" | "-"
MUL_OP: "*" | "/"
PRAGMA: /\{attribute 'pack_mode' := '1'\}/
REAL_NUM.2: /\d+\.\d+/
HEX.2: /16#[0-9A-F]+/
NAME: /[A-Za-z][A-Za-z0-9_]*/
COMMENT: /\(\*(.|\n)*?\*\)/
%import common.INT
%import common.WS
%ignore WS
%ignore COMMENT
"""

PARSER = Lark(GRAMMAR, parser="lalr", maybe_placeholders=False)


def parse(text):
    return PARSER.parse(text)


def comments(text):
    """The comments of a file, in order (for the escaping checks)."""
    import re
    return re.findall(r"\(\*((?:.|\n)*?)\*\)", text)


class Fault(Exception):
    pass


BITS = {"BYTE": (8, False), "SINT": (8, True), "DINT": (32, True), "LWORD": (64, False), "LINT": (64, True),
        "ULINT": (64, False)}


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def wrap(value, bits, signed):
    value &= (1 << bits) - 1
    if signed and value >> (bits - 1):
        value -= 1 << bits
    return value


class Machine:
    """Runs statements. `env` maps names to values (structures are dicts,
    arrays lists); `types` maps a dotted path without indexes to its type."""

    def __init__(self, dialect, env, types):
        self.logix = dialect == "logix"
        self.env = env
        self.types = types

    # -- references --
    def path(self, ref):
        name = str(ref.children[0])
        parts = [("name", name)]
        for sel in ref.children[1:]:
            if sel.data == "field":
                parts.append(("field", str(sel.children[0])))
            elif sel.data == "index":
                parts.append(("index", int(sel.children[0])))
            else:
                parts.append(("bit", int(sel.children[0])))
        return parts

    def type_of(self, parts):
        key = ".".join(p[1] for p in parts if p[0] in ("name", "field"))
        if key not in self.types:
            raise Fault("unknown variable " + key)
        return self.types[key]

    def container(self, parts):
        obj = self.env
        for kind, key in parts[:-1]:
            obj = obj[key]
        return obj, parts[-1][1]

    def read(self, ref):
        parts = self.path(ref)
        if parts[-1][0] == "bit":
            value = self.read_parts(parts[:-1])
            return (value >> parts[-1][1]) & 1
        return self.read_parts(parts)

    def read_parts(self, parts):
        self.type_of(parts)
        obj, key = self.container(parts)
        if isinstance(obj, list) and not 0 <= key < len(obj):
            raise Fault("index %d out of range" % key)
        return obj[key]

    def write(self, ref, value):
        parts = self.path(ref)
        if parts[-1][0] == "bit":
            bit = parts[-1][1]
            t = self.type_of(parts[:-1])
            bits, signed = BITS[t]
            old = self.read_parts(parts[:-1]) & ((1 << bits) - 1)
            new = (old & ~(1 << bit)) | ((1 if value else 0) << bit)
            self.store(parts[:-1], wrap(new, bits, signed))
            return
        t = self.type_of(parts)
        self.store(parts, self.convert(value, t))

    def store(self, parts, value):
        obj, key = self.container(parts)
        if isinstance(obj, list) and not 0 <= key < len(obj):
            raise Fault("index %d out of range" % key)
        obj[key] = value

    def convert(self, value, t):
        if t == "BOOL":
            return bool(value)
        if t == "REAL":
            return f32(float(value))
        if t == "LREAL":
            return float(value)
        bits, signed = BITS[t]
        if isinstance(value, float):
            if not self.logix:
                raise Fault("a real assigned to " + t)
            value = round(value)  # Logix rounds to the nearest, halves to even
        value = int(value)
        if self.logix:
            lo, hi = (-(1 << (bits - 1)), (1 << (bits - 1)) - 1) if signed else (0, (1 << bits) - 1)
            if not lo <= value <= hi:
                raise Fault("%d does not fit a %s" % (value, t))
            return value
        if not self.logix and t in ("BYTE", "LWORD"):
            if value < 0 or value >= 1 << bits:
                raise Fault("%d does not fit a %s" % (value, t))
        return wrap(value, bits, signed)

    # -- expressions --
    def check_dint(self, value):
        if self.logix and isinstance(value, int) and not -(1 << 31) <= value < (1 << 31):
            raise Fault("DINT overflow: %d" % value)
        return value

    def eval(self, node):
        if isinstance(node, Token):
            raise Fault("unexpected token " + str(node))
        d = node.data
        c = node.children
        if d == "ref":
            return self.read(node)
        if d == "intnum":
            return int(c[0])
        if d == "hexnum":
            return int(str(c[0])[3:], 16)
        if d == "real":
            return float(c[0])
        if d == "true":
            return True
        if d == "false":
            return False
        if d == "neg":
            return self.check_dint(-self.eval(c[0]))
        if d == "not_":
            return not self.eval(c[0])
        if d in ("or_expr", "xor_expr", "and_expr"):
            value = self.eval(c[0])
            for rhs in c[1:]:
                r = self.eval(rhs)
                if isinstance(value, bool) and isinstance(r, bool):
                    value = {"or_expr": value or r, "xor_expr": value != r, "and_expr": value and r}[d]
                elif isinstance(value, float) or isinstance(r, float):
                    raise Fault("bit operation on a real")
                else:
                    value = {"or_expr": value | r, "xor_expr": value ^ r, "and_expr": value & r}[d]
            return value
        if d == "cmp":
            a, op, b = self.eval(c[0]), str(c[1]), self.eval(c[2])
            return {"<=": a <= b, ">=": a >= b, "<>": a != b, "<": a < b, ">": a > b, "=": a == b}[op]
        if d in ("add", "mul"):
            value = self.eval(c[0])
            for i in range(1, len(c), 2):
                op, r = str(c[i]), self.eval(c[i + 1])
                if op == "/":
                    if isinstance(value, int) and isinstance(r, int):
                        if value % r:
                            raise Fault("inexact integer division %d / %d" % (value, r))
                        value = value // r
                    else:
                        value = value / r
                else:
                    value = {"+": value + r, "-": value - r, "*": value * r}[op]
                if self.logix and isinstance(value, float):
                    value = f32(value)
                self.check_dint(value)
            return value
        if d == "call":
            return self.call(str(c[0]), [self.eval(a) for a in c[1:]])
        raise Fault("unknown node " + d)

    def call(self, name, args):
        if self.logix:
            raise Fault("a function call in the Logix dialect: " + name)
        x = args[0]
        m64 = (1 << 64) - 1
        if name == "SHL":
            return (x << args[1]) & m64
        if name == "SHR":
            return x >> args[1]
        simple = {
            "BYTE_TO_LWORD": lambda v: v, "LWORD_TO_ULINT": lambda v: v, "ULINT_TO_LWORD": lambda v: v,
            "LWORD_TO_LINT": lambda v: wrap(v, 64, True), "LINT_TO_LWORD": lambda v: v & m64,
            "LINT_TO_DINT": lambda v: wrap(v, 32, True), "ULINT_TO_DINT": lambda v: wrap(v, 32, True),
            "LWORD_TO_BYTE": lambda v: v & 0xFF, "BOOL_TO_LWORD": lambda v: 1 if v else 0,
            "LINT_TO_LREAL": float, "ULINT_TO_LREAL": float, "DINT_TO_LREAL": float,
            "LREAL_TO_LINT": lambda v: wrap(round(v), 64, True), "LREAL_TO_ULINT": lambda v: round(v),
        }
        if name not in simple:
            raise Fault("unknown function " + name)
        return simple[name](x)

    # -- statements --
    def run(self, stmts):
        for s in stmts:
            if s.data == "assign":
                self.write(s.children[0], self.eval(s.children[1]))
            elif s.data == "if_stmt":
                c = s.children
                if self.eval(c[0]):
                    self.run([x for x in c[1:] if x.data not in ("elsif", "else_part")])
                    continue
                done = False
                for x in c[1:]:
                    if x.data == "elsif" and not done and self.eval(x.children[0]):
                        self.run(x.children[1:])
                        done = True
                    elif x.data == "else_part" and not done:
                        self.run(x.children)
                        done = True
            else:
                raise Fault("unknown statement " + s.data)
