// The names the documents are written with and the names the compiler reads
// are one set, and the image fields lie where the device takes them: a key
// spelled differently on one side, or a field moved, fails here.
#include "config_dir.hpp"

#include "core/common/xml_doc.hpp"
#include "core/compiler/image_dump.hpp"
#include "core/compiler/image_reader.hpp"
#include "core/documents/par_gen.hpp"
#include "core/documents/receive_table.hpp"
#include "core/documents/transmit_table.hpp"

#include <QStringList>

namespace kt::test {
namespace {

// Element names of a saved parameter document, in order.
QStringList Element_Names(const QString& path) {
    // Collects the names of the children of the node that First_Node returns, in document order. A
    // read error is recorded as a non-fatal failure and yields an empty list, so the later
    // EXPECT_EQ shows the gap.
    QStringList names;
    const Result<xml::Document> doc = xml::Read_File(path);
    if (!doc) {
        ADD_FAILURE() << doc.error().message.toStdString();
        return names;
    }
    for (pugi::xml_node n = xml::First_Node(**doc).first_child(); n; n = n.next_sibling()) {
        names.append(QString::fromUtf8(n.name()));
    }
    return names;
}

// Attribute names of each row of a saved frame document, in order.
std::vector<QStringList> Attribute_Names(const QString& path) {
    // Returns one list per child node, with its attribute names in written order, so both spelling
    // and order are checked.
    std::vector<QStringList> rows;
    const Result<xml::Document> doc = xml::Read_File(path);
    if (!doc) {
        ADD_FAILURE() << doc.error().message.toStdString();
        return rows;
    }
    for (pugi::xml_node n = xml::First_Node(**doc).first_child(); n; n = n.next_sibling()) {
        QStringList names;
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            names.append(QString::fromUtf8(a.name()));
        }
        rows.push_back(names);
    }
    return rows;
}

TEST(Document_Keys, Documents_Saved_By_The_Program_Compile_With_Every_Key) {
    Config_Dir conf;
    const Configuration_Paths paths = conf.Paths();

    // Every value differs from the compiler's fallback for its key, so a
    // key the compiler does not find shows.
    ParGen_Parameters p;
    p.Eth_IP1 = "10", p.Eth_IP2 = "1", p.Eth_IP3 = "2", p.Eth_IP4 = "3";
    p.Eth_SM1 = "255", p.Eth_SM2 = "254", p.Eth_SM3 = "0", p.Eth_SM4 = "0";
    p.Eth_GAT1 = "10", p.Eth_GAT2 = "1", p.Eth_GAT3 = "2", p.Eth_GAT4 = "254";
    p.Eth_EN_GAT = true;
    p.Eth_NumByte_IN = "200";
    p.Eth_NumByte_OUT = "100";
    p.Can_Baud = 2;
    p.Can_TimeOut = "3";
    p.Can_Peer = true;
    p.J1939_ID = "42";
    ASSERT_TRUE(Save_ParGen(paths.ParGen, p).ok());
    // Eth_PORT is never set on p but must still be written, between Eth_EN_GAT and Eth_NumByte_IN.
    EXPECT_EQ(Element_Names(paths.ParGen),
              QStringList({"Eth_IP1",         "Eth_IP2",  "Eth_IP3",     "Eth_IP4",  "Eth_SM1",
                           "Eth_SM2",         "Eth_SM3",  "Eth_SM4",     "Eth_GAT1", "Eth_GAT2",
                           "Eth_GAT3",        "Eth_GAT4", "Eth_EN_GAT",  "Eth_PORT", "Eth_NumByte_IN",
                           "Eth_NumByte_OUT", "Can_Baud", "Can_TimeOut", "Can_Peer", "J1939_ID"}));

    // Fields are positional, in the order of receive_names: DataPage, PGN, SA, TP, TP_Start,
    // TP_NByte, Delete, Mnemonic.
    const Receive_Table receive = {
        {"1", "65265", "7", "N", "2", "4", "Y", "in"},
        {"0", "65266", "8", "Y", "10", "20", "N", "tp"},
    };
    ASSERT_TRUE(Save_Receive_Table(paths.Receive_Frame, receive).ok());
    const QStringList receive_names = {"DataPage", "PGN",      "SA",     "TP",
                                       "TP_Start", "TP_NByte", "Delete", "Mnemonic"};
    EXPECT_EQ(Attribute_Names(paths.Receive_Frame), std::vector<QStringList>(2, receive_names));

    // Priority 3, DataPage 1, PGN 65280, SA 9, 16 bytes, all three send flags on, timer 250.
    const Transmit_Table transmit = {{"3", "1", "65280", "9", "16", "Y", "Y", "Y", "250", "out"}};
    ASSERT_TRUE(Save_Transmit_Table(paths.Send_Frame, transmit).ok());
    EXPECT_EQ(Attribute_Names(paths.Send_Frame),
              std::vector<QStringList>(1, {"Priority", "DataPage", "PGN", "SA", "TP_NumByte", "On_Request",
                                           "On_Data_Change", "On_Timer", "Send_Timer", "Mnemonic"}));

    const Compiled_Images images = conf.Compile();
    const Parameter_Record r = Read_Parameter_Image(images.bank1);
    // Can_Baud 2 is expected to compile to a bit rate of 50000.
    EXPECT_EQ(r.Can_Bit_Rate, 50000u);
    EXPECT_EQ(r.J1939_ID, 42);
    EXPECT_EQ(r.Eth_IP, (std::array<std::uint8_t, 4>{10, 1, 2, 3}));
    EXPECT_EQ(r.Eth_SM, (std::array<std::uint8_t, 4>{255, 254, 0, 0}));
    EXPECT_EQ(r.Eth_GAT, (std::array<std::uint8_t, 4>{10, 1, 2, 254}));
    EXPECT_EQ(r.Eth_NumByte_IN, 200);
    EXPECT_EQ(r.Eth_NumByte_OUT, 100);
    EXPECT_EQ(r.Can_Flags, Can_Flag_Peer);
    // The row counts follow the saved tables: two receive rows and one transmit row.
    EXPECT_EQ(r.Rows_Received, 2u);
    EXPECT_EQ(r.Rows_Sent, 1u);

    const Frame_Records frames = Read_Frame_Image(images.bank2);
    const Frame_Record& single = frames.receive[0];
    // Data page 1 at bit 24 and PGN 65265 (0xFEF1) shifted by 8 give 0x01FEF100. The SA of 65265's
    // row, 7, is dropped because Can_Peer is set.
    EXPECT_EQ(single.Identifier, (1u << 24) | (65265u << 8));  // peer-to-peer: no source address
    EXPECT_EQ(single.Cancel_Time, 3000u);                      // Delete: the time-out, in ms
    EXPECT_EQ(single.Start_Byte, 2);
    EXPECT_EQ(single.Num_Byte, 4);
    EXPECT_EQ(single.TP_Flag, 0);
    const Frame_Record& tp = frames.receive[1];
    // Delete "N" leaves the cancel time at 0 whatever the time-out.
    EXPECT_EQ(tp.Cancel_Time, 0u);
    EXPECT_EQ(tp.Start_Byte, 10);
    EXPECT_EQ(tp.Num_Byte, 20);
    EXPECT_EQ(tp.TP_Flag, 1);
    const Frame_Record& sent = frames.transmit[0];
    // 3<<26 = 0x0C000000, plus 1<<24, plus 0xFF00<<8, plus SA 9 gives 0x0DFF0009.
    EXPECT_EQ(sent.Identifier, (3u << 26) | (1u << 24) | (65280u << 8) | 9u);
    EXPECT_EQ(sent.Mode_Flags, Mode_Transmit | Mode_On_Request | Mode_On_Data_Change | Mode_On_Timer);
    EXPECT_EQ(sent.Send_Period, 250u);
    EXPECT_EQ(sent.Num_Byte, 16);
}

// Expected name, byte offset and byte width of one image field.
struct Field_Place {
    const char* name;
    int offset;
    int size;
};

void Expect_Places(const std::vector<Image_Field>& fields, const std::vector<Field_Place>& expected) {
    // ASSERT_EQ returns early on a length mismatch, so the loop never indexes past either list.
    ASSERT_EQ(fields.size(), expected.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].name, QLatin1String(expected[i].name)) << i;
        EXPECT_EQ(fields[i].offset, expected[i].offset) << expected[i].name;
        EXPECT_EQ(fields[i].size, expected[i].size) << expected[i].name;
    }
}

// Where the device takes each field: the dump and the compare tools show
// the fields through the same list the images are built with.
TEST(Document_Keys, Image_Fields_Lie_Where_The_Device_Takes_Them) {
    // Offsets are checked one by one, so moving a field or closing a gap such as bytes 4 to 15
    // fails. The checksum takes bytes 2044 to 2047.
    Expect_Places(Parameter_Fields(Parameter_Record{}, 0),
                  {{"Can_Bit_Rate", 0, 4},     {"Fixed_16", 16, 2},         {"Fixed_20", 20, 4},
                   {"J1939_ID", 28, 4},        {"Eth_IP", 40, 4},           {"Eth_SM", 44, 4},
                   {"Eth_GAT", 48, 4},         {"Fixed_52", 52, 2},         {"Eth_Port_1", 54, 2},
                   {"Eth_Port_2", 56, 2},      {"Reserved_58", 58, 2},      {"Fixed_64", 64, 2},
                   {"Fixed_68", 68, 4},        {"Fixed_96", 96, 1},         {"Fixed_99", 99, 1},
                   {"Eth_NumByte_IN", 116, 4}, {"Eth_NumByte_OUT", 120, 4}, {"Reserved_132", 132, 4},
                   {"Rows_Received", 144, 4},  {"Rows_Sent", 148, 4},       {"Can_Flags", 152, 4},
                   {"Image_Checksum", 2044, 4}});
    // The listed frame fields run back to back: each offset plus size equals the next offset, up
    // to Spare at 31.
    Expect_Places(Frame_Fields(Frame_Record{}), {{"Identifier", 0, 4},
                                                 {"Send_Period", 4, 4},
                                                 {"Cancel_Time", 8, 4},
                                                 {"Data_Offset", 12, 2},
                                                 {"Start_Byte", 14, 2},
                                                 {"Num_Byte", 16, 2},
                                                 {"Reserved", 18, 10},
                                                 {"TP_Flag", 28, 2},
                                                 {"Mode_Flags", 30, 1},
                                                 {"Spare", 31, 1}});
    const Image_Field last = Frame_Fields(Frame_Record{}).back();
    // The last field must end exactly at the record size, so no trailing bytes of a record go
    // unlisted.
    EXPECT_EQ(last.offset + last.size, Frame_Record_Size);
}

// The dump reads the records through the same names: an unused record is
// left out, an unused time shows as "none", the identifier is split into
// its parts.
TEST(Document_Keys, Dump_Shows_The_Fields_Of_The_Records_It_Reads) {
    Frame_Records records = Unused_Frame_Records();
    Frame_Record& r = records.transmit[3];
    // 6<<26 = 0x18000000, plus 1<<24, gives 0x19000000; adding 0xFEF1<<8 and SA 9 gives
    // 0x19FEF109, as in the expected line.
    r.Identifier = (6u << 26) | (1u << 24) | (0xFEF1u << 8) | 0x09u;
    r.Send_Period = 100;
    r.Num_Byte = 8;
    r.Mode_Flags = Mode_Transmit | Mode_On_Timer;
    const QByteArray text = Image_Dump_Text(Build_Frame_Image(records));
    EXPECT_TRUE(text.contains("Receive records\n"));
    // All 512 receive records are unused and collapse into one count line; on the transmit side
    // one record is used, which leaves 511.
    EXPECT_TRUE(text.contains("  512 unused records\nTransmit records\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("511 unused records")) << text.toStdString();
    const QByteArray line =
        "  3    0x19FEF109   6  1 0xFEF1   9      100       none      0     0     8  0 0x11 timer\n";
    EXPECT_TRUE(text.contains(line)) << text.toStdString();
}

}  // namespace
}  // namespace kt::test
