#pragma once

#include "core/replay/can_frame.hpp"
#include "core/replay/tp_reassembly.hpp"
#include "core/survey/interval_stats.hpp"

#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace kt::survey {

// How the messages of a group came: in single frames, as BAMs, or in
// RTS/CTS sessions (bits, as a group may have come more than one way).
enum Transport : std::uint8_t { Single_Frame = 1, Bam = 2, Rts_Cts = 4 };

// The messages seen of one parameter group from one sender to one
// destination.
struct Survey_Group {
    std::uint32_t pgn = 0;  // 18 bits, the PDU1 destination byte cleared
    std::uint8_t sa = 0;
    std::uint8_t da = 255;  // PDU1 and RTS/CTS: the destination; 255 otherwise
    std::uint8_t transports = 0;
    std::uint64_t count = 0;
    std::int64_t first_us = 0;  // from the trace's first frame
    std::int64_t last_us = 0;
    int min_length = 0;
    int max_length = 0;
    Interval_Stats intervals;

    int Data_Page() const { return static_cast<int>(pgn >> 16 & 1); }
    // The PGN as a table row writes it, without the data page.
    std::uint32_t Row_Pgn() const { return pgn & 0x2FFFF & ~0x10000u; }
    // True when the destination is part of the group: PDU1 groups and
    // messages of an RTS/CTS session.
    bool Addressed() const;
};

// Requests (PGN 59904) of one PGN from one node to one destination.
struct Survey_Request {
    std::uint32_t pgn = 0;  // the requested PGN, PDU1 destination byte cleared
    std::uint8_t sa = 0;
    std::uint8_t da = 255;
    std::uint64_t count = 0;
};

// What is on a bus: every parameter group seen, with its sender and
// destination, how often and how long its messages are. Multi-packet
// messages (BAM and RTS/CTS between any two nodes) are rebuilt as the
// replay rebuilds them and count as one message of their own PGN; the
// TP.CM and TP.DT frames are not groups of their own. Memory follows the
// number of distinct groups and requests, not the length of the trace.
// Time never runs backwards: a frame stamped earlier than the one before
// counts as arriving at the same time.
class Bus_Survey {
public:
    Bus_Survey();

    void Feed(const replay::Can_Frame& frame);

    // The groups by PGN, data page, source and destination address.
    std::vector<const Survey_Group*> Groups() const;
    // The requests by requested PGN, then sender and destination.
    std::vector<Survey_Request> Requests() const;

    std::uint64_t Frames() const { return frames_; }
    std::size_t Group_Count() const { return groups_.size(); }
    const replay::Tp_Reassembly& Tp() const { return tp_; }
    // The time of the first frame on the trace's clock.
    std::int64_t Start_Us() const { return start_us_; }

private:
    void Count(std::uint32_t pgn, std::uint8_t sa, std::uint8_t da, Transport how, int length);

    std::unordered_map<std::uint64_t, Survey_Group> groups_;
    std::unordered_map<std::uint64_t, std::uint64_t> requests_;
    replay::Tp_Reassembly tp_;
    std::uint64_t frames_ = 0;
    std::int64_t start_us_ = 0;
    std::int64_t now_us_ = std::numeric_limits<std::int64_t>::min();
};

}  // namespace kt::survey
