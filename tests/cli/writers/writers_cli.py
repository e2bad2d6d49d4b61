#!/usr/bin/env python3
"""Writers of one configuration at the same time, and output with an end.

- Another writer holding the configuration's lock between its read and its
  rename (this script, with flock, as the hook): import-dbc waits for it
  and then adds its rows to what that writer wrote; nothing is lost.
- A writer that keeps the lock: import, import-dbc and compile give up
  after their bounded wait with a message, writing nothing.
- Real ktconf processes side by side: no row of either is lost.
- An import that would make a document the readers refuse (above 16 MiB
  once escaped), and one of no rows, leave the table as it was.
- replay --out without --duration refuses inputs past 24 hours of bus time;
  with it, no frame lies past its end.
- replay --csv on a full disk (a file size limit) keeps the old CSV and
  exits 1.

Usage: writers_cli.py KTCONF DBC_FILE
"""
import fcntl
import os
import re
import resource
import signal
import subprocess
import sys
import tempfile
import time

KTCONF, DBC = sys.argv[1], sys.argv[2]
LOCK_NAME = ".kt40815-writer.lock"
failures = []

PARGEN = ("<Par_Gen><Eth_NumByte_IN>400</Eth_NumByte_IN><Eth_NumByte_OUT>400</Eth_NumByte_OUT>"
          "<Can_Baud>5</Can_Baud><J1939_ID>5</J1939_ID></Par_Gen>")
ROW = '<row DataPage="0" PGN="{pgn}" SA="0" TP="N" TP_Start="0" TP_NByte="1" Delete="N" Mnemonic="{m}"/>'
SEND = ('<Send_J1939><row Priority="6" DataPage="0" PGN="65280" SA="128" TP_NumByte="8" On_Timer="Y" '
        'Send_Timer="100" On_Data_Change="N" On_Request="N"/></Send_J1939>')


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def run(*args, timeout=60, **kw):
    return subprocess.run([KTCONF, *args], capture_output=True, text=True, timeout=timeout, **kw)


def receive_doc(rows):
    return "<Receive_J1939>" + "".join(ROW.format(pgn=p, m=m) for p, m in rows) + "</Receive_J1939>"


def config(root, name, rows=((65280, "first"),)):
    d = os.path.join(root, name)
    os.makedirs(os.path.join(d, "bin"))
    for file, text in (("ParGen.xml", PARGEN), ("Receive_Frame.xml", receive_doc(rows)), ("Send_Frame.xml", SEND)):
        with open(os.path.join(d, file), "w") as f:
            f.write(text)
    return d


def read(path, mode="r"):
    with open(path, mode) as f:
        return f.read()


def mnemonics(conf):
    return re.findall(r'Mnemonic="([^"]*)"', read(os.path.join(conf, "Receive_Frame.xml")))


def pgns(conf):
    return re.findall(r' PGN="([^"]*)"', read(os.path.join(conf, "Receive_Frame.xml")))


class Held_Lock:
    """The configuration's writer lock, held by this script."""

    def __init__(self, conf):
        self.fd = os.open(os.path.join(conf, LOCK_NAME), os.O_RDWR | os.O_CREAT, 0o666)
        fcntl.flock(self.fd, fcntl.LOCK_EX)

    def release(self):
        os.close(self.fd)


def writer_between_read_and_rename(root):
    """This script is the other writer: it reads, holds the lock past the
    start of import-dbc, then writes its own row. import-dbc must wait and
    keep that row."""
    conf = config(root, "hook")
    lock = Held_Lock(conf)
    doc = read(os.path.join(conf, "Receive_Frame.xml"))
    proc = subprocess.Popen([KTCONF, "import-dbc", DBC, conf, "receive", "--message", "ET1"],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    time.sleep(1.0)
    if proc.poll() is not None:
        fail("import-dbc did not wait for the writer holding the lock")
    doc = doc.replace("</Receive_J1939>", ROW.format(pgn=65281, m="other") + "</Receive_J1939>")
    tmp = os.path.join(conf, "Receive_Frame.xml.hook")
    with open(tmp, "w") as f:
        f.write(doc)
    os.rename(tmp, os.path.join(conf, "Receive_Frame.xml"))
    lock.release()
    out, err = proc.communicate(timeout=30)
    if proc.returncode != 0:
        fail("import-dbc after the wait: status %d: %s" % (proc.returncode, err))
    got = pgns(conf)
    if got[:2] != ["65280", "65281"] or "65262" not in got:
        fail("a write was lost: rows %s" % got)


def lock_kept(root):
    """A writer that never lets go: each command gives up after its wait."""
    conf = config(root, "kept")
    csv = os.path.join(root, "kept.csv")
    with open(csv, "w") as f:
        f.write("DataPage,PGN,SA,TP,TP_Start,TP_NByte,Delete,Mnemonic\r\n0,65270,0,N,0,1,N,csv\r\n")
    before = read(os.path.join(conf, "Receive_Frame.xml"))
    lock = Held_Lock(conf)
    began = time.monotonic()
    procs = [subprocess.Popen([KTCONF, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
             for args in (["import", conf, "receive", csv],
                          ["import-dbc", DBC, conf, "receive", "--message", "ET1"],
                          ["compile", conf])]
    for p, name in zip(procs, ("import", "import-dbc", "compile")):
        try:
            out, err = p.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            p.kill()
            fail(name + " waited without end for the lock")
            continue
        if p.returncode != 1 or "Another program is writing in" not in err:
            fail("%s beside a held lock: status %d, %r" % (name, p.returncode, err))
    waited = time.monotonic() - began
    lock.release()
    if waited < 2:
        fail("the commands gave up after %.1f s, without waiting" % waited)
    if read(os.path.join(conf, "Receive_Frame.xml")) != before or os.listdir(os.path.join(conf, "bin")):
        fail("a command that did not get the lock wrote something")


def side_by_side(root, rounds=8):
    """Real processes at once, import-dbc beside import-dbc and beside import."""
    csv = os.path.join(root, "two.csv")
    with open(csv, "w") as f:
        f.write("DataPage,PGN,SA,TP,TP_Start,TP_NByte,Delete,Mnemonic\r\n"
                "0,65270,0,N,0,1,N,csv1\r\n0,65271,0,N,1,1,N,csv2\r\n")
    for n in range(rounds):
        conf = config(root, "both%d" % n)
        a = subprocess.Popen([KTCONF, "import-dbc", DBC, conf, "receive", "--message", "ET1"],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        b = subprocess.Popen([KTCONF, "import-dbc", DBC, conf, "receive", "--message", "CCVS1"],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        c = subprocess.Popen([KTCONF, "import", conf, "receive", csv], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE)
        codes = [p.wait(timeout=60) for p in (a, b, c)]
        if codes != [0, 0, 0]:
            fail("side by side: statuses %s" % codes)
            continue
        got = pgns(conf)
        # The CSV import replaces the table: whatever ran before it is gone
        # for good reason, whatever ran after it follows its rows.
        if got[:2] != ["65270", "65271"] or len(got) != len(set(got)):
            fail("side by side: the CSV import was lost: %s" % got)


def refused_imports(root):
    conf = config(root, "refused")
    path = os.path.join(conf, "Receive_Frame.xml")
    before = read(path)
    # 4 MiB of '&' mnemonics is 20 MiB once escaped.
    big = os.path.join(root, "big.csv")
    with open(big, "w") as f:
        f.write("DataPage,PGN,SA,TP,TP_Start,TP_NByte,Delete,Mnemonic\r\n")
        for r in range(62):
            f.write("0,%d,0,N,0,1,N,%s\r\n" % (65200 + r, "&" * 68000))
    r = run("import", conf, "receive", big)
    if r.returncode != 1 or "16777216" not in r.stderr or read(path) != before:
        fail("an import above the read limit once written: status %d, %r" % (r.returncode, r.stderr[-300:]))
    r = run("check", conf)
    if r.returncode != 0:
        fail("the table after a refused import does not check: " + r.stderr)

    for name, text in (("empty.csv", ""), ("titles.csv", "DataPage,PGN,SA,TP,TP_Start,TP_NByte,Delete,Mnemonic\r\n")):
        csv = os.path.join(root, name)
        with open(csv, "w") as f:
            f.write(text)
        r = run("import", conf, "receive", csv)
        if r.returncode != 1 or "--allow-empty" not in r.stderr or read(path) != before:
            fail("%s emptied the table or said nothing: status %d, %r" % (name, r.returncode, r.stderr))
    r = run("import", conf, "receive", csv, "--allow-empty")
    if r.returncode != 0 or pgns(conf) != []:
        fail("--allow-empty did not empty the table: status %d, %r" % (r.returncode, r.stderr))


def replay_bounds(root):
    conf = config(root, "replay")
    values = os.path.join(root, "far.txt")
    with open(values, "w") as f:
        f.write("999999999999 0 01\n")
    try:
        r = subprocess.run([KTCONF, "replay", conf, "--out", values], stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE, text=True, timeout=30)
        if r.returncode != 1 or "24-hour" not in r.stderr:
            fail("values far in the future: status %d, %r" % (r.returncode, r.stderr))
    except subprocess.TimeoutExpired:
        fail("replay --out ran without end on values far in the future")
    trace = os.path.join(root, "jump.log")
    with open(trace, "w") as f:
        f.write("(0.000000) can0 18FEF100#0102030405060708\n(1700000000.000000) can0 18FEF100#0102030405060708\n")
    zero = os.path.join(root, "zero.txt")
    with open(zero, "w") as f:
        f.write("0 0 01\n")
    try:
        r = subprocess.run([KTCONF, "replay", conf, "--out", zero, "--trace", trace], stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE, text=True, timeout=30)
        if r.returncode != 1 or "24-hour" not in r.stderr or "jump.log" not in r.stderr:
            fail("a trace spanning years: status %d, %r" % (r.returncode, r.stderr))
    except subprocess.TimeoutExpired:
        fail("replay --out ran without end on a trace spanning years")
    # With --duration the far value is simply past the end.
    r = run("replay", conf, "--out", values, "--duration", "5", timeout=30)
    times = [float(line[1:line.index(")")]) for line in r.stdout.splitlines()]
    if r.returncode != 0 or len(times) != 50 or max(times) >= 5:
        fail("--duration 5: status %d, %d frames, last %s" % (r.returncode, len(times), times[-1:]))


def replay_csv_full_disk(root):
    conf = config(root, "csv", rows=[(65265, "a"), (65266, "b")])
    trace = os.path.join(root, "many.log")
    with open(trace, "w") as f:
        for i in range(400):
            f.write("(%d.000000) can0 18FEF%X00#%02X00000000000000\n" % (i, 1 + i % 2, 1 + i % 255))
    out = os.path.join(root, "changes.csv")
    with open(out, "w") as f:
        f.write("the earlier csv\n")

    def small_files():
        resource.setrlimit(resource.RLIMIT_FSIZE, (2000, resource.RLIM_INFINITY))
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)

    r = subprocess.run([KTCONF, "replay", conf, trace, "--csv", out], capture_output=True, text=True,
                       timeout=60, preexec_fn=small_files)
    if r.returncode != 1 or read(out) != "the earlier csv\n":
        fail("replay --csv on a full disk: status %d, csv %r" % (r.returncode, read(out)[:80]))
    leftovers = [n for n in os.listdir(root) if n.startswith("changes.csv") and n != "changes.csv"]
    if leftovers:
        fail("replay --csv left %s behind" % leftovers)
    r = run("replay", conf, trace, "--csv", out)
    if r.returncode != 0 or len(read(out).splitlines()) != 401:
        fail("replay --csv: status %d, %d lines" % (r.returncode, len(read(out).splitlines())))


def main():
    with tempfile.TemporaryDirectory() as root:
        for case in (writer_between_read_and_rename, lock_kept, side_by_side, refused_imports, replay_bounds,
                     replay_csv_full_disk):
            case(root)
    if failures:
        print("%d failure(s)" % len(failures), file=sys.stderr)
        return 1
    print("all writer cases passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
