"""ktconf survey on a trace made by a generator that knows what it put in:
periodic groups with jitter, a PDU1 group to two destinations, a BAM and
RTS/CTS messages, requests, address claims with a conflict, an 11-bit frame
and malformed lines. The trace is written with python-can's
CanutilsLogWriter and again with its ASCWriter; both must give the same
results, and the counts, periods, lengths and times must be the
generator's.

Usage: survey_traces.py KTCONF
"""
import os
import random
import statistics
import subprocess
import sys
import tempfile

import can

KTCONF = sys.argv[1]
T0 = 1700000000.0
DEVICE = 5

PARGEN = ("<Par_Gen><Eth_NumByte_IN>128</Eth_NumByte_IN><Eth_NumByte_OUT>16</Eth_NumByte_OUT>"
          "<Can_Baud>5</Can_Baud><Can_TimeOut>0</Can_TimeOut><Can_Peer>0</Can_Peer>"
          "<J1939_ID>5</J1939_ID></Par_Gen><!--SW_VERSION = 1.202-->")


def row(pgn, sa, tp, nbyte):
    return (f'<row DataPage="0" PGN="{pgn}" SA="{sa}" TP="{tp}" TP_Start="0" TP_NByte="{nbyte}" '
            f'Delete="N"/>')


# Receive rows and what the trace does to each.
RECEIVE = ("<Receive_J1939>"
           + row(61444, 0, "N", 8)     # 1 EEC1 from 0: taken
           + row(61184, 16, "N", 8)    # 2 PropA from 16: taken (to 5), not to 7
           + row(65226, 3, "Y", 20)    # 3 DM1 by BAM from 3: taken
           + row(65253, 4, "Y", 16)    # 4 HOURS by RTS/CTS from 4, but to 9: unfilled
           + row(65262, 1, "N", 8)     # 5 ET1, sent by 0 only: unfilled, other source
           + row(65259, 0, "N", 8)     # 6 CI, only requested by 33
           + row(65270, 0, "N", 8)     # 7 IC1, not seen
           + row(65226, 3, "N", 8)     # 8 DM1 without TP: duplicate of row 3, a hint
           + "</Receive_J1939><!--SW_VERSION = 1.202-->")


def us_msg(t_us, can_id, data, extended=True):
    return can.Message(timestamp=T0 + t_us / 1e6, arbitration_id=can_id, is_extended_id=extended,
                       data=bytes(data), channel="can0")


class Generator:
    """Makes messages and remembers, per (pgn, sa, da, transport), the
    times (µs) and lengths of the messages it made."""

    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.messages = []
        self.groups = {}

    def note(self, key, t_us, length):
        self.groups.setdefault(key, []).append((t_us, length))

    def periodic(self, can_id, period_us, jitter_us, count, lengths, start_us):
        pf = (can_id >> 16) & 0xFF
        pgn = (can_id >> 8) & 0x3FF00 if pf < 240 else (can_id >> 8) & 0x3FFFF
        da = (can_id >> 8) & 0xFF if pf < 240 else None
        for k in range(count):
            t = start_us + k * period_us + self.rng.randint(-jitter_us, jitter_us)
            n = self.rng.choice(lengths)
            self.messages.append(us_msg(t, can_id, [self.rng.randrange(256) for _ in range(n)]))
            self.note((pgn, can_id & 0xFF, da, "-"), t, n)

    def bam(self, t_us, sa, pgn, size):
        packets = (size + 6) // 7
        self.messages.append(us_msg(t_us, 0x1CECFF00 | sa, [32, size & 0xFF, size >> 8, packets, 0xFF,
                                                             pgn & 0xFF, (pgn >> 8) & 0xFF, pgn >> 16]))
        for n in range(1, packets + 1):
            t_us += 50000
            self.messages.append(us_msg(t_us, 0x1CEBFF00 | sa, [n] + [n] * 7))
        self.note((pgn, sa, None, "bam"), t_us, size)

    def rts_cts(self, t_us, sa, da, pgn, size):
        packets = (size + 6) // 7
        pg = [pgn & 0xFF, (pgn >> 8) & 0xFF, pgn >> 16]
        self.messages.append(us_msg(t_us, 0x1CEC0000 | da << 8 | sa, [16, size, 0, packets, 0xFF] + pg))
        self.messages.append(us_msg(t_us + 5000, 0x1CEC0000 | sa << 8 | da, [17, packets, 1, 0xFF, 0xFF] + pg))
        for n in range(1, packets + 1):
            t_us += 10000
            self.messages.append(us_msg(t_us + 5000, 0x1CEB0000 | da << 8 | sa, [n] * 8))
        self.messages.append(us_msg(t_us + 10000, 0x1CEC0000 | sa << 8 | da, [19, size, 0, packets, 0xFF] + pg))
        self.note((pgn, sa, da, "rts/cts"), t_us + 5000, size)

    def request(self, t_us, sa, da, pgn):
        self.messages.append(us_msg(t_us, 0x18EA0000 | da << 8 | sa, [pgn & 0xFF, (pgn >> 8) & 0xFF, pgn >> 16]))
        self.note((59904, sa, da, "-"), t_us, 3)

    def claim(self, t_us, sa, name):
        self.messages.append(us_msg(t_us, 0x18EEFF00 | sa, list(name.to_bytes(8, "little"))))
        self.note((60928, sa, 255, "-"), t_us, 8)


def make_name(identity, manufacturer, ecu, function_instance, function, vehicle_system, vs_instance,
              industry_group, arbitrary):
    return (identity | manufacturer << 21 | ecu << 32 | function_instance << 35 | function << 40
            | vehicle_system << 49 | vs_instance << 56 | industry_group << 60 | arbitrary << 63)


NAME_ENGINE = (0x1ABCD, 0x123, 1, 3, 0, 0, 2, 1, 1)
NAME_A = (77, 500, 0, 0, 129, 10, 0, 2, 0)
NAME_B = (78, 501, 2, 5, 130, 11, 3, 2, 1)
NAME_OWN = (5, 9, 0, 0, 60, 0, 0, 0, 0)
NAME_LOST = (1234, 42, 7, 31, 255, 127, 15, 7, 1)


def generate():
    g = Generator(35)
    g.periodic(0x0CF00400, 100000, 3000, 200, [8], 0)             # EEC1 from 0, 100 ms
    g.periodic(0x18FEEE00, 1000000, 20000, 20, [8], 40000)        # ET1 from 0, 1 s
    g.periodic(0x18EF0510, 50000, 1000, 400, [8], 7000)           # PropA 16 -> 5, 50 ms
    g.periodic(0x18EF0710, 200000, 5000, 99, [4, 6], 11000)       # PropA 16 -> 7, 200 ms, 4 or 6 bytes
    for k in range(5):
        g.bam(1000000 + k * 1000000 + k * 37, 3, 0xFECA, 20)      # DM1 by BAM from 3
    for k in range(3):
        g.rts_cts(2500000 + k * 2000000, 4, 9, 0xFEE5, 16)      # HOURS by RTS/CTS 4 -> 9
    g.request(3000000, 33, 255, 65259)
    g.request(9000000, 33, 255, 65259)
    g.request(4000000, 40, 0, 65262)
    g.claim(100, 0, make_name(*NAME_ENGINE))
    g.claim(500000, 128, make_name(*NAME_A))
    g.claim(600000, 128, make_name(*NAME_B))                     # conflict on 128
    g.claim(700000, DEVICE, make_name(*NAME_OWN))                # the configuration's own address
    g.claim(800000, 254, make_name(*NAME_LOST))                  # cannot claim
    g.messages.sort(key=lambda m: m.timestamp)
    return g


def expected_table(g, rows):
    t0 = min(round((m.timestamp - T0) * 1e6) for m in g.messages)
    lines = []
    for (pgn, sa, da, transport), seen in g.groups.items():
        times = sorted(t for t, _ in seen)
        lengths = [n for _, n in seen]
        intervals = [b - a for a, b in zip(times, times[1:])]
        if intervals:
            med = statistics.median(intervals)
            period = "%.1f" % (med / 1000)
            jitter = "%.1f" % (max(abs(i - med) for i in intervals) / 1000)
        else:
            period = jitter = "-"
        length = str(min(lengths)) if min(lengths) == max(lengths) else f"{min(lengths)}-{max(lengths)}"
        acronym = {61444: "EEC1", 65262: "ET1", 61184: "PropA", 65226: "DM1", 65253: "HOURS",
                   59904: "RQST", 60928: "AC"}.get(pgn, "-")
        lines.append((pgn, sa, da if da is not None else 256, "\t".join([
            str(pgn), "0", str(sa), "-" if da is None else str(da), acronym, str(len(times)), period, jitter,
            length, transport, "%.3f" % ((times[0] - t0) / 1e6), "%.3f" % ((times[-1] - t0) / 1e6),
            rows.get((pgn, sa, da), "-")])))
    return [text for _, _, _, text in sorted(lines)]


def write_candump(path, messages, bad_lines):
    with open(path, "w") as f:
        w = can.CanutilsLogWriter(f, channel="can0")
        for i, m in enumerate(messages):
            if i in bad_lines:
                f.write(bad_lines[i][0] + "\n")
            w.on_message_received(m)
        w.stop()


def write_asc(path, messages, bad_lines):
    with open(path, "w") as f:
        w = can.ASCWriter(f, channel=1)
        for i, m in enumerate(messages):
            if i in bad_lines:
                f.flush()
                f.write(bad_lines[i][1] + "\n")
            w.on_message_received(m)
        w.stop()


def run(args, expect_rc=0):
    r = subprocess.run([KTCONF, "survey"] + args, capture_output=True, text=True)
    if r.returncode != expect_rc:
        raise AssertionError(f"ktconf survey {' '.join(args)}: status {r.returncode}, expected {expect_rc}\n{r.stderr}")
    return r


def check(name, got, want):
    if got != want:
        raise AssertionError(f"{name}:\n  got  {got!r}\n  want {want!r}")


def main():
    g = generate()
    messages = list(g.messages)
    # An 11-bit frame, and two malformed lines in each form.
    messages.insert(10, us_msg(round((messages[9].timestamp - T0) * 1e6), 0x123, [1, 2], extended=False))
    bad = {20: ("(1700000000.500000) can0 18FEF1ZZ#0011", " 0.500000 1  18FEF1ZZx       Rx   d 2 00 11"),
           30: ("this is no frame", "this is no frame")}
    with tempfile.TemporaryDirectory() as root:
        conf = os.path.join(root, "conf")
        os.makedirs(os.path.join(conf, "bin"))
        for file, text in (("ParGen.xml", PARGEN), ("Receive_Frame.xml", RECEIVE)):
            with open(os.path.join(conf, file), "w") as f:
                f.write(text)
        log = os.path.join(root, "bus.log")
        asc = os.path.join(root, "bus.asc")
        write_candump(log, messages, bad)
        write_asc(asc, messages, bad)

        # Without a configuration: the table as the generator made it.
        header = ("pgn\tdp\tsa\tda\tacronym\tcount\tperiod_ms\tjitter_ms\tlength\ttransport\tfirst\tlast\trow")
        requests = ["# request for PGN 65259 CI from 33 to 255: 2 times",
                    "# request for PGN 65262 ET1 from 40 to 0: 1 time"]
        plain = run([log, "--skip-bad"])
        check("table", plain.stdout.splitlines(), [header] + expected_table(g, {}) + requests)
        for what in ("2 malformed lines", "1 11-bit", "8 TP messages (0 sessions dropped)"):
            if what not in plain.stderr:
                raise AssertionError(f"summary lacks '{what}': {plain.stderr}")

        # A malformed line without --skip-bad stops the survey, naming it.
        r = run([log], expect_rc=1)
        if "line 21" not in r.stderr:
            raise AssertionError("malformed line not named: " + r.stderr)

        # With the configuration: the rows, the unfilled rows, requests, hints.
        taken = {(61444, 0, None): "1", (61184, 16, 5): "2", (65226, 3, None): "3"}
        with_conf = run([log, conf, "--skip-bad"]).stdout.splitlines()
        table = [header] + expected_table(g, taken)
        check("table with rows", with_conf[:len(table)], table)
        hints = subprocess.run([KTCONF, "hints", conf], capture_output=True, text=True, check=True).stdout
        check("# lines", with_conf[len(table):], [
            "# row 4: PGN 65253 HOURS came from the row's source address, but addressed to 9",
            "# row 5: PGN 65262 ET1 seen from another source address: 0",
            "# row 6: PGN 65259 CI only requested, by 33",
            "# row 7: PGN 65270 IC1 not seen at all",
            "# row 8: PGN 65226 DM1 came from the row's source address only as multi-packet messages, "
            "and the row has no TP",
        ] + requests + ["# hint: " + "{} row {}: {}".format(*line.split("\t")) for line in hints.splitlines()])
        if not hints:
            raise AssertionError("the configuration was meant to have a hint")

        # Address claims, in time order, and the flags.
        def hexname(fields):
            return "%016x" % make_name(*fields)

        claims = run([log, conf, "--claims", "--skip-bad"]).stdout.splitlines()
        check("claims", claims, [
            "sa\tname_hex\tidentity\tmanufacturer\tecu_instance\tfunction_instance\tfunction\tvehicle_system\t"
            "vehicle_system_instance\tindustry_group\tarbitrary_address"] + [
            "\t".join([str(sa), hexname(f)] + [str(v) for v in f]) for sa, f in (
                (0, NAME_ENGINE), (128, NAME_A), (128, NAME_B), (DEVICE, NAME_OWN), (254, NAME_LOST))] + [
            f"# address 128 claimed by 2 NAMEs: {hexname(NAME_A)} {hexname(NAME_B)}",
            f"# address 5 is the configuration's own J1939_ID, claimed by: {hexname(NAME_OWN)}",
            f"# cannot claim: {hexname(NAME_LOST)}",
        ])

        # The same frames as a Vector ASC log give the same results, in the
        # survey, its claims and the replay.
        for args in ([], [conf], [conf, "--claims"]):
            check(f"ASC survey {args}", run([asc, "--skip-bad"] + args).stdout,
                  run([log, "--skip-bad"] + args).stdout)
        replay = [subprocess.run([KTCONF, "replay", conf, trace, "--skip-bad", "--final"], capture_output=True,
                                 text=True, check=True).stdout for trace in (log, asc)]
        check("ASC replay", replay[1], replay[0])
        if replay[0].strip("0\n") == "":
            raise AssertionError("the replay filled nothing: " + replay[0])
        r = run([asc], expect_rc=1)
        if "18FEF1ZZx" not in r.stderr:
            raise AssertionError("malformed ASC line not shown: " + r.stderr)


main()
