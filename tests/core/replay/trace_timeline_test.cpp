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

// 40 s with a transport session in progress across every whole second
// (where the first saved states fall): a DM1 BAM from SA 0 whose packets
// run from .95 to 1.05, and an RTS/CTS session from SA 3 to the device
// (address 5) whose second packet comes first, at .99, and its first at
// 1.02. EEC1 every 100 ms. The data change every cycle. With a time-out of
// 990 ms the record of the RTS/CTS message is due to clear at 1.01, just
// after a saved state.
QByteArray Transport_Trace() {
    QByteArray text;
    const auto line = [&](std::int64_t us, const char* id, const QByteArray& hex) {
        text += "(" + QByteArray::number(us / 1'000'000) + '.' +
                QByteArray::number(us % 1'000'000).rightJustified(6, '0') + ") can0 " + id + '#' + hex + '\n';
    };
    const auto cycle_byte = [](int c, int k) {
        return QByteArray::number((c * 7 + k) % 256, 16).rightJustified(2, '0');
    };
    for (int c = 0; c < 40; ++c) {
        const std::int64_t t = 1'000'000'000 + std::int64_t{c} * 1'000'000;
        for (int k = 0; k < 10; ++k) {
            line(t + k * 100'000, "0CF00400", cycle_byte(c, k) + "00000000000000");
            if (k != 9) continue;
            line(t + 900'000, "1CECFF00", "20140003FFCAFE00");  // BAM: 20 bytes in 3 packets
            line(t + 950'000, "1CEBFF00", "01" + cycle_byte(c, 1).repeated(7));
            line(t + 970'000, "1CEC0503", "100C0002FFE5FE00");  // RTS: 12 bytes in 2 packets
            line(t + 980'000, "1CEC0305", "110201FFFFE5FE00");  // CTS
            line(t + 990'000, "1CEB0503", "02" + cycle_byte(c, 2).repeated(7));
        }
        line(t + 1'000'000, "1CEBFF00", "02" + cycle_byte(c, 3).repeated(7));
        line(t + 1'020'000, "1CEB0503", "01" + cycle_byte(c, 4).repeated(7));
        line(t + 1'050'000, "1CEBFF00", "03" + cycle_byte(c, 5).repeated(7));
    }
    return text;
}

// Going to a moment from a saved state gives what a straight replay gives,
// with the transport sessions that were under way at that state carried on:
// the moments around each session, visited backwards, forwards and by
// reading on.
TEST(Trace_Timeline, A_Saved_State_Carries_The_Transport_Sessions_Under_Way) {
    QTemporaryDir dir;
    const QString path = Write_File(dir, Transport_Trace());
    const Device_Model model = Model(
        40, {Rx(0xF004, 0, 0, 0, 8), Rx(0xFECA, 0, 8, 0, 20, true, 1500), Rx(0xFEE5, 3, 28, 0, 12, true, 990)});
    Trace_Timeline timeline(model, path);
    while (timeline.Load_Some(64) == Trace_Timeline::Load::More) {
    }
    ASSERT_TRUE(timeline.Loaded()) << timeline.error().message.toStdString();
    EXPECT_GE(timeline.Snapshots(), 39u);
    const Receive_Replay at_end = Straight(path, model, timeline.End_Us());
    EXPECT_EQ(timeline.Replay().Input(), at_end.Input());
    EXPECT_EQ(at_end.Tp().Completed(), 80u);  // every session of the trace rebuilt

    const std::int64_t t0 = timeline.Start_Us();
    for (const int cycle : {17, 3, 39, 0, 25}) {
        for (const std::int64_t us :
             {900'000, 950'000, 975'000, 990'000, 999'999, 1'000'000, 1'000'001, 1'010'000, 1'020'000, 1'049'999,
              1'050'000, 1'800'000, 1'970'000, 2'025'000}) {
            const std::int64_t at = std::min(t0 + std::int64_t{cycle} * 1'000'000 + us, timeline.End_Us());
            ASSERT_TRUE(timeline.Go_To(at, Ignore));
            const Receive_Replay expected = Straight(path, model, at);
            const std::string where = std::to_string(cycle) + " s + " + std::to_string(us) + " us";
            EXPECT_EQ(timeline.Replay().Input(), expected.Input()) << where;
            for (int rule = 0; rule < 3; ++rule)
                EXPECT_EQ(timeline.Replay().State(rule), expected.State(rule)) << where;
            EXPECT_EQ(timeline.Replay().Tp().Completed(), expected.Tp().Completed()) << where;
            EXPECT_EQ(timeline.Replay().Tp().Dropped(), expected.Tp().Dropped()) << where;
            EXPECT_EQ(timeline.Replay().Matched(), expected.Matched()) << where;
        }
    }
}

// A saved state taken in the middle of both sessions and put back into a
// replay that has since moved on: the sessions complete as they would
// have, and nothing of the later state stays.
TEST(Receive_Replay, Restoring_A_Saved_State_Takes_Back_Every_Later_Change) {
    using test::Frame;
    const Device_Model model = Model(
        40, {Rx(0xF004, 0, 0, 0, 8, false, 100), Rx(0xFECA, 0, 8, 0, 20, true), Rx(0xFEE5, 3, 28, 0, 12, true)});
    Receive_Replay replay(model);
    replay.Feed(Frame(1.00, 0x0CF00400, {1, 2, 3, 4, 5, 6, 7, 8}), Ignore);
    replay.Feed(Frame(1.01, 0x1CECFF00, {32, 20, 0, 3, 0xFF, 0xCA, 0xFE, 0}), Ignore);
    replay.Feed(Frame(1.02, 0x1CEBFF00, {1, 11, 11, 11, 11, 11, 11, 11}), Ignore);
    replay.Feed(Frame(1.03, 0x1CEC0503, {16, 12, 0, 2, 0xFF, 0xE5, 0xFE, 0}), Ignore);
    replay.Feed(Frame(1.04, 0x1CEB0503, {2, 22, 22, 22, 22, 22, 22, 22}), Ignore);
    const Receive_Replay::Saved_State saved = replay.Save();
    const Receive_Replay expected = replay;

    // Later: EEC1 cleared by its time-out, both sessions dropped and new ones.
    replay.Advance_To(1'200'000, Ignore);
    replay.Feed(Frame(1.30, 0x1CECFF00, {32, 9, 0, 2, 0xFF, 0xCA, 0xFE, 0}), Ignore);
    replay.Feed(Frame(1.31, 0x1CEBFF00, {1, 9, 9, 9, 9, 9, 9, 9}), Ignore);
    replay.Feed(Frame(1.32, 0x1CEBFF00, {2, 9, 9, 9, 9, 9, 9, 9}), Ignore);
    replay.Feed(Frame(1.33, 0x1CEC0503, {255, 0, 0, 0, 0xFF, 0xE5, 0xFE, 0}), Ignore);
    ASSERT_EQ(replay.State(0), Rule_State::Cleared);

    replay.Restore(saved);
    EXPECT_EQ(replay.Input(), expected.Input());
    EXPECT_EQ(replay.Matched(), expected.Matched());
    EXPECT_EQ(replay.Tp().Completed(), 0u);
    EXPECT_EQ(replay.Tp().Dropped(), 0u);
    EXPECT_EQ(replay.Now(), expected.Now());
    // The time-out still due, and both sessions finish.
    replay.Feed(Frame(1.05, 0x1CEBFF00, {2, 12, 12, 12, 12, 12, 12, 12}), Ignore);
    replay.Feed(Frame(1.06, 0x1CEB0503, {1, 21, 21, 21, 21, 21, 21, 21}), Ignore);
    replay.Feed(Frame(1.07, 0x1CEBFF00, {3, 13, 13, 13, 13, 13, 13, 13}), Ignore);
    EXPECT_EQ(replay.Tp().Completed(), 2u);
    EXPECT_EQ(replay.State(0), Rule_State::Live);
    replay.Advance_To(1'100'000, Ignore);
    EXPECT_EQ(replay.State(0), Rule_State::Cleared);
    const Bytes input = replay.Input();
    EXPECT_EQ(Bytes(input.begin() + 8, input.begin() + 28),
              (Bytes{11, 11, 11, 11, 11, 11, 11, 12, 12, 12, 12, 12, 12, 12, 13, 13, 13, 13, 13, 13}));
    EXPECT_EQ(Bytes(input.begin() + 28, input.end()), (Bytes{21, 21, 21, 21, 21, 21, 21, 22, 22, 22, 22, 22}));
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
