#!/usr/bin/env python3
"""Fails unless the program's main start-up functions lie in its start-up
code section (.text.kt_startup, laid out by cmake/startup_layout.ld): the
layout was not applied, or start-up code was renamed and
scripts/startup-layout.py must be run again.

    check_startup_layout.py PROGRAM
"""
import subprocess
import sys

# Functions every start runs: settings and language, the windows, the main
# window and its title area.
START_UP_FUNCTIONS = [
    "kt::Start_Up(",
    "kt::Text_Table::Load_Lng_File(",
    "kt::Program_Windows::Program_Windows(",
    "kt::TFZelkoreFirmWare::TFZelkoreFirmWare(",
    "kt::Title_Area::Title_Area(",
]


def main():
    program = sys.argv[1]
    section = None
    for line in subprocess.run(["readelf", "-SW", program], check=True, capture_output=True,
                               text=True).stdout.splitlines():
        fields = line.replace("[ ", "[").split()
        if len(fields) > 5 and fields[1] == ".text.kt_startup":
            section = (int(fields[3], 16), int(fields[3], 16) + int(fields[5], 16))
    if section is None:
        sys.exit(f"{program} has no .text.kt_startup section")
    symbols = subprocess.run(["nm", "-C", "--defined-only", program], check=True, capture_output=True,
                             text=True).stdout.splitlines()
    outside = []
    for wanted in START_UP_FUNCTIONS:
        found = [int(line.split()[0], 16) for line in symbols if line.split(maxsplit=2)[-1].startswith(wanted)]
        if not found:
            outside.append(f"{wanted} (not in the program)")
        elif not any(section[0] <= address < section[1] for address in found):
            outside.append(wanted)
    if outside:
        sys.exit("outside the start-up code section: " + ", ".join(outside))
    print(f"{len(START_UP_FUNCTIONS)} start-up functions in .text.kt_startup")


if __name__ == "__main__":
    main()
