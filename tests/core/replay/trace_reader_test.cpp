/*
 * Tests the trace line parser and the streaming reader over in-memory text. A table of single
 * lines checks how each is classed: a usable data frame, a standard, remote, FD or error frame, a
 * blank line, or a malformed line. For data lines the identifier and bytes are checked too.
 * Read_All drives a reader over a QBuffer until it stops. The remaining tests cover time stamps
 * taken over from an earlier line, counts of skipped kinds, stopping on or skipping bad lines,
 * overlong lines, and lines split across the reader's buffer reads.
 */
#include "core/replay/trace_reader.hpp"

#include <QBuffer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kt::replay {
namespace {

// Expected result for one line; id and data are only compared when kind is Data, so the other
// cases leave them at their defaults.
struct Line_Case {
    const char* line;
    Line_Kind kind;
    std::uint32_t id = 0;
    std::vector<std::uint8_t> data = {};
};

class Trace_Line : public ::testing::TestWithParam<Line_Case> {};

TEST_P(Trace_Line, Is_Read_As_Its_Kind) {
    const Line_Case& c = GetParam();
    // On a mismatch the failure message shows the line and the parser's own reason in p.why.
    const Parsed_Line p = Parse_Trace_Line(c.line);
    ASSERT_EQ(p.kind, c.kind) << c.line << ": " << p.why;
    if (c.kind == Line_Kind::Data) {
        EXPECT_EQ(p.frame.id, c.id);
        // The length is asserted first, so the std::equal below covers exactly the frame's payload
        // and no more.
        ASSERT_EQ(p.frame.len, c.data.size());
        EXPECT_TRUE(std::equal(c.data.begin(), c.data.end(), p.frame.data.begin()));
    }
}

// Both line forms appear: the stamped "id#data" form and the bracketed-length form. A three-digit
// identifier is standard and four or more digits are extended ("FEF1" gives 0xFEF1). "##" or a
// two-digit length such as "[02]" marks FD. A "_9" suffix is accepted after eight bytes but not
// after one. Malformed cases include an odd hex digit count, more than eight bytes, a non-hex
// digit, an identifier over 29 bits, a trailing token other than R, a count that disagrees with
// its brackets, and a one-digit byte.
INSTANTIATE_TEST_SUITE_P(
    Lines, Trace_Line,
    ::testing::Values(
        Line_Case{"(1700000000.123456) can0 18FEF100#0102030405060708",
                  Line_Kind::Data,
                  0x18FEF100,
                  {1, 2, 3, 4, 5, 6, 7, 8}},
        Line_Case{"  can0  18FEF100   [8]  01 02 03 04 05 06 07 08",
                  Line_Kind::Data,
                  0x18FEF100,
                  {1, 2, 3, 4, 5, 6, 7, 8}},
        Line_Case{
            " (1700000000.5)  vcan1  0CF00400   [3]  aa BB cc", Line_Kind::Data, 0x0CF00400, {0xAA, 0xBB, 0xCC}},
        Line_Case{"(1.0) can0 18FEF100#", Line_Kind::Data, 0x18FEF100, {}},
        Line_Case{"(1.0) can0 FEF1#01", Line_Kind::Data, 0xFEF1, {1}},            // four digits: extended
        Line_Case{"(1.0) can0 18FEF100#01 R", Line_Kind::Data, 0x18FEF100, {1}},  // direction after the frame
        Line_Case{
            "(1.0) can0 18FEF100#0102030405060708_9", Line_Kind::Data, 0x18FEF100, {1, 2, 3, 4, 5, 6, 7, 8}},
        Line_Case{"(1.0) can0 123#0102", Line_Kind::Standard},
        Line_Case{"  can0  7FF   [1]  01", Line_Kind::Standard},
        Line_Case{"(1.0) can0 18FEF100#R", Line_Kind::Remote},
        Line_Case{"(1.0) can0 123#R2", Line_Kind::Standard},
        Line_Case{"  can0  18FEF100   [8]  remote request", Line_Kind::Remote},
        Line_Case{"(1.0) can0 18FEF100##1AABB", Line_Kind::Fd},
        Line_Case{"  can0  18FEF100  [02]  AA BB", Line_Kind::Fd},
        Line_Case{"(1.0) can0 20000080#0000000000000000", Line_Kind::Error_Frame},
        Line_Case{"   \t", Line_Kind::Blank}, Line_Case{"(1.0) can0 18FEF100#010", Line_Kind::Malformed},
        Line_Case{"(1.0) can0 18FEF100#010203040506070809", Line_Kind::Malformed},
        Line_Case{"(1.0) can0 18FEF100#01_9", Line_Kind::Malformed},
        Line_Case{"(1.0) can0 18FEF1G0#01", Line_Kind::Malformed},
        Line_Case{"(1.0) can0 123456789#01", Line_Kind::Malformed},
        Line_Case{"(1.0) can0 7FFFFFFF#01", Line_Kind::Malformed},
        Line_Case{"(1.0) can0 18FEF100#01 X", Line_Kind::Malformed},
        Line_Case{"(1.0x) can0 18FEF100#01", Line_Kind::Malformed}, Line_Case{"(1.0) can0", Line_Kind::Malformed},
        Line_Case{"can0  18FEF100   [8]  01 02", Line_Kind::Malformed},
        Line_Case{"can0  18FEF100   [2]  01 02 03", Line_Kind::Malformed},
        Line_Case{"can0  18FEF100   [9]  01 02 03 04 05 06 07 08 09", Line_Kind::Malformed},
        Line_Case{"can0  18FEF100   8  01", Line_Kind::Malformed},
        Line_Case{"can0  18FEF100   [1]  1", Line_Kind::Malformed}));

// Reads until Next returns anything but Frame and leaves that final status in last; counts and
// error are filled only when a pointer is given.
std::vector<Can_Frame> Read_All(const QByteArray& text, Trace_Reader_Options options, Trace_Reader::Status& last,
                                Trace_Counts* counts = nullptr, QString* error = nullptr) {
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    Trace_Reader reader(buffer, options);
    std::vector<Can_Frame> frames;
    Can_Frame f;
    while ((last = reader.Next(f)) == Trace_Reader::Status::Frame) frames.push_back(f);
    if (counts) *counts = reader.Counts();
    if (error) *error = reader.error().message;
    return frames;
}

// Traces the time rules. ".25" gives 1700000000250000 us. The second line has no stamp and takes
// the time of the line before it. ".1234567" gives 1700000001123456, so the seventh digit is
// dropped, not rounded.
TEST(Trace_Reader, Takes_Time_From_The_Line_Or_The_Line_Before) {
    Trace_Reader::Status last;
    const auto frames = Read_All(
        "(1700000000.25) can0 18FEF100#01\r\n"
        "  can0  18FEF100   [1]  02\r\n"
        "\n"
        "(1700000001.1234567) can0 18FEF100#03",  // no line end at the end
        {}, last);
    EXPECT_EQ(last, Trace_Reader::Status::End);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].time_us, 1700000000250000);
    EXPECT_EQ(frames[1].time_us, 1700000000250000);
    EXPECT_EQ(frames[2].time_us, 1700000001123456);
    EXPECT_EQ(frames[2].data[0], 3);
}

// One line of each skipped kind comes before a single extended data frame; only that frame is
// returned, and each of the others adds one to its own counter.
TEST(Trace_Reader, Counts_Skipped_Frames) {
    Trace_Reader::Status last;
    Trace_Counts counts;
    const auto frames = Read_All(
        "(1.0) can0 123#01\n(1.0) can0 18FEF100#R\n(1.0) can0 18FEF100##0\n"
        "(1.0) can0 20000004#0000000000000000\n(1.0) can0 18FEF100#01\n",
        {}, last, &counts);
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_EQ(counts.frames, 1u);
    EXPECT_EQ(counts.standard, 1u);
    EXPECT_EQ(counts.remote, 1u);
    EXPECT_EQ(counts.fd, 1u);
    EXPECT_EQ(counts.error_frames, 1u);
}

// A last line without a line end, longer than the lines before it: the
// reader moves it to the front of its buffer before handing it out.
TEST(Trace_Reader, Last_Line_Without_Line_End_Is_Read_Whole) {
    const QByteArray text = "\n(1.0) can0 18FEF100#01\n(2.5) can0 18FEF100#0102030405060708";
    Trace_Reader::Status last;
    const auto frames = Read_All(text, {}, last);
    EXPECT_EQ(last, Trace_Reader::Status::End);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].time_us, 2500000);
    EXPECT_EQ(frames[1].len, 8);
    EXPECT_EQ(frames[1].data[7], 8);
}

TEST(Trace_Reader, Malformed_Line_Fails_Naming_It_Or_Is_Skipped) {
    const QByteArray text = "(1.0) can0 18FEF100#01\n\n(1.0) can0 18FEF100#0\n(2.0) can0 18FEF100#02\n";
    Trace_Reader::Status last;
    QString error;
    auto frames = Read_All(text, {}, last, nullptr, &error);
    EXPECT_EQ(last, Trace_Reader::Status::Failed);
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_TRUE(error.startsWith("line 3:")) << error.toStdString();

    Trace_Counts counts;
    frames = Read_All(text, {true, 1024}, last, &counts);
    EXPECT_EQ(last, Trace_Reader::Status::End);
    EXPECT_EQ(frames.size(), 2u);
    EXPECT_EQ(counts.bad_lines, 1u);
}

TEST(Trace_Reader, Overlong_Line_Is_Malformed_And_Passed_Over_Whole) {
    // Longer than the reader's buffer, so the rest of it arrives in later reads.
    const QByteArray text =
        "(1.0) can0 18FEF100#01\n(1.0) can0 18FEF100#" + QByteArray(300000, '0') + "\n(2.0) can0 18FEF100#02\n";
    Trace_Reader::Status last;
    QString error;
    Read_All(text, {false, 1024}, last, nullptr, &error);
    EXPECT_EQ(last, Trace_Reader::Status::Failed);
    EXPECT_EQ(error, "line 2: longer than 1024 characters");

    Trace_Counts counts;
    const auto frames = Read_All(text, {true, 1024}, last, &counts);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].data[0], 2);
    EXPECT_EQ(counts.bad_lines, 1u);
}

TEST(Trace_Reader, Reads_Lines_Across_Buffer_Boundaries) {
    QByteArray text;
    // Far more text than one buffer read. The data byte is i % 256, padded to two hex digits by
    // adding 256 and keeping the last two characters: i = 5 gives "105", then "05".
    for (int i = 0; i < 20000; ++i) {
        text += "(" + QByteArray::number(i) + ".000000) can0 18FEF100#" +
                QByteArray::number(i % 256 + 256, 16).right(2) + "\n";
    }
    Trace_Reader::Status last;
    const auto frames = Read_All(text, {}, last);
    ASSERT_EQ(frames.size(), 20000u);
    for (int i = 0; i < 20000; ++i) {
        ASSERT_EQ(frames[static_cast<std::size_t>(i)].time_us, std::int64_t{i} * 1000000);
        ASSERT_EQ(frames[static_cast<std::size_t>(i)].data[0], i % 256);
    }
}

}  // namespace
}  // namespace kt::replay
