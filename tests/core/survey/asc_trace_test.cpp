// Vector ASC logs read by the trace reader: the line forms, the header's
// settings, and the format told by the content.
#include "core/replay/asc_line.hpp"
#include "core/replay/trace_reader.hpp"

#include <QBuffer>

#include <gtest/gtest.h>

#include <vector>

namespace kt::replay {
namespace {

// One table row: the line text, the kind the parser must report, and, for Data lines, the expected
// identifier and bytes; decimal sets Asc_Settings.decimal so the id and bytes are read in base
// ten.
struct Asc_Case {
    const char* line;
    Line_Kind kind;
    std::uint32_t id = 0;
    std::vector<std::uint8_t> data = {};
    bool decimal = false;
};

class Asc_Line : public ::testing::TestWithParam<Asc_Case> {};

// Only Data lines have their identifier, length and bytes compared; every other kind is checked by
// kind alone, so the id and data of such cases are never looked at.
TEST_P(Asc_Line, Is_Read_As_Its_Kind) {
    const Asc_Case& c = GetParam();
    Asc_Settings settings;
    settings.decimal = c.decimal;
    const Parsed_Line p = Parse_Asc_Line(c.line, settings);
    // ASSERT stops here on a wrong kind, so the frame fields below are never read from a line
    // parsed as something else; p.why shows the parser's reason.
    ASSERT_EQ(p.kind, c.kind) << c.line << ": " << p.why;
    if (c.kind == Line_Kind::Data) {
        EXPECT_EQ(p.frame.id, c.id);
        ASSERT_EQ(p.frame.len, c.data.size());
        // Reads as many bytes as the case lists, which the len check above makes equal to the
        // frame's length.
        EXPECT_TRUE(std::equal(c.data.begin(), c.data.end(), p.frame.data.begin()));
    }
}

// The decimal case reads 419361024 as the same identifier 0x18FEF100 and its bytes 255 and 16 in
// base ten, while its twin with 256 is Malformed because a byte stops at 255; an id without the
// trailing x is an 11-bit Standard line, so 800 fails as 3FFFFFFF does for 29 bits, and 102 fails
// as a three-digit hex byte.
INSTANTIATE_TEST_SUITE_P(
    Lines, Asc_Line,
    ::testing::Values(
        Asc_Case{" 0.012345 1  18FEF100x       Rx   d 8 01 02 03 04 05 06 07 08",
                 Line_Kind::Data,
                 0x18FEF100,
                 {1, 2, 3, 4, 5, 6, 7, 8}},
        // Fields after the bytes, as analysers write them.
        Asc_Case{"1.5 2 CF00400x Tx d 3 aa BB c  Length = 272000 BitCount = 140 ID = 217056256x",
                 Line_Kind::Data,
                 0x0CF00400,
                 {0xAA, 0xBB, 0x0C}},
        Asc_Case{"1.5 1 18FEF100x Rx d 0", Line_Kind::Data, 0x18FEF100, {}},
        // A length code above 8 still carries 8 bytes.
        Asc_Case{"1.5 1 18FEF100x Rx d F 1 2 3 4 5 6 7 8", Line_Kind::Data, 0x18FEF100, {1, 2, 3, 4, 5, 6, 7, 8}},
        Asc_Case{"1.5 1 419361024x Rx d 2 255 16", Line_Kind::Data, 0x18FEF100, {255, 16}, true},
        Asc_Case{"1.5 1 123 Rx d 2 01 02", Line_Kind::Standard},
        Asc_Case{"1.5 1 18EA00FEx Rx r 3", Line_Kind::Remote},
        Asc_Case{"1.5 1 ErrorFrame", Line_Kind::Error_Frame},
        Asc_Case{"1.5 CANFD 1 Rx 18FEF100x 0 0 9 12 00 01 02 03 04 05 06 07 08 09 0A 0B 0 0", Line_Kind::Fd},
        Asc_Case{"1.5 CANFD 1 Rx ErrorFrame", Line_Kind::Error_Frame},
        Asc_Case{"date Mon Dec 14 05:44:29.958 AM 2026", Line_Kind::Comment},
        Asc_Case{"internal events logged", Line_Kind::Comment},
        Asc_Case{"no internal events logged", Line_Kind::Comment},
        Asc_Case{"Begin Triggerblock Tue Nov 14 10:13:20.5 PM 2023", Line_Kind::Comment},
        Asc_Case{"End TriggerBlock", Line_Kind::Comment}, Asc_Case{"// version 9.0.0", Line_Kind::Comment},
        Asc_Case{" 0.000000 Start of measurement", Line_Kind::Comment},
        Asc_Case{" 2.0 1 Statistic: D 12 R 0 XD 0 XR 0 E 0 O 0 B 0.10%", Line_Kind::Comment},
        Asc_Case{"   ", Line_Kind::Blank}, Asc_Case{"1.5 1 18FEF1ZZx Rx d 2 00 11", Line_Kind::Malformed},
        Asc_Case{"1.5 1 3FFFFFFFx Rx d 0", Line_Kind::Malformed},  // above 29 bits
        Asc_Case{"1.5 1 800 Rx d 0", Line_Kind::Malformed},        // above 11 bits
        Asc_Case{"1.5 1 18FEF100x Rx d 8 01 02", Line_Kind::Malformed},
        Asc_Case{"1.5 1 18FEF100x Rx d 2 01 102", Line_Kind::Malformed},
        Asc_Case{"1.5 1 419361024x Rx d 2 01 256", Line_Kind::Malformed, 0, {}, true},
        Asc_Case{"1.5 1 18FEF100x Rx q 2 01 02", Line_Kind::Malformed},
        Asc_Case{"1.5 1 18FEF100x Rx d G 01 02", Line_Kind::Malformed},
        Asc_Case{"base oct timestamps absolute", Line_Kind::Malformed},
        Asc_Case{"base hex timestamps sideways", Line_Kind::Malformed},
        Asc_Case{"can0 18FEF100#01", Line_Kind::Malformed}));

// Only the first line that is not blank decides: date, base, comment and timestamped lines mean
// ASC, a bracketed time or an interface name means candump, anything else unrecognised also falls
// to candump, and whitespace alone gives Unknown.
TEST(Asc_Format, Is_Told_By_The_First_Line_That_Is_Not_Blank) {
    EXPECT_EQ(Detect_Trace_Format("date Mon Dec 14 05:44:29.958 AM 2026"), Trace_Format::Asc);
    EXPECT_EQ(Detect_Trace_Format("base hex  timestamps absolute"), Trace_Format::Asc);
    EXPECT_EQ(Detect_Trace_Format("// a comment"), Trace_Format::Asc);
    EXPECT_EQ(Detect_Trace_Format("   0.1 1 18FEF100x Rx d 1 00"), Trace_Format::Asc);
    EXPECT_EQ(Detect_Trace_Format("(1.0) can0 18FEF100#01"), Trace_Format::Candump);
    EXPECT_EQ(Detect_Trace_Format("  can0  18FEF100   [1]  01"), Trace_Format::Candump);
    EXPECT_EQ(Detect_Trace_Format("nonsense"), Trace_Format::Candump);
    EXPECT_EQ(Detect_Trace_Format("  "), Trace_Format::Unknown);
}

// Pulls frames until Next returns anything but Frame, so an end and a failure both just stop the
// list.
std::vector<Can_Frame> Read_All(QIODevice& in, Trace_Reader& reader) {
    std::vector<Can_Frame> frames;
    Can_Frame f;
    while (reader.Next(f) == Trace_Reader::Status::Frame) frames.push_back(f);
    (void)in;
    return frames;
}

// Relative timestamps add up across every timed line, not only frames: 0.5 s at Start of
// measurement plus 0.25 s gives 750000 us for the first frame, the error frame's 0.25 s brings the
// clock to 1.0 s, and the last frame's 1.0 s makes 2000000 us.
TEST(Asc_Trace, Follows_The_Header_Base_And_Relative_Time_Also_When_Resumed) {
    QByteArray text =
        "\n"
        "date Mon Dec 14 05:44:29.958 AM 2026\n"
        "base dec  timestamps relative\n"
        "internal events logged\n"
        "Begin Triggerblock Mon Dec 14 05:44:29.958 AM 2026\n"
        " 0.500000 Start of measurement\n"
        " 0.250000 1  419361024x  Rx   d 2 1 255\n"
        " 0.250000 1  ErrorFrame\n"
        " 1.000000 1  419361024x  Rx   d 1 16\n"
        "End TriggerBlock\n";
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    Trace_Reader reader(buffer);
    Can_Frame f;
    ASSERT_EQ(reader.Next(f), Trace_Reader::Status::Frame) << reader.error().message.toStdString();
    EXPECT_EQ(f.id, 0x18FEF100u);
    EXPECT_EQ(f.time_us, 750000);
    EXPECT_EQ(f.data[1], 255);
    // The position taken after a frame must carry the running clock and the decimal base, because
    // the resumed reader below starts past the header and never sees it.
    const Trace_Position at = reader.Position();
    ASSERT_EQ(reader.Next(f), Trace_Reader::Status::Frame);
    EXPECT_EQ(f.time_us, 2000000);
    // 16 is read in base ten here; read in hex it would be 0x16.
    EXPECT_EQ(f.data[0], 16);
    EXPECT_EQ(reader.Next(f), Trace_Reader::Status::End);
    // Six lines count as comments: date, base, internal events, Begin Triggerblock, Start of
    // measurement and End TriggerBlock; the leading empty line is not one of them.
    EXPECT_EQ(reader.Counts().comments, 6u);
    EXPECT_EQ(reader.Counts().error_frames, 1u);

    QBuffer again(&text);
    again.open(QIODevice::ReadOnly);
    // The device is moved to the saved offset before the reader is built, and the reader is also
    // handed the position, with default settings.
    ASSERT_TRUE(again.seek(at.offset));
    Trace_Reader resumed(again, {}, at);
    const std::vector<Can_Frame> rest = Read_All(again, resumed);
    ASSERT_EQ(rest.size(), 1u);
    // The resumed clock starts from the saved 0.75 s, takes the error frame's 0.25 s again and
    // then the last 1.0 s, reaching the same 2000000 us.
    EXPECT_EQ(rest[0].time_us, 2000000);
    EXPECT_EQ(rest[0].data[0], 16);
}

TEST(Asc_Trace, Stops_At_A_Malformed_Line_Naming_It) {
    QByteArray text = "base hex timestamps absolute\n0.1 1 18FEF100x Rx d 2 01\n";
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    Trace_Reader reader(buffer);
    Can_Frame f;
    ASSERT_EQ(reader.Next(f), Trace_Reader::Status::Failed);
    EXPECT_TRUE(reader.error().message.startsWith("line 2: fewer data bytes"))
        << reader.error().message.toStdString();
}

}  // namespace
}  // namespace kt::replay
