#include "core/replay/transmit_replay.hpp"

#include "core/replay/replay_report.hpp"
#include "model_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kt::replay {
namespace {

using test::Frame;
using test::Model;
using test::Tx;

std::vector<std::string> Lines(const std::vector<Can_Frame>& frames) {
    std::vector<std::string> lines;
    lines.reserve(frames.size());
    for (const Can_Frame& f : frames) lines.push_back(Format_Candump_Line(f, "can0").toStdString());
    return lines;
}

TEST(Transmit_Replay, One_Bam_Per_Sender_At_A_Time) {
    Transmit_Rule a = Tx(0xFF01, 0x80, 0, 9);
    Transmit_Rule b = Tx(0xFF02, 0x80, 9, 9);
    a.on_data_change = b.on_data_change = true;
    std::vector<Can_Frame> sent;
    Transmit_Replay replay(Model(0, {}, {a, b}), 0, [&](const Can_Frame& f) { sent.push_back(f); });
    const std::vector<std::uint8_t> bytes(18, 0x11);
    replay.Set_Output(1'000'000, 0, bytes);                            // both records change at once
    replay.Set_Output(1'010'000, 0, std::vector<std::uint8_t>{0x22});  // a changes again while its BAM runs
    replay.Run_Until(2'000'000);
    EXPECT_EQ(Lines(sent), (std::vector<std::string>{
                               "(1.000000) can0 1CECFF80#20090002FF01FF00",
                               "(1.050000) can0 1CEBFF80#0111111111111111",
                               "(1.100000) can0 1CEBFF80#021111FFFFFFFFFF",
                               "(1.150000) can0 1CECFF80#20090002FF02FF00",
                               "(1.200000) can0 1CEBFF80#0111111111111111",
                               "(1.250000) can0 1CEBFF80#021111FFFFFFFFFF",
                               "(1.300000) can0 1CECFF80#20090002FF01FF00",
                               "(1.350000) can0 1CEBFF80#0122111111111111",
                               "(1.400000) can0 1CEBFF80#021111FFFFFFFFFF",
                           }));
}

TEST(Transmit_Replay, Timer_Requests_And_Records_That_Cannot_Be_Sent) {
    Transmit_Rule timed = Tx(0xFF00, 0x80, 0, 2);
    timed.on_timer = true;
    timed.send_period_ms = 250;
    Transmit_Rule no_period = Tx(0xFF03, 0x80, 0, 2);
    no_period.on_timer = true;                     // period 0: never sent
    Transmit_Rule asked = Tx(0xEF00, 0x81, 2, 1);  // PDU1 PGN
    asked.on_request = true;
    Transmit_Rule huge = Tx(0xFF04, 0x82, 0, 1786);
    huge.on_request = huge.on_timer = true;
    huge.send_period_ms = 10;
    std::vector<Can_Frame> sent;
    Transmit_Replay replay(Model(0, {}, {timed, no_period, asked, huge}, 4000), 0,
                           [&](const Can_Frame& f) { sent.push_back(f); });
    EXPECT_EQ(replay.Unsendable(), std::vector<int>{3});
    replay.Observe(Frame(0.3, 0x18EA8100, {0x00, 0xEF, 0x00}));  // request for 0xEF00 to 0x81
    replay.Observe(Frame(0.4, 0x18EA8200, {0x00, 0xEF, 0x00}));  // to another address
    replay.Observe(Frame(0.4, 0x18EAFF00, {0x04, 0xFF, 0x00}));  // for the record too large to send
    replay.Run_Until(600'000);
    EXPECT_EQ(Lines(sent), (std::vector<std::string>{
                               "(0.000000) can0 18FF0080#0000",
                               "(0.250000) can0 18FF0080#0000",
                               "(0.300000) can0 18EF0081#00",
                               "(0.500000) can0 18FF0080#0000",
                           }));
}

}  // namespace
}  // namespace kt::replay
