// The frame image (bank2): record layout and the rules of both halves.
#include "config_dir.hpp"

namespace kt::test {
namespace {

// Each half holds 512 records of 32 bytes: half 0 is receive, half 1 is transmit. Half 1, record 0
// starts at byte 16384.
QByteArray Record(const QByteArray& bank2, int half, int k) {
    return bank2.mid(qsizetype{half * 512 + k} * 32, 32);
}

// A record written out: identifier, period, cancel time, offset, start,
// count, TP flag, modes.
QByteArray Expected_Record(std::uint32_t id, std::uint32_t period, std::uint32_t cancel, std::uint16_t offset,
                           std::uint16_t start, std::uint16_t count, std::uint16_t tp, std::uint8_t modes) {
    // Fields are written little-endian at the offsets the layout test fixes; Reserved (18 to 27)
    // and Spare (31) stay zero.
    QByteArray r(32, '\0');
    const auto put = [&r](int at, std::uint32_t v, int width) {
        for (int i = 0; i < width; ++i) {
            r[at + i] = static_cast<char>(v >> (8 * i));
        }
    };
    put(0, id, 4);
    put(4, period, 4);
    put(8, cancel, 4);
    put(12, offset, 2);
    put(14, start, 2);
    put(16, count, 2);
    put(28, tp, 2);
    r[30] = static_cast<char>(modes);
    return r;
}

// All ones: the fill of the identifier, period and cancel time in an unused record.
constexpr std::uint32_t None = 0xFFFFFFFF;

TEST(Frame_Image, No_Documents_Gives_Only_Unused_Records) {
    Config_Dir conf;
    const Compiled_Images images = conf.Compile();
    ASSERT_EQ(images.bank2.size(), Frame_Image_Size);
    // The first 12 bytes of an unused record are FF and the rest are zero; an unused transmit
    // record also has its mode byte (30) set to 1.
    const QByteArray unused_receive = QByteArray(12, '\xFF') + QByteArray(20, '\0');
    QByteArray unused_transmit = unused_receive;
    unused_transmit[30] = 1;
    EXPECT_EQ(images.bank2, unused_receive.repeated(512) + unused_transmit.repeated(512));
    // Bytes 144 to 151 hold Rows_Received and Rows_Sent, and both are zero with no documents.
    EXPECT_EQ(images.bank1.mid(144, 8), QByteArray(8, '\0'));
}

TEST(Frame_Image, Receive_Rows_Take_Consecutive_Input_Bytes) {
    Config_Dir conf;
    ParGen_Keys keys = Window_Defaults();
    // Rows with Delete "Y" get a cancel time of 2000 from this time-out.
    keys["Can_TimeOut"] = "2";
    conf.Write("ParGen.xml", ParGen_Text(keys));
    conf.Write(
        "Receive_Frame.xml",
        Rows_Text({
            R"(DataPage="0" PGN="0xFEF1" SA="0" TP="N" TP_Start="" TP_NByte="" Delete="Y" Mnemonic="speed")",
            R"(DataPage="1" PGN="65262" SA="0x21" TP="Y" TP_Start="10" TP_NByte="20" Delete="N")",
            R"(DataPage="0" PGN="256" SA="7" TP="y" TP_Start="2" TP_NByte="3")",
            R"(DataPage="x" PGN="" SA="-1" TP="Y")",
            R"(PGN="1" TP_Start="1" TP_NByte="abc")",
            R"(PGN="1" TP_Start="0" TP_NByte="70000" Delete="y")",
            R"(PGN="1")",
        }));
    const QByteArray bank2 = conf.Compile().bank2;
    // Hex PGNs are accepted. Empty TP_Start and TP_NByte on a non-TP row give start 0 and 8 bytes,
    // so the next row starts at offset 8.
    EXPECT_EQ(Record(bank2, 0, 0), Expected_Record(0x00FEF100, 0, 2000, 0, 0, 8, 0, 0));
    // 65262 is 0xFEEE; with data page 1 and SA 0x21 this gives 0x01FEEE21. This row takes 20
    // bytes, so the next offset is 28.
    EXPECT_EQ(Record(bank2, 0, 1), Expected_Record(0x01FEEE21, 0, 0, 8, 10, 20, 1, 0));
    EXPECT_EQ(Record(bank2, 0, 2), Expected_Record(0x00010007, 0, 0, 28, 2, 3, 0, 0));  // "y" is not TP
    // A TP row without a count takes 0 bytes, so the next row also starts at 31.
    EXPECT_EQ(Record(bank2, 0, 3), Expected_Record(0xFFFFFFFF, 0, 0, 31, 0, 0, 1, 0));  // SA -1 wraps
    EXPECT_EQ(Record(bank2, 0, 4), Expected_Record(0x100, 0, 0, 31, 0, 8, 0, 0));       // bad count: 0 and 8
    // A count of 70000 is stored truncated to 16 bits, but the running offset advances by the full
    // 70000, as the next row's offset shows. Delete "y" is not Y, so the cancel time stays 0.
    EXPECT_EQ(Record(bank2, 0, 5), Expected_Record(0x100, 0, 0, 39, 0, 70000 & 0xFFFF, 0, 0));
    EXPECT_EQ(Record(bank2, 0, 6), Expected_Record(0x100, 0, 0, (39 + 70000) & 0xFFFF, 0, 8, 0, 0));
    EXPECT_EQ(Record(bank2, 0, 7), Expected_Record(None, None, None, 0, 0, 0, 0, 0));
    // Seven rows give Rows_Received 7; record 7 above is the first unused one.
    EXPECT_EQ(U32_At(conf.Compile().bank1, 144), 7u);
}

TEST(Frame_Image, Transmit_Rows) {
    Config_Dir conf;
    // The receive half takes bytes too: the transmit offsets start at 0 anyway.
    conf.Write("Receive_Frame.xml", Rows_Text({R"(PGN="1" TP="Y" TP_NByte="100")"}));
    conf.Write(
        "Send_Frame.xml",
        Rows_Text({
            R"(Priority="6" DataPage="0" PGN="65280" SA="128" TP_NumByte="8" On_Request="N" On_Data_Change="N" On_Timer="Y" Send_Timer="100")",
            R"(Priority="3" DataPage="1" PGN="0x1FF00" SA="0" TP_NumByte="9" On_Request="y" On_Data_Change="Y" On_Timer="y" Send_Timer="")",
            R"(Priority="7" DataPage="0" PGN="0" SA="255" On_Request="yes" On_Timer="N" Send_Timer="50")",
            R"(Priority="0" DataPage="0" PGN="1" SA="1" TP_NumByte="-5")",
        }));
    const Compiled_Images images = conf.Compile();
    const QByteArray& bank2 = images.bank2;
    // The transmit offsets start at 0 despite the receive row's 100 bytes. 6<<26 plus 0xFF00<<8
    // plus SA 0x80 gives 0x18FF0080; the cancel time is unused; the modes are transmit and timer.
    EXPECT_EQ(Record(bank2, 1, 0), Expected_Record(0x18FF0080, 100, None, 0, 0, 8, 0, 0x11));
    // PGN bit 16 carries into bit 24 on top of data page 1: 00 00 FF 02 plus priority 3.
    EXPECT_EQ(Record(bank2, 1, 1).left(4), Bytes({0x00, 0x00, 0xFF, 0x0E}));
    // Lowercase "y" counts here, unlike TP on the receive side. An empty Send_Timer gives 0, and a
    // count of 9 sets the TP flag where 8 did not.
    EXPECT_EQ(Record(bank2, 1, 1), Expected_Record(0x0EFF0000, 0, None, 8, 0, 9, 1, 0x71));
    // "yes" is not a Y. A missing count gives 8 bytes. Send_Timer 50 with On_Timer "N" still
    // leaves the period at 0.
    EXPECT_EQ(Record(bank2, 1, 2), Expected_Record(0x1C0000FF, 0, None, 17, 0, 8, 0, 0x01));
    // A count of -5 is stored as 0xFFFB. The offset 25 is 17 plus the previous row's 8.
    EXPECT_EQ(Record(bank2, 1, 3), Expected_Record(0x00000101, 0, None, 25, 0, 0xFFFB, 0, 0x01));
    EXPECT_EQ(Record(bank2, 1, 4), Expected_Record(None, None, None, 0, 0, 0, 0, 0x01));
    EXPECT_EQ(U32_At(images.bank1, 148), 4u);
}

TEST(Frame_Image, Identifier_Carry_Without_Priority) {
    Config_Dir conf;
    conf.Write("Send_Frame.xml", Rows_Text({R"(Priority="0" DataPage="1" PGN="0x1FF00" SA="0")",
                                            R"(Priority="0" DataPage="2" PGN="0xFF00" SA="0")"}));
    const QByteArray bank2 = conf.Compile().bank2;
    // Data page and PGN are added, not ORed: 0x01000000 + 0x01FF0000 = 0x02FF0000, the same as
    // page 2 with 0xFF00.
    EXPECT_EQ(Record(bank2, 1, 0).left(4), Bytes({0x00, 0x00, 0xFF, 0x02}));
    EXPECT_EQ(Record(bank2, 1, 1).left(4), Bytes({0x00, 0x00, 0xFF, 0x02}));
}

TEST(Frame_Image, Peer_To_Peer_Clears_Only_The_Receive_Source_Address) {
    Config_Dir conf;
    ParGen_Keys keys = Window_Defaults();
    keys["Can_Peer"] = "1";
    conf.Write("ParGen.xml", ParGen_Text(keys));
    conf.Write("Receive_Frame.xml", Rows_Text({R"(DataPage="0" PGN="0xFEF1" SA="0x33")", R"(PGN="2" SA="255")"}));
    conf.Write("Send_Frame.xml", Rows_Text({R"(Priority="6" DataPage="0" PGN="65280" SA="128")"}));
    const QByteArray bank2 = conf.Compile().bank2;
    // The receive SA 0x33 is dropped in peer mode, and so is SA 255 in the next record (PGN 2
    // gives 0x200).
    EXPECT_EQ(U32_At(bank2, 0), 0x00FEF100u);
    EXPECT_EQ(U32_At(bank2, 32), 0x00000200u);
    // The transmit record keeps its SA 0x80.
    EXPECT_EQ(U32_At(bank2, 512 * 32), 0x18FF0080u);
}

// Every child node of the root is a row, whatever its kind or name.
TEST(Frame_Image, Rows_Are_All_Child_Nodes_Of_The_First_Node) {
    Config_Dir conf;
    // The root has five children (row, comment, other, text, processing instruction), and each one
    // counts as a row.
    conf.Write("Receive_Frame.xml",
               "<Receive_J1939><row PGN=\"1\"/><!--note--><other PGN=\"2\"/>junk<?pi x?></Receive_J1939>");
    conf.Write("Send_Frame.xml", "<!--first--><Receive_J1939><row PGN=\"\"/></Receive_J1939>");
    const Compiled_Images images = conf.Compile();
    EXPECT_EQ(U32_At(images.bank1, 144), 5u);
    EXPECT_EQ(U32_At(images.bank1, 148), 0u);  // the root is the comment: no rows
    EXPECT_EQ(U32_At(images.bank2, 32), 0u);   // the comment row: all fallbacks
    // The third child, named other, still compiles: PGN 2 gives 0x200 in record 2.
    EXPECT_EQ(U32_At(images.bank2, 64), 0x200u);
    // The four rows before the instruction took 8 bytes each, so its data offset is 32.
    EXPECT_EQ(U32_At(images.bank2, 4 * 32 + 12) & 0xFFFF, 32u);
}

// The compile reads every document into one buffer kept between reads and
// compiles: a short document after a long one, and a folder compiled after
// another, must give what a fresh compile gives. The first attribute of a
// name counts when a row repeats one.
TEST(Frame_Image, Reused_Reading_Leaves_Nothing_Behind) {
    Config_Dir full;
    QByteArray rows = "<Receive_J1939>";
    // Both halves are filled with 512 rows so that any data left over shows up in the smaller
    // compile that follows.
    for (int r = 0; r < 512; ++r) {
        rows += "<row Priority=\"6\" DataPage=\"0\" PGN=\"" + QByteArray::number(0xFE00 + r % 256) +
                "\" SA=\"7\" On_Timer=\"Y\" Send_Timer=\"100\"/>";
    }
    full.Write("Receive_Frame.xml", rows + "</Receive_J1939>");
    full.Write("Send_Frame.xml", rows + "</Receive_J1939>");
    const Compiled_Images full_images = full.Compile();
    EXPECT_EQ(U32_At(full_images.bank1, 144), 512u);

    Config_Dir small;
    // PGN is given twice; only the first value, 0x10, reaches the identifier.
    small.Write("Receive_Frame.xml", "<Receive_J1939><row PGN=\"0x10\" PGN=\"0x20\" SA=\"3\"/></Receive_J1939>");
    const Compiled_Images after_full = small.Compile();
    EXPECT_EQ(U32_At(after_full.bank1, 144), 1u);
    EXPECT_EQ(U32_At(after_full.bank1, 148), 0u);
    // Record 1 must be unused, not a leftover of the full folder's second row.
    EXPECT_EQ(Record(after_full.bank2, 0, 1), QByteArray(12, '\xFF') + QByteArray(20, '\0'));
    EXPECT_EQ(U32_At(after_full.bank2, 0) & 0xFFFF00u, 0x1000u);  // the first PGN
    // Compiling each folder again must give images identical to its first compile.
    EXPECT_EQ(full.Compile().bank2, full_images.bank2);
    EXPECT_EQ(small.Compile().bank2, after_full.bank2);
}

}  // namespace
}  // namespace kt::test
