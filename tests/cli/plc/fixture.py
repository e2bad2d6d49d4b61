"""A configuration with DBC signals of our own, for the PLC export test."""
import os
import subprocess

T0 = 1700000000.0

PARGEN = ("<Par_Gen><Eth_NumByte_IN>{inp}</Eth_NumByte_IN><Eth_NumByte_OUT>{out}</Eth_NumByte_OUT>"
          "<Can_Baud>5</Can_Baud><Can_TimeOut>0</Can_TimeOut><Can_Peer>0</Can_Peer>"
          "<J1939_ID>5</J1939_ID></Par_Gen><!--SW_VERSION = 1.202-->")


def ident(prio, pgn, sa):
    return (prio << 26) | (pgn << 8) | sa


# (name, PGN, SA, signal lines); start bits as DBC writes them.
RX = [
    ("RXA", 0xFF20, 0x10, [
        ' SG_ U8 : 0|8@1+ (0.4,0) [0|100] "%" X',
        ' SG_ U16 : 8|16@1+ (0.125,0) [0|8031.875] "rpm" X',
        ' SG_ U32 : 24|32@1+ (0.05,0) [0|210554060.75] "h" X',
        ' SG_ B1 : 56|1@1+ (1,0) [0|1] "" X',
        ' SG_ D2 : 57|2@1+ (1,0) [0|3] "" X',
        ' SG_ N4 : 60|4@1+ (1,0) [0|15] "" X',
    ]),
    ("RXB", 0xFF21, 0x10, [
        ' SG_ M16 : 7|16@0+ (0.5,100) [100|32867.5] "kPa" X',
        ' SG_ MS16 : 23|16@0- (0.01,0) [-327.68|327.67] "deg" X',
        ' SG_ S4 : 32|4@1- (1,0) [-8|7] "" X',
        ' SG_ S12 : 36|12@1- (0.5,-10) [-1034|1013.5] "A" X',
        ' SG_ M12 : 51|12@0+ (1,0) [0|4095] "" X',
    ]),
    ("RXC", 0xFF22, 0x10, [
        ' SG_ S32 : 0|32@1- (1,0) [-2147483648|2147483647] "" X',
        ' SG_ US32 : 32|32@1+ (1,0) [0|4294967295] "" X',
    ]),
    ("RXD", 0xFF23, 0x10, [
        ' SG_ L64 : 0|64@1+ (1,0) [0|1.8E+019] "" X',
    ]),
    # captured from byte 2 for 4 bytes: Inside is in the array, Outside not
    ("RXE", 0xFF24, 0x10, [
        ' SG_ Outside : 0|8@1+ (1,0) [0|250] "" X',
        ' SG_ Inside : 20|12@1+ (2,-100) [-100|8090] "" X',
    ]),
]
RX_ROWS = [(0xFF20, 0x10, "", ""), (0xFF21, 0x10, "", ""), (0xFF22, 0x10, "", ""), (0xFF23, 0x10, "", ""),
           (0xFF24, 0x10, "2", "4")]

TX = [
    ("TXA", 0xFF30, 37, [
        ' SG_ T16 : 0|16@1+ (0.125,0) [0|8031.875] "rpm" X',
        ' SG_ TS12 : 16|12@1- (0.5,-10) [-1034|1013.5] "" X',
        ' SG_ TM10 : 39|10@0+ (1,0) [0|1023] "" X',
        ' SG_ TB : 50|1@1+ (1,0) [0|1] "" X',
        ' SG_ T8 : 56|8@1+ (1,-40) [-40|210] "C" X',
    ]),
    ("TXB", 0xFF31, 37, [
        ' SG_ T32 : 0|32@1+ (0.001,0) [0|4211081.215] "km" X',
        ' SG_ TS32 : 32|32@1- (1,0) [-2147483648|2147483647] "" X',
    ]),
]


def dbc_text():
    lines = ['VERSION ""', "", "BU_: X", ""]
    for name, pgn, sa, signals in RX + TX:
        lines.append(f"BO_ {ident(6, pgn, sa) | 0x80000000} {name}: 8 X")
        lines.extend(signals)
        lines.append("")
    return "\n".join(lines) + "\n"


def write_config(ktconf, root, hostile_tx=None):
    """Writes the configuration; hostile_tx: mnemonics for proprietary transmit rows instead of TX."""
    d = os.path.join(root, "Signals_Test")
    os.makedirs(d)
    rx = "".join(f'<row DataPage="0" PGN="{pgn}" SA="{sa}" TP="N" TP_Start="{s}" TP_NByte="{n}" Delete="N" '
                 f'Mnemonic="x"/>' for pgn, sa, s, n in RX_ROWS)
    if hostile_tx is None:
        tx_rows = [(pgn, sa, "") for _, pgn, sa, _ in TX]
    else:
        tx_rows = [(0xFF00 + i, 37, m) for i, m in enumerate(hostile_tx)]
    tx = "".join(f'<row Priority="6" DataPage="0" PGN="{pgn}" SA="{sa}" TP_NumByte="8" On_Request="N" '
                 f'On_Data_Change="Y" On_Timer="N" Send_Timer="" Mnemonic="{xml_attr(m)}"/>' for pgn, sa, m in tx_rows)
    files = {
        "ParGen.xml": PARGEN.format(inp=64, out=8 * len(tx_rows) + 5),
        "Receive_Frame.xml": f"<Receive_J1939>{rx}</Receive_J1939><!--SW_VERSION = 1.202-->",
        "Send_Frame.xml": f"<Receive_J1939>{tx}</Receive_J1939><!--SW_VERSION = 1.202-->",
    }
    for name, text in files.items():
        with open(os.path.join(d, name), "w", encoding="utf-8") as f:
            f.write(text)
    dbc = os.path.join(root, "ours.dbc")
    with open(dbc, "w") as f:
        f.write(dbc_text())
    done = subprocess.run([ktconf, "signals", d, "--add", dbc], capture_output=True)
    if done.returncode != 0:
        raise SystemExit("signals --add failed: " + done.stderr.decode())
    return d


def xml_attr(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace('"', "&quot;")


def write_trace(path, frames):
    """frames: (PGN, SA, 8 data bytes) as a candump log."""
    with open(path, "w") as f:
        for n, (pgn, sa, data) in enumerate(frames):
            f.write("(%.6f) can0 %08X#%s\n" % (T0 + 0.01 * (n + 1), ident(6, pgn, sa), bytes(data).hex().upper()))
