/*
 * Drives Receive_Replay with hand-built models and frames. It checks the input array the replay
 * keeps, the changes it reports to a Change_Sink, and how it handles time-outs, transport-protocol
 * sessions and frame addressing. Recorder copies each Input_Change into its own vectors, so tests
 * can inspect them after Feed returns.
 */
#include "core/replay/receive_replay.hpp"

#include "model_builder.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace kt::replay {
namespace {

using test::Frame;
using test::Model;
using test::Rx;

struct Seen {
    std::int64_t time_us;
    int rule;
    int offset;
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
    bool cleared;
};

// seen keeps every reported change in the order it was reported.
struct Recorder {
    std::vector<Seen> seen;
    Change_Sink Sink() {
        return [this](const Input_Change& c) {
            seen.push_back({c.time_us,
                            c.rule,
                            c.offset,
                            {c.before.begin(), c.before.end()},
                            {c.after.begin(), c.after.end()},
                            c.cleared});
        };
    }
};

using Bytes = std::vector<std::uint8_t>;

TEST(Receive_Replay, Copies_The_Part_Of_The_Message_That_Exists) {
    // Bytes 6..9 of a frame of 8: bytes 6 and 7 arrive, the rest stays.
    Receive_Replay replay(Model(8, {Rx(0xFEF1, 0, 2, 6, 4)}));
    Recorder rec;
    // The rule takes 4 bytes from frame byte 6 into input offset 2. Frame bytes 6 and 7 (values 7
    // and 8) land at offsets 2 and 3, and offsets 4 and 5 get nothing.
    replay.Feed(Frame(0, 0x18FEF100, {1, 2, 3, 4, 5, 6, 7, 8}), rec.Sink());
    EXPECT_EQ(replay.Input(), (Bytes{0, 0, 7, 8, 0, 0, 0, 0}));
    ASSERT_EQ(rec.seen.size(), 1u);
    EXPECT_EQ(rec.seen[0].offset, 2);
    EXPECT_EQ(rec.seen[0].before, (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(rec.seen[0].after, (Bytes{7, 8, 0, 0}));

    // The same bytes again change nothing and report nothing.
    replay.Feed(Frame(1, 0x18FEF100, {1, 2, 3, 4, 5, 6, 7, 8}), rec.Sink());
    EXPECT_EQ(rec.seen.size(), 1u);
    // Both frames matched, even though only the first one changed the input.
    EXPECT_EQ(replay.Matched(), 2u);
}

TEST(Receive_Replay, Never_Writes_Outside_The_Input_Array) {
    // The first rule writes 8 bytes at offset 2 into a 4-byte input, so only 2 fit. The second
    // rule starts at offset 9, past the end, so it writes nothing and reports nothing.
    Receive_Replay replay(Model(4, {Rx(0xFEF1, 0, 2, 0, 8), Rx(0xFEF2, 0, 9, 0, 8)}));
    Recorder rec;
    replay.Feed(Frame(0, 0x18FEF100, {1, 2, 3, 4, 5, 6, 7, 8}), rec.Sink());
    replay.Feed(Frame(0, 0x18FEF200, {1, 2, 3, 4, 5, 6, 7, 8}), rec.Sink());
    EXPECT_EQ(replay.Input(), (Bytes{0, 0, 1, 2}));
    ASSERT_EQ(rec.seen.size(), 1u);
    EXPECT_EQ(rec.seen[0].after.size(), 2u);
}

TEST(Receive_Replay, Clears_At_The_Time_Out_And_Says_So) {
    Receive_Replay replay(Model(2, {Rx(0xFEF1, 0, 0, 0, 2, false, 500)}));
    Recorder rec;
    replay.Feed(Frame(10.0, 0x18FEF100, {1, 2}), rec.Sink());
    // The cancel time runs from the latest frame: 10.4 s + 500 ms = 10.9 s.
    replay.Feed(Frame(10.4, 0x18FEF100, {1, 2}), rec.Sink());  // refreshes: due at 10.9
    replay.Advance_To(10'899'999, rec.Sink());
    EXPECT_EQ(replay.State(0), Rule_State::Live);
    // A frame stamped earlier than the one before counts at the later time.
    replay.Feed(Frame(3.0, 0x18FEF200, {}), rec.Sink());
    // The frame stamped 3.0 s has no rule, but it still moves the clock. The clear is then
    // reported at its due time, 10.9 s, not at 11.0 s.
    replay.Advance_To(11'000'000, rec.Sink());
    ASSERT_EQ(rec.seen.size(), 2u);
    EXPECT_EQ(rec.seen[1].time_us, 10'900'000);
    EXPECT_TRUE(rec.seen[1].cleared);
    EXPECT_EQ(rec.seen[1].after, (Bytes{0, 0}));
    EXPECT_EQ(replay.State(0), Rule_State::Cleared);
}

TEST(Receive_Replay, Tp_Record_Takes_Single_Frames_And_Rebuilt_Messages) {
    Receive_Replay replay(Model(3, {Rx(0xFECA, 3, 0, 8, 3, true)}));
    Recorder rec;
    // A single frame of 8 bytes does not reach byte 8.
    replay.Feed(Frame(0, 0x18FECA03, {1, 2, 3, 4, 5, 6, 7, 8}), rec.Sink());
    EXPECT_TRUE(rec.seen.empty());
    // RTS/CTS to the device, packets out of order: all three arrive.
    replay.Feed(Frame(1.00, 0x1CEC0503, {16, 20, 0, 3, 0xFF, 0xCA, 0xFE, 0}), rec.Sink());
    replay.Feed(Frame(1.01, 0x1CEB0503, {2, 14, 15, 16, 17, 18, 19, 20}), rec.Sink());
    replay.Feed(Frame(1.02, 0x1CEB0503, {1, 7, 8, 9, 10, 11, 12, 13}), rec.Sink());
    EXPECT_TRUE(rec.seen.empty());
    replay.Feed(Frame(1.03, 0x1CEB0503, {3, 21, 22, 23, 24, 25, 26, 0xFF}), rec.Sink());
    EXPECT_EQ(replay.Input(), (Bytes{15, 16, 17}));
    EXPECT_EQ(replay.Tp().Completed(), 1u);
}

TEST(Receive_Replay, Tp_Sessions_Dropped_By_Replacement_And_Pause) {
    Receive_Replay replay(Model(3, {Rx(0xFECA, 3, 0, 0, 3, true)}));
    Recorder rec;
    // BAM (control 32) to address 0xFF, announcing 9 bytes in 2 packets, so packets 1 and 2
    // complete the message.
    const auto bam = [&](double t) {
        replay.Feed(Frame(t, 0x1CECFF03, {32, 9, 0, 2, 0xFF, 0xCA, 0xFE, 0}), rec.Sink());
    };
    const auto packet = [&](double t, std::uint8_t n, std::uint8_t v) {
        replay.Feed(Frame(t, 0x1CEBFF03, {n, v, v, v, v, v, v, v}), rec.Sink());
    };
    bam(0.0);
    packet(0.05, 1, 1);
    bam(0.10);  // a new announcement drops the first session
    EXPECT_EQ(replay.Tp().Dropped(), 1u);
    packet(0.15, 1, 2);
    // A gap of 750 ms between packets is still accepted, while 751 ms drops the session.
    packet(0.90, 2, 2);  // 750 ms after packet 1: still in time
    EXPECT_EQ(replay.Input(), (Bytes{2, 2, 2}));
    bam(2.0);
    packet(2.05, 1, 3);
    packet(2.801, 2, 3);  // 751 ms: the session is dropped
    EXPECT_EQ(replay.Input(), (Bytes{2, 2, 2}));
    EXPECT_EQ(replay.Tp().Dropped(), 2u);
}

TEST(Receive_Replay, Pdu1_Frames_Count_Only_For_The_Device_Or_Everybody) {
    Device_Model m = Model(2, {Rx(0xEF00, 0x10, 0, 0, 2)});
    m.device_address = -1;  // J1939_ID outside the address range: only global frames
    Receive_Replay replay(m);
    // 0x18EF0510 is addressed to 5. With no device address, only the global 0xFF frame is taken. A
    // null sink is accepted.
    replay.Feed(Frame(0, 0x18EF0510, {1, 1}), nullptr);
    EXPECT_EQ(replay.Input(), (Bytes{0, 0}));
    replay.Feed(Frame(0, 0x18EFFF10, {2, 2}), nullptr);
    EXPECT_EQ(replay.Input(), (Bytes{2, 2}));
}

}  // namespace
}  // namespace kt::replay
