"""Compares `ktconf dbc` with Debian's canmatrix, an independent DBC reader.

Usage: compare_canmatrix.py KTCONF FIXTURE_DIR

For every DBC fixture that both readers should accept, the J1939 messages
(extended identifier, or VFrameFormat J1939PG) must come out of `ktconf dbc`
in file order with canmatrix's PGN, data page, source address, priority,
DLC, name and signal names; `ktconf dbc FILE --signals NAME` must give each
signal's start bit, length, byte order, factor and unit as canmatrix reads
them. Messages with an 11-bit identifier must be named on stderr instead.
"""
import logging
import math
import pathlib
import subprocess
import sys
import warnings

warnings.simplefilter("ignore")
logging.disable(logging.CRITICAL)

try:
    import canmatrix.formats
except ImportError:
    sys.exit("python3-canmatrix is missing: run scripts/install-deps.sh")

FIXTURES = ["j1939_sample.dbc", "windows_1252.dbc", "comments_and_attributes.dbc"]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(ktconf, *args):
    done = subprocess.run([ktconf, *args], capture_output=True, check=False)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def load(path):
    raw = path.read_bytes()
    try:
        raw.decode("utf-8")
        encoding = "utf-8"
    except UnicodeDecodeError:
        encoding = "cp1252"
    return canmatrix.formats.loadp(str(path), dbcImportEncoding=encoding, dbcCommentEncoding=encoding)[""]


def compare_file(ktconf, path):
    db = load(path)
    code, out, err = run(ktconf, "dbc", str(path))
    check(code == 0, f"{path.name}: ktconf dbc exit {code}: {err}")
    listed = [line.split("\t") for line in out.splitlines()]
    expected = [f for f in db.frames
                if f.arbitration_id.extended or f.attribute("VFrameFormat", db) == "J1939PG"]
    check(len(listed) == len(expected),
          f"{path.name}: {len(listed)} messages listed, canmatrix has {len(expected)} J1939 messages")
    for fields, frame in zip(listed, expected):
        a = frame.arbitration_id
        want = [str(a.pgn), str(a.j1939_dp), str(a.j1939_source), str(a.j1939_priority),
                str(frame.size), frame.name, ",".join(s.name for s in frame.signals)]
        check(fields == want, f"{path.name}: {frame.name}: ktconf {fields}, canmatrix {want}")
        compare_signals(ktconf, path, frame)
    for frame in db.frames:
        if frame not in expected:
            check(frame.name in err, f"{path.name}: 11-bit message {frame.name} not named on stderr")


def compare_signals(ktconf, path, frame):
    code, out, err = run(ktconf, "dbc", str(path), "--signals", frame.name)
    check(code == 0, f"{path.name}: --signals {frame.name} exit {code}: {err}")
    rows = [line.split("\t") for line in out.splitlines()]
    check(len(rows) == len(frame.signals),
          f"{path.name}: {frame.name}: {len(rows)} signals, canmatrix has {len(frame.signals)}")
    for row, signal in zip(rows, frame.signals):
        name, start, length, order, _sign, factor = row[:6]
        unit = row[9]
        want_order = "intel" if signal.is_little_endian else "motorola"
        got = (name, int(start), int(length), order, unit)
        want = (signal.name, signal.get_startbit(bit_numbering=1), signal.size, want_order, signal.unit)
        check(got == want, f"{path.name}: {frame.name}: ktconf {got}, canmatrix {want}")
        check(math.isclose(float(factor), float(signal.factor), rel_tol=1e-12),
              f"{path.name}: {frame.name}.{name}: factor {factor}, canmatrix {signal.factor}")


def main():
    ktconf = sys.argv[1]
    folder = pathlib.Path(sys.argv[2])
    for name in FIXTURES:
        compare_file(ktconf, folder / name)
    for line in failures:
        print(line)
    print(f"{len(FIXTURES)} files compared, {len(failures)} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
