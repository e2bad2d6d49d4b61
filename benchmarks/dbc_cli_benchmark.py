#!/usr/bin/python3
"""`ktconf dbc` against canmatrix's loadp_flat on a DBC file of 2,000 messages
and 20,000 signals, written here (the same content ui_benchmark's Import DBC
measurement writes).

Usage: dbc_cli_benchmark.py [KTCONF] [--rounds=N] [--keep=FILE]

KTCONF defaults to build-release/bin/ktconf beside this folder. The two
commands run in turn as whole processes, N rounds (7); each one's CPU time
(user + system) and peak resident memory come from wait4(). The medians are
compared:
  ktconf dbc: time ratio R (goal 0.1), memory ratio M (goal 0.5)
The figures themselves go to standard error. canmatrix runs in
/usr/bin/python3 (python3-canmatrix).

A child's peak memory as wait4() reports it is never below the peak of the
process that started it (Linux carries the parent's high-water mark over
the exec), so the file is written by a child of its own and this process
stays small (about 10 MiB, below either command's own figure).
"""
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile

MESSAGES = 2000
SIGNALS = 10  # per message
UNITS = ["km/h", "rpm", "%", "degC", "kPa", "V", "A", "L/h", "s", ""]


def message_id(i):
    """The identifier as the file writes it: a few 11-bit ones, the rest
    29-bit with the extended flag; every 50th is sent from "any" (254)."""
    if i % 100 == 99:
        return 0x100 + i // 100
    priority = 3 + i % 4
    pgn = 0xF000 + i  # PDU2, each message its own PGN
    sa = 254 if i % 50 == 7 else i % 250
    return 0x80000000 | (priority << 26) | (pgn << 8) | sa


def signal_line(i, k):
    unit = UNITS[(i + k) % len(UNITS)]
    name = f"Sig_{i:04d}_{k}"
    if k < 8:  # six bits each, little-endian, bits 0..47
        factor = ("0.5", "1", "0.125", "0.01")[k % 4]
        offset = ("0", "-40", "0", "-125")[k % 4]
        return (f' SG_ {name} : {6 * k}|6@1+ ({factor},{offset}) [{offset}|{63 if offset == "0" else 20}] '
                f'"{unit}" Node_{i % 7},Node_{(i + 3) % 7}')
    # bytes 6 and 7, big-endian (MSB at bit 55 and 63), one of them signed
    sign = "-" if k == 9 else "+"
    return f' SG_ {name} : {47 + 8 * (k - 7)}|8@0{sign} (1,0) [0|255] "{unit}" Node_{i % 7}'


def dbc_text():
    lines = ['VERSION "bench 2000"', "", "NS_ :", "\tCM_", "\tBA_DEF_", "\tBA_", "\tVAL_", "\tBA_DEF_DEF_", "",
             "BS_:", "", "BU_: " + " ".join(f"Node_{n}" for n in range(7)), ""]
    for i in range(MESSAGES):
        lines.append(f"BO_ {message_id(i)} Message_{i:04d}: 8 Node_{i % 7}")
        lines.extend(signal_line(i, k) for k in range(SIGNALS))
        lines.append("")
    for i in range(MESSAGES):
        lines.append(f'CM_ BO_ {message_id(i)} "Generated message {i}, sent every {10 * (1 + i % 10)} ms";')
        for k in range(0, SIGNALS, 2):
            lines.append(f'CM_ SG_ {message_id(i)} Sig_{i:04d}_{k} "Value {k} of message {i}";')
    lines += ['BA_DEF_ BO_ "GenMsgCycleTime" INT 0 65535;',
              'BA_DEF_ BO_ "VFrameFormat" ENUM "StandardCAN","ExtendedCAN","reserved","J1939PG";',
              'BA_DEF_ SG_ "SPN" INT 0 524287;',
              'BA_DEF_DEF_ "GenMsgCycleTime" 0;',
              'BA_DEF_DEF_ "VFrameFormat" "J1939PG";',
              'BA_DEF_DEF_ "SPN" 0;']
    for i in range(MESSAGES):
        lines.append(f'BA_ "GenMsgCycleTime" BO_ {message_id(i)} {10 * (1 + i % 10)};')
        lines.append(f'BA_ "VFrameFormat" BO_ {message_id(i)} {0 if i % 100 == 99 else 3};')
        for k in range(SIGNALS):
            lines.append(f'BA_ "SPN" SG_ {message_id(i)} Sig_{i:04d}_{k} {1000 + i * SIGNALS + k};')
    for i in range(MESSAGES):
        lines.append(f'VAL_ {message_id(i)} Sig_{i:04d}_9 0 "Off" 1 "On" 2 "Error" 3 "Not available";')
    return "\n".join(lines) + "\n"


def run(command):
    """CPU seconds and peak resident KiB of one whole process."""
    with open(os.devnull, "wb") as null:
        child = subprocess.Popen(command, stdout=null, stderr=null)
        _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"{command[0]} failed with exit status {child.returncode}")
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def main():
    here = pathlib.Path(__file__).resolve().parent
    ktconf = str(here.parent / "build-release" / "bin" / "ktconf")
    rounds = 7
    keep = None
    if len(sys.argv) == 2 and sys.argv[1].startswith("--write="):
        pathlib.Path(sys.argv[1][8:]).write_text(dbc_text(), encoding="ascii")
        return
    for arg in sys.argv[1:]:
        if arg.startswith("--rounds="):
            rounds = max(1, int(arg[9:]))
        elif arg.startswith("--keep="):
            keep = arg[7:]
        else:
            ktconf = arg
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(keep) if keep else pathlib.Path(folder) / "bench_2000.dbc"
        subprocess.run([sys.executable, __file__, "--write=" + str(path)], check=True)
        ours = [ktconf, "dbc", str(path)]
        theirs = ["/usr/bin/python3", "-c",
                  "import sys, canmatrix.formats; canmatrix.formats.loadp_flat(sys.argv[1])", str(path)]
        times = {"ktconf": [], "canmatrix": []}
        memory = {"ktconf": [], "canmatrix": []}
        for _ in range(rounds):
            for name, command in (("ktconf", ours), ("canmatrix", theirs)):
                seconds, kib = run(command)
                times[name].append(seconds)
                memory[name].append(kib)
        t = {name: statistics.median(v) for name, v in times.items()}
        m = {name: statistics.median(v) for name, v in memory.items()}
        for name in ("ktconf", "canmatrix"):
            print(f"{name}: {t[name]:.3f} s CPU, {m[name] / 1024:.1f} MiB peak (median of {rounds})",
                  file=sys.stderr)
        print(f"ktconf dbc: time ratio {t['ktconf'] / t['canmatrix']:.2f} (goal 0.1), "
              f"memory ratio {m['ktconf'] / m['canmatrix']:.2f} (goal 0.5)")


if __name__ == "__main__":
    main()
