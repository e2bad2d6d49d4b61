#include "core/replay/trace_timeline.hpp"

#include "model_builder.hpp"
#include "support/fifo_swap.hpp"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

#include <sys/stat.h>

namespace kt::replay {
namespace {

using test::Model;
using test::Rx;

using Bytes = std::vector<std::uint8_t>;

void Ignore(const Input_Change&) {}

QString Write_File(const QTemporaryDir& dir, const QByteArray& text) {
    QString path = dir.filePath(QStringLiteral("trace.log"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

// What a replay of the whole file up to `time_us` leaves, read straight
// through from the start.
Receive_Replay Straight(const QString& path, const Device_Model& model, std::int64_t time_us) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    Trace_Reader reader(file);
    Receive_Replay replay(model);
    Can_Frame frame;
    bool any = false;
    std::int64_t latest = 0;
    while (reader.Next(frame) == Trace_Reader::Status::Frame) {
        const std::int64_t t = any ? std::max(latest, frame.time_us) : frame.time_us;
        any = true;
        if (t > time_us) break;
        latest = t;
        replay.Feed(frame, Ignore);
    }
    replay.Advance_To(time_us, Ignore);
    return replay;
}

// A 700 s trace: EEC1 every 50 ms with a counter, vehicle speed in bursts
// (cleared by its 300 ms time-out between them), lines in the screen format
// without a time stamp, and a stamp that goes back.
QByteArray Long_Trace() {
    QByteArray text;
    for (int k = 0; k < 14000; ++k) {
        const std::int64_t us = 1'000'000'000 + std::int64_t{k} * 50'000;
        const QByteArray stamp =
            QByteArray::number(us / 1'000'000) + '.' + QByteArray::number(us % 1'000'000).rightJustified(6, '0');
        text += "(" + stamp + ") can0 0CF00400#" + QByteArray::number(k, 16).rightJustified(8, '0').toUpper() +
                "00000000\n";
        if (k % 140 < 5)
            text +=
                "can0  18FEF100   [4]  " + QByteArray::number(k % 256, 16).rightJustified(2, '0') + " 01 02 03\n";
        if (k % 997 == 0) text += "(999.000000) can0 18FEF100#FFFFFFFF\n";
    }
    return text;
}

TEST(Trace_Timeline, Goes_To_Any_Moment_As_A_Straight_Replay_Would) {
    QTemporaryDir dir;
    const QString path = Write_File(dir, Long_Trace());
    const Device_Model model = Model(16, {Rx(0xF004, 0, 0, 0, 8), Rx(0xFEF1, 0, 8, 0, 4, false, 300)});
    Trace_Timeline timeline(model, path);
    int steps = 0;
    Trace_Timeline::Load load;
    while ((load = timeline.Load_Some(1000)) == Trace_Timeline::Load::More) ++steps;
    ASSERT_EQ(load, Trace_Timeline::Load::Done) << timeline.error().message.toStdString();
    EXPECT_GT(steps, 10);
    EXPECT_EQ(timeline.Start_Us(), 1'000'000'000);
    EXPECT_EQ(timeline.End_Us(), 1'000'000'000 + 13999 * 50'000);
    EXPECT_EQ(timeline.Counts().frames, 14000u + 500u + 15u);
    // The copies stayed bounded: their spacing grew instead.
    EXPECT_LE(timeline.Snapshots(), Trace_Timeline::Max_Snapshots);
    EXPECT_GT(timeline.Spacing_Us(), Trace_Timeline::First_Spacing_us);
    // Loaded, it shows the end of the trace.
    EXPECT_EQ(timeline.Replay().Input(), Straight(path, model, timeline.End_Us()).Input());

    // Backwards, forwards in small steps, across copies, onto a frame, between frames.
    const std::int64_t t0 = timeline.Start_Us();
    for (const std::int64_t offset :
         {std::int64_t{0}, std::int64_t{350'025'000}, std::int64_t{349'900'000}, std::int64_t{349'910'000},
          std::int64_t{7'100'000}, std::int64_t{7'150'001}, std::int64_t{7'400'000}, std::int64_t{699'950'000},
          std::int64_t{12'300'000}, std::int64_t{-5}, std::int64_t{900'000'000}}) {
        ASSERT_TRUE(timeline.Go_To(t0 + offset, Ignore));
        const std::int64_t at = std::clamp(t0 + offset, timeline.Start_Us(), timeline.End_Us());
        EXPECT_EQ(timeline.Now_Us(), at);
        const Receive_Replay expected = Straight(path, model, at);
        EXPECT_EQ(timeline.Replay().Input(), expected.Input()) << "at +" << offset << " us";
        for (int rule = 0; rule < 2; ++rule) {
            EXPECT_EQ(timeline.Replay().State(rule), expected.State(rule)) << "at +" << offset << " us";
        }
    }
}

TEST(Trace_Timeline, Reports_Changes_When_Reading_On_And_None_On_A_Jump) {
    QTemporaryDir dir;
    const QString path = Write_File(dir,
                                    "(10.000000) can0 18FEF100#01\n"
                                    "(10.500000) can0 18FEF100#02\n"
                                    "(11.000000) can0 18FEF100#03\n");
    Trace_Timeline timeline(Model(2, {Rx(0xFEF1, 0, 0, 0, 1, false, 200)}), path);
    ASSERT_EQ(timeline.Load_Some(100), Trace_Timeline::Load::Done);
    std::vector<std::pair<std::int64_t, bool>> seen;
    const Change_Sink sink = [&](const Input_Change& c) { seen.emplace_back(c.time_us, c.cleared); };

    ASSERT_TRUE(timeline.Go_To(10'000'000, sink));  // a jump back: nothing reported
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(timeline.Replay().Input(), (Bytes{1, 0}));
    ASSERT_TRUE(timeline.Go_To(10'600'000, sink));  // reading on: the clearing and the new value
    EXPECT_EQ(seen, (std::vector<std::pair<std::int64_t, bool>>{{10'200'000, true}, {10'500'000, false}}));
    EXPECT_EQ(timeline.Replay().Input(), (Bytes{2, 0}));
    EXPECT_EQ(timeline.Replay().State(0), Rule_State::Live);
    ASSERT_TRUE(timeline.Go_To(10'800'000, sink));
    EXPECT_EQ(timeline.Replay().State(0), Rule_State::Cleared);
    EXPECT_EQ(timeline.Replay().Input(), (Bytes{0, 0}));

    // Playing from the start to the end reads on past the saved copies and
    // reports everything on the way.
    ASSERT_TRUE(timeline.Go_To(0, sink));
    seen.clear();
    ASSERT_TRUE(timeline.Play_To(11'000'000, sink));
    EXPECT_EQ(seen, (std::vector<std::pair<std::int64_t, bool>>{
                        {10'200'000, true}, {10'500'000, false}, {10'700'000, true}, {11'000'000, false}}));
    EXPECT_EQ(timeline.Replay().Input(), (Bytes{3, 0}));
}

TEST(Trace_Timeline, A_Malformed_Line_Fails_The_Load_And_Names_It) {
    QTemporaryDir dir;
    const QString path = Write_File(dir, "(1.000000) can0 18FEF100#01\n\n(1.1) can0 18FEF100#0G\n");
    Trace_Timeline timeline(Model(2, {Rx(0xFEF1, 0, 0, 0, 1)}), path);
    EXPECT_EQ(timeline.Load_Some(100), Trace_Timeline::Load::Failed);
    EXPECT_TRUE(timeline.Failed());
    EXPECT_TRUE(timeline.error().message.startsWith(QStringLiteral("line 3:")))
        << timeline.error().message.toStdString();
    EXPECT_FALSE(timeline.Go_To(1'000'000, Ignore));

    Trace_Timeline missing(Model(2, {}), dir.filePath(QStringLiteral("none.log")));
    EXPECT_TRUE(missing.Failed());
    EXPECT_EQ(missing.Load_Some(100), Trace_Timeline::Load::Failed);
}

// The Data Map's "Replay trace…" loads through this: a FIFO (or a FIFO put
// in the trace's place while it is opened) is refused at once, naming
// what it is, instead of holding the window until someone writes to it.
TEST(Trace_Timeline, A_Fifo_Is_Refused_Without_Waiting) {
    QTemporaryDir dir;
    const Device_Model model = Model(2, {Rx(0xFEF1, 0, 0, 0, 1)});
    const QString fifo = dir.filePath(QStringLiteral("pipe.log"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString message;
    EXPECT_FALSE(kt::test::Blocks_On_Fifo(fifo, [&] {
        Trace_Timeline timeline(model, fifo);
        message = timeline.Failed() ? timeline.error().message : QString();
    }));
    EXPECT_TRUE(message.contains(QStringLiteral("FIFO"))) << message.toStdString();

    const QString swapped = dir.filePath(QStringLiteral("swapped.log"));
    EXPECT_FALSE(kt::test::Blocks_On_Swapped_Fifo(
        swapped, "(1.000000) can0 18FEF100#01\n", [&] { Trace_Timeline timeline(model, swapped); }, 20000));
}

TEST(Trace_Reader, Reads_On_From_A_Saved_Position) {
    QTemporaryDir dir;
    const QString path = Write_File(dir,
                                    "(5.000000) can0 18FEF100#01\r\n"
                                    "(6.000000) can0 18FEF100#02\r\n"
                                    "can0  18FEF100   [1]  03\r\n"
                                    "can0  18FEF100   [1]  0X\r\n");
    QFile first(path);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    Trace_Reader reader(first);
    Can_Frame frame;
    ASSERT_EQ(reader.Next(frame), Trace_Reader::Status::Frame);
    ASSERT_EQ(reader.Next(frame), Trace_Reader::Status::Frame);
    const Trace_Position at = reader.Position();
    EXPECT_EQ(at.line, 2u);
    EXPECT_EQ(at.time_us, 6'000'000);

    QFile second(path);
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    ASSERT_TRUE(second.seek(at.offset));
    Trace_Reader resumed(second, {}, at);
    ASSERT_EQ(resumed.Next(frame), Trace_Reader::Status::Frame);
    EXPECT_EQ(frame.data[0], 3);
    EXPECT_EQ(frame.time_us, 6'000'000);  // the time of the line before the position
    EXPECT_EQ(resumed.Next(frame), Trace_Reader::Status::Failed);
    EXPECT_TRUE(resumed.error().message.startsWith(QStringLiteral("line 4:")))
        << resumed.error().message.toStdString();
}

}  // namespace
}  // namespace kt::replay
