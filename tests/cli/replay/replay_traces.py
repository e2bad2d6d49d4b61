"""ktconf replay on a table of traces written with python-can, and the
transmit output read back with python-can's reader and can-utils' log2asc.

Usage: replay_traces.py KTCONF
"""
import os
import subprocess
import sys
import tempfile

import can

KTCONF = sys.argv[1]
T0 = 1700000000.0
DEVICE = 5  # J1939_ID of the configurations below

PARGEN = ("<Par_Gen><Eth_NumByte_IN>48</Eth_NumByte_IN><Eth_NumByte_OUT>48</Eth_NumByte_OUT>"
          "<Can_Baud>5</Can_Baud><Can_TimeOut>2</Can_TimeOut><Can_Peer>{peer}</Can_Peer>"
          "<J1939_ID>5</J1939_ID></Par_Gen><!--SW_VERSION = 1.202-->")

# Input array of the main configuration:
#   0..7   row 1  PGN 0xFEF1 from SA 0x00, whole frame, cleared after 2 s
#   8..11  row 2  PGN 0xEF00 (PDU1) from SA 0x10, bytes 0..3
#   12..23 row 3  PGN 0xFECA from SA 0x03 by TP, message bytes 2..13
#   24..39 row 4  PGN 0xFEE5 from SA 0x04 by TP, message bytes 0..15
#   40..47 unmapped
RECEIVE = ('<Receive_J1939>'
           '<row DataPage="0" PGN="0xFEF1" SA="0" TP="N" TP_Start="" TP_NByte="" Delete="Y"/>'
           '<row DataPage="0" PGN="0xEF00" SA="16" TP="N" TP_Start="0" TP_NByte="4" Delete="N"/>'
           '<row DataPage="0" PGN="0xFECA" SA="3" TP="Y" TP_Start="2" TP_NByte="12" Delete="N"/>'
           '<row DataPage="0" PGN="0xFEE5" SA="4" TP="Y" TP_Start="0" TP_NByte="16" Delete="N"/>'
           '</Receive_J1939><!--SW_VERSION = 1.202-->')

# Output array of the main configuration:
#   0..7   row 1  PGN 65280 from SA 0x80, every 100 ms
#   8..27  row 2  PGN 65281 from SA 0x80, 20 bytes on data change (BAM)
#   28..31 row 3  PGN 65282 from SA 0x81, on request
SEND = ('<Send_J1939>'
        '<row Priority="6" DataPage="0" PGN="65280" SA="128" TP_NumByte="8" On_Timer="Y" Send_Timer="100" On_Data_Change="N" On_Request="N"/>'
        '<row Priority="6" DataPage="0" PGN="65281" SA="128" TP_NumByte="20" On_Timer="N" On_Data_Change="Y" On_Request="N"/>'
        '<row Priority="3" DataPage="0" PGN="65282" SA="129" TP_NumByte="4" On_Timer="N" On_Data_Change="N" On_Request="Y"/>'
        '</Send_J1939><!--SW_VERSION = 1.202-->')

# The mirror of SEND: receives what the main configuration sends.
MIRROR = ('<Receive_J1939>'
          '<row DataPage="0" PGN="65280" SA="128" TP="N" TP_Start="0" TP_NByte="8" Delete="N"/>'
          '<row DataPage="0" PGN="65281" SA="128" TP="Y" TP_Start="0" TP_NByte="20" Delete="N"/>'
          '<row DataPage="0" PGN="65282" SA="129" TP="N" TP_Start="0" TP_NByte="4" Delete="N"/>'
          '</Receive_J1939><!--SW_VERSION = 1.202-->')

PEER_RECEIVE = ('<Receive_J1939>'
                '<row DataPage="0" PGN="0xFEF1" SA="7" TP="N" TP_Start="0" TP_NByte="8" Delete="N"/>'
                '</Receive_J1939><!--SW_VERSION = 1.202-->')


def config(root, name, receive, send="", peer=0):
    d = os.path.join(root, name)
    os.makedirs(os.path.join(d, "bin"))
    for file, text in (("ParGen.xml", PARGEN.format(peer=peer)), ("Receive_Frame.xml", receive),
                       ("Send_Frame.xml", send)):
        if text:
            with open(os.path.join(d, file), "w") as f:
                f.write(text)
    return d


def msg(t, can_id, data, extended=True):
    return can.Message(timestamp=T0 + t, arbitration_id=can_id, is_extended_id=extended,
                       data=bytes(data), channel="can0")


def write_trace(path, messages, extra_lines=()):
    """Writes the messages with python-can; extra_lines are (index, text)
    raw lines put before the message of that index."""
    extra = dict(extra_lines)
    with open(path, "w") as f:
        w = can.CanutilsLogWriter(f, channel="can0")
        for i, m in enumerate(messages):
            if i in extra:
                f.write(extra[i] + "\n")
            w.on_message_received(m)
        w.stop()


def array(**parts):
    """48 bytes of zeros with hex strings placed at offsets: array(o0="01..")."""
    a = bytearray(48)
    for key, hexbytes in parts.items():
        at = int(key[1:])
        b = bytes.fromhex(hexbytes)
        a[at:at + len(b)] = b
    return a.hex()


def bam(t, sa, pgn, payload, skip=(), gap=0.05, delay_packet=None):
    packets = (len(payload) + 6) // 7
    out = [msg(t, 0x1CECFF00 | sa, [32, len(payload) & 0xFF, len(payload) >> 8, packets, 0xFF,
                                     pgn & 0xFF, (pgn >> 8) & 0xFF, pgn >> 16])]
    when = t
    for n in range(1, packets + 1):
        when += gap
        if delay_packet == n:
            when += 0.8
        chunk = list(payload[(n - 1) * 7:n * 7])
        chunk += [0xFF] * (7 - len(chunk))
        if n not in skip:
            out.append(msg(when, 0x1CEBFF00 | sa, [n] + chunk))
    return out


DM1 = bytes(range(0x40, 0x40 + 20))                   # 20-byte message of PGN 0xFECA
LONG = bytes(range(0x80, 0x80 + 16))                  # 16-byte message of PGN 0xFEE5
PLAIN = msg(0, 0x18FEF100, [1, 2, 3, 4, 5, 6, 7, 8])
LATER = msg(2.5, 0x18FEF200, [9] * 8)                 # unmapped PGN, moves the clock on

RTS_CTS = [
    msg(0.0, 0x1CEC0504, [16, 16, 0, 3, 0xFF, 0xE5, 0xFE, 0]),   # RTS 4 -> 5, 16 bytes, 3 packets
    msg(0.01, 0x1CEC0405, [17, 3, 1, 0xFF, 0xFF, 0xE5, 0xFE, 0]),  # CTS 5 -> 4
    msg(0.02, 0x1CEB0504, [1] + list(LONG[0:7])),
    msg(0.03, 0x1CEB0504, [2] + list(LONG[7:14])),
    msg(0.04, 0x1CEB0504, [3] + list(LONG[14:16]) + [0xFF] * 5),
    msg(0.05, 0x1CEC0405, [19, 16, 0, 3, 0xFF, 0xE5, 0xFE, 0]),  # end of message acknowledge
]

# name, configuration, messages, extra raw lines, expected input array at the end
CASES = [
    ("plain frame", "main", [PLAIN], (), array(o0="0102030405060708")),
    ("wrong SA", "main", [msg(0, 0x18FEF101, [1] * 8)], (), array()),
    ("priority ignored", "main", [msg(0, 0x0CFEF100, [2] * 8)], (), array(o0="0202020202020202")),
    ("peer-to-peer record takes any SA", "peer", [msg(0, 0x18FEF142, [7] * 8)], (), array(o0="0707070707070707")),
    ("PDU1 PGN addressed to the device", "main", [msg(0, 0x18EF0510, [0xAA, 0xBB, 0xCC, 0xDD, 1])], (),
     array(o8="aabbccdd")),
    ("PDU1 PGN addressed to another node", "main", [msg(0, 0x18EF0610, [0xAA, 0xBB, 0xCC, 0xDD])], (), array()),
    ("PDU1 PGN sent to everybody", "main", [msg(0, 0x18EFFF10, [0xAA, 0xBB, 0xCC, 0xDD])], (), array(o8="aabbccdd")),
    ("20-byte BAM", "main", bam(0, 3, 0xFECA, DM1), (), array(o12=DM1[2:14].hex())),
    ("RTS/CTS session", "main", RTS_CTS, (), array(o24=LONG.hex())),
    ("RTS/CTS to another node", "main",
     [msg(m.timestamp - T0, (m.arbitration_id & ~0xFF00) | (0x06 << 8) if m.arbitration_id & 0xFF == 4 else m.arbitration_id, m.data)
      for m in RTS_CTS], (), array()),
    ("RTS/CTS aborted", "main", RTS_CTS[:3] + [msg(0.025, 0x1CEC0405, [255, 3, 0xFF, 0xFF, 0xFF, 0xE5, 0xFE, 0])] + RTS_CTS[3:5],
     (), array()),
    ("BAM with a lost packet", "main", bam(0, 3, 0xFECA, DM1, skip={2}), (), array()),
    ("BAM with a pause over 750 ms", "main", bam(0, 3, 0xFECA, DM1, delay_packet=3), (), array()),
    ("time-out clearing", "main", [PLAIN, LATER], (), array()),
    ("refreshed before the time-out", "main", [PLAIN, msg(1.5, 0x18FEF100, [1, 2, 3, 4, 5, 6, 7, 8]), LATER], (),
     array(o0="0102030405060708")),
    ("11-bit frame", "main", [msg(0, 0x0F1, [1] * 8, extended=False)], (), array()),
    ("malformed line skipped", "main", [PLAIN], ((0, "(1700000000.000000) can0 18FEF100#01020"),),
     array(o0="0102030405060708")),
]


def run(args, expect_rc=0):
    r = subprocess.run([KTCONF, "replay"] + args, capture_output=True, text=True)
    if r.returncode != expect_rc:
        raise AssertionError(f"ktconf replay {' '.join(args)}: status {r.returncode}, expected {expect_rc}\n{r.stderr}")
    return r


def check(name, got, want):
    if got != want:
        raise AssertionError(f"{name}:\n  got  {got}\n  want {want}")


def receive_cases(root, dirs):
    for n, (name, conf, messages, extra, want) in enumerate(CASES):
        trace = os.path.join(root, f"case{n}.log")
        write_trace(trace, messages, extra)
        args = [dirs[conf], trace, "--final"]
        if extra:
            args.append("--skip-bad")
        check(name, run(args).stdout.strip(), want)

    # A malformed line without --skip-bad is an error naming the line.
    trace = os.path.join(root, "bad.log")
    write_trace(trace, [PLAIN, PLAIN], ((1, "can0 18FEF100 [8] 01 02"),))
    r = run([dirs["main"], trace], expect_rc=1)
    if "line 2" not in r.stderr:
        raise AssertionError("malformed line not named: " + r.stderr)
    # The 11-bit frame is counted in the summary.
    trace = os.path.join(root, "std.log")
    write_trace(trace, [msg(0, 0x0F1, [1], extended=False), PLAIN])
    r = run([dirs["main"], trace])
    if "1 11-bit" not in r.stderr or "row 1  65265" not in r.stdout:
        raise AssertionError("11-bit frame not counted or frame not shown:\n" + r.stdout + r.stderr)


def csv_output(root, dirs):
    trace = os.path.join(root, "csv.log")
    write_trace(trace, [PLAIN, LATER])
    out = os.path.join(root, "changes.csv")
    run([dirs["main"], trace, "--csv", out])
    with open(out, newline="") as f:
        lines = f.read().splitlines()
    check("csv", lines, [
        "time,row 1 PGN 65265 CCVS1,row 2 PGN 61184 PropA,row 3 PGN 65226 DM1,row 4 PGN 65253 HOURS",
        "1700000000.000000,0102030405060708,00000000,000000000000000000000000,00000000000000000000000000000000",
        "1700000002.000000,0000000000000000,00000000,000000000000000000000000,00000000000000000000000000000000",
    ])


def transmit(root, dirs):
    values = os.path.join(root, "values.txt")
    payload = bytes(range(0x10, 0x10 + 20))
    with open(values, "w") as f:
        f.write("# time offset bytes\n0 0 1122334455667788\n0.5 8 %s\n0.8 28 cafebabe\n" % payload.hex())
    trace = os.path.join(root, "requests.log")
    write_trace(trace, [
        msg(0, 0x18FEF100, [0] * 8),              # sets the start of the run
        msg(0.7, 0x18EA8100, [0x02, 0xFF, 0x00]),  # request for 65282 to SA 0x81: answered
        msg(0.75, 0x18EA8200, [0x02, 0xFF, 0x00]),  # to another address: not answered
        msg(0.9, 0x18EAFF00, [0x02, 0xFF, 0x00]),  # to everybody: answered
        msg(0.95, 0x18EAFF00, [0x00, 0xFF, 0x00]),  # for 65280, which has no On_Request
    ])
    out = os.path.join(root, "sent.log")
    r = run([dirs["main"], "--out", values, "--duration", "1", "--trace", trace])
    with open(out, "w") as f:
        f.write(r.stdout)

    frames = [(round(m.timestamp - T0, 6), m.arbitration_id, bytes(m.data), m.is_extended_id)
              for m in can.CanutilsLogReader(out)]
    timer = [f for f in frames if f[1] == 0x18FF0080]
    check("timer frames", [(t, d) for t, _, d, _ in timer],
          [(round(i * 0.1, 6), bytes.fromhex("1122334455667788")) for i in range(10)])
    bam_frames = [f for f in frames if f[1] in (0x1CECFF80, 0x1CEBFF80)]
    check("BAM times", [f[0] for f in bam_frames], [0.5, 0.55, 0.6, 0.65])
    check("BAM announcement", bam_frames[0][2], bytes([32, 20, 0, 3, 0xFF, 0x01, 0xFF, 0x00]))
    rebuilt = b"".join(f[2][1:] for f in bam_frames[1:])[:20]
    check("BAM payload", rebuilt, payload)
    answered = [(t, d) for t, i, d, _ in frames if i == 0x0CFF0281]
    check("answers to requests", answered, [(0.7, bytes(4)), (0.9, bytes.fromhex("cafebabe"))])
    check("all extended", all(f[3] for f in frames), True)
    check("time order", [f[0] for f in frames], sorted(f[0] for f in frames))

    # can-utils reads the same file.
    asc = subprocess.run(["log2asc", "-I", out, "can0"], capture_output=True, text=True)
    if asc.returncode != 0 or asc.stdout.count("Rx   d 8") != len(frames) - 2 or "CFF0281x        Rx   d 4 CA FE BA BE" not in asc.stdout:
        raise AssertionError("log2asc:\n" + asc.stdout + asc.stderr)

    # Round trip: the mirror configuration receives what was sent.
    final = run([dirs["mirror"], out, "--final"]).stdout.strip()
    check("round trip", final, ("1122334455667788" + payload.hex() + "cafebabe").ljust(96, "0"))

    # A constant array: every value from the start.
    with open(values, "w") as f:
        f.write("aa" * 8 + "\n")
    r = run([dirs["main"], "--out", values, "--duration", "0.25"])
    check("constant array", r.stdout.splitlines(), [
        "(0.000000) can0 18FF0080#AAAAAAAAAAAAAAAA",
        "(0.100000) can0 18FF0080#AAAAAAAAAAAAAAAA",
        "(0.200000) can0 18FF0080#AAAAAAAAAAAAAAAA",
    ])
    # A write outside the output array names its line.
    with open(values, "w") as f:
        f.write("0 0 00\n1 47 0000\n")
    r = run([dirs["main"], "--out", values], expect_rc=1)
    if "line 2" not in r.stderr:
        raise AssertionError("bad values line not named: " + r.stderr)


def main():
    with tempfile.TemporaryDirectory() as root:
        dirs = {
            "main": config(root, "main", RECEIVE, SEND),
            "peer": config(root, "peer", PEER_RECEIVE, peer=1),
            "mirror": config(root, "mirror", MIRROR),
        }
        receive_cases(root, dirs)
        csv_output(root, dirs)
        transmit(root, dirs)
    print("replay traces: all cases pass")


if __name__ == "__main__":
    main()
