#!/usr/bin/env python3
"""Writes cmake/startup_layout.ld: the functions the program runs from its
start to the first idle main window, in the order they first run, so the
linker puts them side by side and a start touches a few pages of code
instead of pages all over the executable.

It runs the start-up benchmark's program (which starts as
`kt40815 --workspace DIR` does and ends once the main window is idle) under
valgrind's lackey tool, which lists every block of code it runs, and names
the functions those blocks belong to from the program's symbol table.

    scripts/startup-layout.py [BUILD_DIR]      (default: build)

Needs valgrind (Debian package valgrind; scripts/install-deps.sh installs
it) and a build with the benchmarks. Run it again after changing what the
program does at start-up: a stale list still links (names that no longer
exist are skipped), it only lays the code out less tightly, and
test_kt40815_start_up_code_laid_out_together fails once the main start-up
functions are no longer in it.
"""
import bisect
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUTPUT = ROOT / "cmake" / "startup_layout.ld"

HEADER = """\
/* The program's start-up code side by side, ahead of the rest of .text.
   Written by scripts/startup-layout.py: the C start code and the static
   initialisers, then every function of ours that runs from the start to the
   first idle main window, in the order they first run, then pugixml (its
   static initialiser runs at every start, and it reads the settings file).
   Names that no longer exist are skipped by the linker. */
SECTIONS
{
  .text.kt_startup :
  {
    *Scrt1.o(.text)
    *crtbeginS.o(.text)
    *(.text.startup .text.startup.*)
"""

FOOTER = """\
    *libpugixml.a:*(.text)
  }
}
INSERT BEFORE .text;
/* The button pictures no start reads (the main window's are in
   start_pictures) go last, away from the data a start reads; their
   index stays with the rest, as every picture lookup reads it. */
SECTIONS
{
  .rodata.kt_later_pictures :
  {
    *qrc_button_pictures.cpp.o(.rodata._ZL16qt_resource_data)
  }
}
INSERT AFTER .gcc_except_table;
"""


# Start code and static initialisers, which the header places whole.
HEADER_NAMES = {"_start", "_init", "main", "frame_dummy", "register_tm_clones", "deregister_tm_clones",
                "__do_global_dtors_aux"}


def placed_by_header(name):
    return name in HEADER_NAMES or name.startswith("_GLOBAL__sub_I_")


def run(args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kwargs).stdout


def executed_blocks(program):
    """Addresses of the code blocks the program runs, first run first."""
    with tempfile.TemporaryDirectory() as runtime:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime)
        # Without chasing, every block ends at a jump or call, so every
        # function entered starts a block of its own.
        read_end, write_end = os.pipe()
        trace = subprocess.Popen(
            ["valgrind", "--tool=lackey", "--trace-superblocks=yes", "--vex-guest-chase=no",
             f"--log-fd={write_end}", str(program)],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,))
        os.close(write_end)
        seen = set()
        order = []
        with os.fdopen(read_end) as log:
            for line in log:
                if line.startswith("SB "):
                    address = int(line[3:], 16)
                    if address not in seen:
                        seen.add(address)
                        order.append(address)
        if trace.wait() != 0:
            sys.exit(f"startup-layout: {program} ended with status {trace.returncode} under valgrind")
    return order, seen


def functions(program):
    """(start, size, names) of every function in the program's symbol table."""
    by_start = {}
    for line in run(["nm", "-S", "--defined-only", str(program)]).splitlines():
        parts = line.split()
        if len(parts) != 4 or parts[2] not in "tTwW":
            continue
        start, size, name = int(parts[0], 16), int(parts[1], 16), parts[3]
        # Cold parts live in .text.unlikely and run on error paths only.
        if name.endswith(".cold"):
            continue
        entry = by_start.setdefault(start, [0, set()])
        entry[0] = max(entry[0], size)
        entry[1].add(name)
    return sorted((start, size, sorted(names)) for start, (size, names) in by_start.items())


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build").resolve()
    program = build / "bin" / "startup_program"
    if not program.is_file():
        sys.exit(f"startup-layout: {program} not found; build the benchmarks first")
    if shutil.which("valgrind") is None:
        sys.exit("startup-layout: valgrind not found; scripts/install-deps.sh installs it")
    order, seen = executed_blocks(program)

    table = functions(program)
    starts = [start for start, _, _ in table]

    # Where valgrind loaded the program: of the bases at which both its
    # entry point and main() start a block that ran, the one at which the
    # most blocks that ran start a function of the program.
    entry = int(run(["readelf", "-h", str(program)]).split("Entry point address:")[1].split()[0], 16)
    main_at = next((start for start, _, names in table if "main" in names), None)
    if main_at is None:
        sys.exit(f"startup-layout: {program} has no main()")
    bases = {a - entry for a in order if (a - entry) % 4096 == 0 and (a - entry + main_at) in seen}
    if not bases:
        sys.exit("startup-layout: cannot tell where the program was loaded")
    base = max(bases, key=lambda b: sum(1 for start in starts if start + b in seen))

    names = []
    placed = set()
    for address in order:
        offset = address - base
        i = bisect.bisect_right(starts, offset) - 1
        if i < 0:
            continue
        start, size, aliases = table[i]
        if offset >= start + max(size, 1) or start in placed:
            continue
        placed.add(start)
        names.extend(name for name in aliases if not placed_by_header(name))

    lines = [HEADER]
    lines += [f"    *(.text.{name})\n" for name in names]
    lines.append(FOOTER)
    OUTPUT.write_text("".join(lines))
    print(f"startup-layout: {len(placed)} functions written to {OUTPUT.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
