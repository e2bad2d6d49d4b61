// The survey's own arithmetic: intervals in bounded memory, multi-packet
// messages between any two nodes, and which rows take a group.
#include "core/survey/bus_survey.hpp"
#include "core/survey/interval_stats.hpp"
#include "core/survey/row_match.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace kt::survey {
namespace {

using replay::Can_Frame;

// Both sets fit a jitter that is the largest distance from the median: 103000 and 97000 each lie
// 3000 from 100000, and with four values the median is (20 + 31) / 2 = 25.5, from which 10 lies
// 15.5 away and 40 only 14.5.
TEST(Interval_Stats, Median_And_Jitter_Are_Exact_For_Few_Distinct_Values) {
    Interval_Stats odd;
    for (const std::int64_t us : {100000, 99000, 103000, 100500, 97000}) odd.Add(us);
    EXPECT_EQ(odd.Median_Us(), 100000);
    EXPECT_EQ(odd.Jitter_Us(), 3000);
    Interval_Stats even;
    for (const std::int64_t us : {10, 40, 20, 31}) even.Add(us);
    EXPECT_EQ(even.Median_Us(), 25.5);
    EXPECT_EQ(even.Jitter_Us(), 15.5);
    EXPECT_EQ(even.Min_Us(), 10);
    EXPECT_EQ(even.Max_Us(), 40);
}

TEST(Interval_Stats, Stays_Bounded_And_Close_With_Many_Distinct_Values) {
    // A fixed seed keeps the draws, and so the bin width reached, the same on every run.
    std::mt19937 rng(35);
    std::uniform_int_distribution<std::int64_t> spread(0, 2000000);
    std::vector<std::int64_t> all;
    Interval_Stats stats;
    // An odd count of 100001 gives an exact median at sorted index 50000 to compare against.
    for (int k = 0; k < 100001; ++k) {
        const std::int64_t us = spread(rng);
        all.push_back(us);
        stats.Add(us);
    }
    std::nth_element(all.begin(), all.begin() + 50000, all.end());
    // Values spread over 0..2000000 force bins wider than 1 us, yet the median must land within
    // one bin width of the exact one, while the count and the minimum stay exact.
    EXPECT_GT(stats.Bin_Width_Us(), 1);
    EXPECT_LE(stats.Bin_Width_Us(), 4096);
    EXPECT_NEAR(stats.Median_Us(), static_cast<double>(all[50000]), static_cast<double>(stats.Bin_Width_Us()));
    EXPECT_EQ(stats.Count(), 100001u);
    EXPECT_EQ(stats.Min_Us(), *std::min_element(all.begin(), all.end()));
}

// Builds a frame stamped in milliseconds and stored in microseconds; len follows the vector, which
// must fit the frame's data array.
Can_Frame Frame(std::int64_t ms, std::uint32_t id, std::vector<std::uint8_t> data) {
    Can_Frame f;
    f.time_us = ms * 1000;
    f.id = id;
    f.len = static_cast<std::uint8_t>(data.size());
    std::copy(data.begin(), data.end(), f.data.begin());
    return f;
}

// An RTS/CTS session of `size` bytes of pgn 0xFEE5 from sa to da, its
// frames starting at `ms`, 10 ms apart.
std::vector<Can_Frame> Session(std::int64_t ms, std::uint8_t sa, std::uint8_t da, int size) {
    // Packets hold 7 bytes each, rounded up: 16 bytes need 3 and 30 bytes need 5.
    const auto packets = static_cast<std::uint8_t>((size + 6) / 7);
    // The request goes from sa to da and the reply from da back to sa, with the destination in the
    // second byte of the identifier and the source in the lowest.
    const std::uint32_t to = 0x1CEC0000u | std::uint32_t{da} << 8 | sa;
    const std::uint32_t back = 0x1CEC0000u | std::uint32_t{sa} << 8 | da;
    std::vector<Can_Frame> out = {
        Frame(ms, to, {16, static_cast<std::uint8_t>(size), 0, packets, 255, 0xE5, 0xFE, 0}),
        Frame(ms + 10, back, {17, packets, 1, 255, 255, 0xE5, 0xFE, 0})};
    // Data packets follow the reply 10 ms apart, each filled with its own sequence number.
    for (std::uint8_t n = 1; n <= packets; ++n)
        out.push_back(
            Frame(ms + 10 + 10 * n, 0x1CEB0000u | std::uint32_t{da} << 8 | sa, {n, n, n, n, n, n, n, n}));
    return out;
}

TEST(Bus_Survey, Rebuilds_Interleaved_Sessions_Between_Any_Nodes_As_Their_Own_Groups) {
    // The session to 9 runs from 0 to 40 ms and the one to 11 from 5 to 65 ms; the stable sort by
    // time interleaves them, so the survey must keep each pair's transfer apart.
    std::vector<Can_Frame> frames = Session(0, 4, 9, 16);
    const std::vector<Can_Frame> other = Session(5, 4, 11, 30);  // same sender, another receiver
    frames.insert(frames.end(), other.begin(), other.end());
    std::stable_sort(frames.begin(), frames.end(),
                     [](const Can_Frame& a, const Can_Frame& b) { return a.time_us < b.time_us; });
    Bus_Survey survey;
    for (const Can_Frame& f : frames) survey.Feed(f);
    const std::vector<const Survey_Group*> groups = survey.Groups();
    // Only the rebuilt PGN 0xFEE5 messages become groups, one per destination, here with da 9
    // first; their lengths are the session sizes.
    ASSERT_EQ(groups.size(), 2u);  // the TP.CM and TP.DT frames are no groups
    EXPECT_EQ(groups[0]->pgn, 0xFEE5u);
    EXPECT_EQ(groups[0]->da, 9);
    EXPECT_EQ(groups[0]->max_length, 16);
    EXPECT_EQ(groups[1]->da, 11);
    EXPECT_EQ(groups[1]->max_length, 30);
    EXPECT_EQ(groups[1]->transports, Rts_Cts);
    EXPECT_TRUE(groups[1]->Addressed());
    EXPECT_EQ(survey.Tp().Completed(), 2u);
}

TEST(Bus_Survey, Counts_Pdu1_Destinations_Apart_And_Keeps_Time_From_Running_Back) {
    Bus_Survey survey;
    // PF 0xEF is below 240, so the second byte of the identifier, 05 or 07, is a destination and
    // splits the same PGN from sender 0x10 into two groups.
    survey.Feed(Frame(1000, 0x18EF0510, {1}));
    survey.Feed(Frame(1100, 0x18EF0710, {1, 2}));
    survey.Feed(Frame(1050, 0x18EF0510, {1, 2, 3}));  // stamped earlier: counts as 1100
    survey.Feed(Frame(1200, 0x18EA0021, {0xEB, 0xFE, 0}));
    const std::vector<const Survey_Group*> groups = survey.Groups();
    ASSERT_EQ(groups.size(), 3u);
    // The request group, PGN 0xEA00, comes first in this list.
    EXPECT_EQ(groups[0]->pgn, 59904u);
    EXPECT_EQ(groups[1]->da, 5);
    EXPECT_EQ(groups[1]->count, 2u);
    // last_us 100000 is the clamped 1100 ms less the 1000 ms of the first frame seen, and the one
    // interval is likewise 1100 - 1000 ms = 100000 us.
    EXPECT_EQ(groups[1]->last_us, 100000);
    EXPECT_EQ(groups[1]->intervals.Median_Us(), 100000);
    EXPECT_EQ(groups[1]->min_length, 1);
    EXPECT_EQ(groups[1]->max_length, 3);
    EXPECT_EQ(groups[2]->da, 7);
    const std::vector<Survey_Request> requests = survey.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The request's data EB FE 00 name the asked-for PGN low byte first, 0xFEEB = 65259, and its
    // identifier gives destination 0 and source 0x21.
    EXPECT_EQ(requests[0].pgn, 65259u);
    EXPECT_EQ(requests[0].sa, 0x21);
    EXPECT_EQ(requests[0].da, 0);
}

TEST(Rows_Taking, Follows_The_Replay_Rules) {
    // Builds a replay rule for a row: an exact source or any source, and whether multi-packet
    // transport is accepted.
    const auto rule = [](int row, std::uint32_t pgn, std::uint8_t sa, bool any_sa, bool tp) {
        replay::Receive_Rule r;
        r.row = row;
        r.pgn = pgn;
        r.sa = sa;
        r.any_sa = any_sa;
        r.tp = tp;
        return r;
    };
    const std::vector<replay::Receive_Rule> rules = {
        rule(1, 0xEF00, 16, false, false), rule(2, 0xFEE5, 0, true, true), rule(3, 0xFEE5, 4, false, false)};
    const auto group = [](std::uint32_t pgn, std::uint8_t sa, std::uint8_t da, std::uint8_t how) {
        Survey_Group g;
        g.pgn = pgn;
        g.sa = sa;
        g.da = da;
        g.transports = how;
        return g;
    };
    const int device = 5;
    // Device 5 takes a group addressed to itself or to 255 but not one to 7, and a rule with a
    // fixed source refuses sender 17.
    EXPECT_EQ(Rows_Taking(rules, device, group(0xEF00, 16, 5, Single_Frame)), std::vector<int>{1});
    EXPECT_EQ(Rows_Taking(rules, device, group(0xEF00, 16, 255, Single_Frame)), std::vector<int>{1});
    EXPECT_TRUE(Rows_Taking(rules, device, group(0xEF00, 16, 7, Single_Frame)).empty());
    EXPECT_TRUE(Rows_Taking(rules, device, group(0xEF00, 17, 5, Single_Frame)).empty());
    // A single-frame broadcast of 0xFEE5 from 4 matches both rules, the any-source TP rule
    // included; once it arrives by RTS/CTS only row 2, which allows transport, takes it, and
    // addressed to 9 no row does.
    EXPECT_EQ(Rows_Taking(rules, device, group(0xFEE5, 4, 255, Single_Frame)), (std::vector<int>{2, 3}));
    EXPECT_EQ(Rows_Taking(rules, device, group(0xFEE5, 4, 5, Rts_Cts)), std::vector<int>{2});
    EXPECT_TRUE(Rows_Taking(rules, device, group(0xFEE5, 4, 9, Rts_Cts)).empty());
}

}  // namespace
}  // namespace kt::survey
