// The array offsets that the windows and `ktconf map` show are the frame
// image's: every placed row must equal Data_Offset .. Data_Offset +
// Num_Byte - 1 (with Start_Byte and TP_Flag) of the compiled bank2 image,
// for the shipped example, the fixtures and random tables.
#include "core/compiler/compile.hpp"
#include "core/compiler/le_writer.hpp"
#include "core/j1939/data_map.hpp"
#include "core/texts/text_table.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace kt::j1939 {
namespace {

// Each bank2 row record is 32 bytes long. Receive records start at byte 0 and transmit records
// start at byte 16384.
constexpr int Record = 32;
constexpr int Transmit_Half = 16384;

// These are the four record fields that the map's placement must reproduce.
struct Record_Bytes {
    std::uint16_t data_offset, start_byte, num_byte, tp_flag;
};

// Reads the 16-bit fields at offsets 12, 14, 16 and 28 of the record starting at at. For example,
// receive row 3 starts at 64, so its data_offset is read at byte 76.
Record_Bytes Read_Record(const QByteArray& image, int at) {
    return {Get_U16(image, at + 12), Get_U16(image, at + 14), Get_U16(image, at + 16), Get_U16(image, at + 28)};
}

// Compiles the folder and checks every placed row of the map against the image.
void Expect_Map_Matches_Image(const QString& folder, const std::string& what) {
    // The text table is needed because Load_Data_Map takes one, for example to produce row labels.
    Text_Table texts;
    texts.Load_Default_Texts();
    const Data_Map map = Load_Data_Map(Configuration_Paths(folder), texts);
    // Compilation must succeed for every folder passed in, including the faulty fixture and the
    // random tables. Otherwise this ASSERT ends only this helper call.
    const Result<Compiled_Images> images = Compile_Configuration(Configuration_Paths(folder));
    ASSERT_TRUE(images.ok()) << what << ": " << images.error().message.toStdString();
    const QByteArray& bank2 = images->bank2;
    for (const Array_Map* array : {&map.input, &map.output}) {
        const int half = array->table == Table::Receive ? 0 : Transmit_Half;
        for (const Row_Place& p : array->places) {
            // The row's record is located from its 1-based row number. For example, transmit row 2
            // is at 16384 + 32 = 16416.
            const Record_Bytes r = Read_Record(bank2, half + (p.row - 1) * Record);
            const std::string where = what + (half ? " out row " : " in row ") + std::to_string(p.row);
            EXPECT_EQ(p.Data_Offset(), r.data_offset) << where;
            EXPECT_EQ(p.bytes.num_byte, r.num_byte) << where;
            EXPECT_EQ(p.bytes.start_byte, r.start_byte) << where;
            EXPECT_EQ(p.bytes.tp ? 1 : 0, r.tp_flag) << where;
            // Range text is compared only for rows that have bytes and whose first offset fits in
            // 16 bits. For example, data_offset 16 with num_byte 8 must read "16..23".
            if (p.bytes.num_byte > 0 && p.first <= 0xFFFF) {
                EXPECT_EQ(p.Range_Text(),
                          QStringLiteral("%1..%2").arg(r.data_offset).arg(r.data_offset + r.num_byte - 1))
                    << where;
            }
        }
    }
}

// An ASSERT inside this void helper returns only from the helper. The calling test keeps running
// and is still marked as failed.
void Write(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(text), text.size());
}

TEST(Offsets_And_Image, ExampleConfiguration) {
    const QString folder = QStringLiteral(KT_EXAMPLES_DIR "/Engine_Gateway");
    Expect_Map_Matches_Image(folder, "Engine_Gateway");

    Text_Table texts;
    texts.Load_Default_Texts();
    const Data_Map map = Load_Data_Map(Configuration_Paths(folder), texts);
    EXPECT_TRUE(map.input.Accepted());
    EXPECT_TRUE(map.output.Accepted());
    EXPECT_FALSE(map.par_gen_problem.has_value());
    ASSERT_EQ(map.input.places.size(), 8u);
    // The third receive row, ET1, takes 8 bytes at 16..23. DM1 over the transport protocol takes
    // 30 bytes at 56..85.
    EXPECT_EQ(map.input.places[2].Range_Text(), QStringLiteral("16..23"));  // ET1
    EXPECT_EQ(map.input.places[7].Range_Text(), QStringLiteral("56..85"));  // DM1 over TP
    EXPECT_EQ(Row_Label(map, Table::Receive, 8), QStringLiteral("DM1"));
    // The proprietary transmit group is labelled by its mnemonic, not by a catalogue name.
    EXPECT_EQ(Row_Label(map, Table::Transmit, 1), QStringLiteral("PLC status word"));  // proprietary: mnemonic
    EXPECT_TRUE(
        std::all_of(map.input.places.begin(), map.input.places.end(), [](const Row_Place& p) { return p.fits; }));
    // The one hint: engine hours (row 7), sent only on request.
    ASSERT_EQ(map.hints.size(), 1u);
    EXPECT_EQ(map.hints[0].kind, Hint_Kind::Receive_On_Request_Group);
    EXPECT_EQ(map.hints[0].row, 7);
}

TEST(Offsets_And_Image, RowsPastTheArrayAreMarked) {
    QTemporaryDir dir;
    // The input array holds 20 bytes and the output array holds 9. The receive rows place EEC1 at
    // 0..7, CCVS1 cut to 4 bytes at 8..11, and ET1 with 9 bytes over the transport protocol at
    // 12..20.
    Write(dir.filePath(QStringLiteral("ParGen.xml")),
          "<Par_Gen><Eth_NumByte_IN>20</Eth_NumByte_IN><Eth_NumByte_OUT>9</Eth_NumByte_OUT></Par_Gen>");
    Write(dir.filePath(QStringLiteral("Receive_Frame.xml")),
          "<r><row DataPage=\"0\" PGN=\"61444\" SA=\"0\" TP=\"N\"/><row DataPage=\"0\" PGN=\"65265\" SA=\"0\" "
          "TP=\"N\" TP_Start=\"0\" TP_NByte=\"4\"/><row DataPage=\"0\" PGN=\"65262\" SA=\"0\" TP=\"Y\" "
          "TP_Start=\"0\" TP_NByte=\"9\"/></r>");
    Write(dir.filePath(QStringLiteral("Send_Frame.xml")),
          "<r><row Priority=\"6\" DataPage=\"0\" PGN=\"65280\" SA=\"37\" TP_NumByte=\"9\"/></r>");
    Expect_Map_Matches_Image(dir.path(), "limits");
    Text_Table texts;
    texts.Load_Default_Texts();
    const Data_Map map = Load_Data_Map(Configuration_Paths(dir.path()), texts);
    ASSERT_EQ(map.input.places.size(), 3u);
    EXPECT_TRUE(map.input.places[0].fits);
    EXPECT_TRUE(map.input.places[1].fits);   // 8..11
    EXPECT_FALSE(map.input.places[2].fits);  // 12..20 runs past 20 bytes
    EXPECT_FALSE(map.input.Accepted());      // the check refuses the byte sum
    // The last placed byte is 20, so the rows reach 21 bytes, one more than the input array's 20.
    EXPECT_EQ(map.input.Bytes_Reached(), 21u);
    ASSERT_EQ(map.output.places.size(), 1u);
    // The single transmit row of 9 bytes fills the 9-byte output array exactly.
    EXPECT_TRUE(map.output.places[0].fits);  // exactly 9
}

TEST(Offsets_And_Image, FaultyFixture) {
    Expect_Map_Matches_Image(QStringLiteral(KT_FIXTURES_DIR "/documents/faulty_configuration"), "faulty");
}

// Cells chosen to reach every branch of the placing rules: blank, numbers
// in and out of range, negative numbers, hexadecimal, text, TP or not.
QByteArray Random_Cell(std::mt19937& rng, bool count) {
    // One cell in three is drawn from this list, which covers blank, spaced, textual, negative and
    // hexadecimal cells as well as edge numbers.
    static const char* const texts[] = {"",  " ",    "abc", "-1",    "-3",    "0",    "1",   "7",  "8",
                                        "9", "0x10", "$FF", "65535", "65536", "1785", "300", " 4", "4 "};
    std::uniform_int_distribution<int> pick(0, std::size(texts) - 1);
    // All other cells are plain numbers: 0..8 for a start cell, or 0..40 for a byte count.
    std::uniform_int_distribution<int> small(0, count ? 40 : 8);
    return (rng() % 3 == 0) ? QByteArray(texts[pick(rng)]) : QByteArray::number(small(rng));
}

TEST(Offsets_And_Image, RandomTables) {
    // The fixed seed 16 makes all 60 rounds repeat identically from run to run.
    std::mt19937 rng(16);
    for (int round = 0; round < 60; ++round) {
        QTemporaryDir dir;
        // Each round sets an input limit of 0..500 bytes, an output limit of 0..496 bytes, and
        // peer-to-peer either off or on.
        const int in_limit = static_cast<int>(rng() % 501);
        Write(dir.filePath(QStringLiteral("ParGen.xml")),
              QByteArray("<Par_Gen><Eth_NumByte_IN>") + QByteArray::number(in_limit) +
                  "</Eth_NumByte_IN><Eth_NumByte_OUT>" + QByteArray::number(rng() % 497) +
                  "</Eth_NumByte_OUT><Can_Peer>" + QByteArray::number(rng() % 2) + "</Can_Peer></Par_Gen>");
        QByteArray rx = "<Receive_J1939>";
        // Row counts run from 0 up to Table_Rows_Max inclusive, so both empty and full tables
        // occur.
        const int rx_rows = static_cast<int>(rng() % (Table_Rows_Max + 1));
        for (int r = 0; r < rx_rows; ++r) {
            // One receive row in ten leaves out TP_Start, so the rules for a missing cell are
            // exercised too.
            const bool attribute_missing = rng() % 10 == 0;
            rx += "<row DataPage=\"" + QByteArray::number(rng() % 2) + "\" PGN=\"" +
                  QByteArray::number(rng() % 65536) + "\" SA=\"" + QByteArray::number(rng() % 256) + "\" TP=\"" +
                  (rng() % 3 == 0 ? "Y" : (rng() % 2 ? "N" : "y")) + "\"" +
                  (attribute_missing ? QByteArray() : " TP_Start=\"" + Random_Cell(rng, false) + "\"") +
                  " TP_NByte=\"" + Random_Cell(rng, true) + "\" Delete=\"Y\" Mnemonic=\"m\"/>";
        }
        rx += "</Receive_J1939>";
        QByteArray tx = "<Receive_J1939>";
        const int tx_rows = static_cast<int>(rng() % (Table_Rows_Max + 1));
        for (int r = 0; r < tx_rows; ++r) {
            const bool count_missing = rng() % 10 == 0;
            // Transmit PGNs run up to 131071, so some rows use values above 0xFFFF while their
            // DataPage stays 0.
            tx += "<row Priority=\"" + QByteArray::number(rng() % 8) + "\" DataPage=\"0\" PGN=\"" +
                  QByteArray::number(rng() % 131072) + "\" SA=\"" + QByteArray::number(rng() % 256) + "\"" +
                  (count_missing ? QByteArray() : " TP_NumByte=\"" + Random_Cell(rng, true) + "\"") +
                  " On_Timer=\"Y\" Send_Timer=\"100\"/>";
        }
        tx += "</Receive_J1939>";
        Write(dir.filePath(QStringLiteral("Receive_Frame.xml")), rx);
        Write(dir.filePath(QStringLiteral("Send_Frame.xml")), tx);
        // Every placed row of each round must match the compiled image exactly.
        Expect_Map_Matches_Image(dir.path(), "round " + std::to_string(round));
    }
}

}  // namespace
}  // namespace kt::j1939
