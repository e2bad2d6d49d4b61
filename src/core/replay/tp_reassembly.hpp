#pragma once

#include "core/replay/can_frame.hpp"
#include "core/j1939/identifier.hpp"

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

namespace kt::replay {

// A message rebuilt from a transport protocol session.
struct Tp_Message {
    std::int64_t time_us = 0;
    std::uint32_t pgn = 0;  // with the PDU1 rule applied
    std::uint8_t sa = 0;
    std::uint8_t da = 0;  // 255 for a BAM
    std::span<const std::uint8_t> data;
};

inline constexpr int Tp_Max_Size = 1785;             // 255 packets of 7 bytes
inline constexpr std::int64_t Bam_Gap_Us = 750000;   // longest pause inside a BAM
inline constexpr std::int64_t Rts_Gap_Us = 1250000;  // longest pause inside an RTS/CTS session

// Watches TP.CM (60416) and TP.DT (60160) frames passively and rebuilds the
// messages of the wanted PGNs, BAM to everybody and RTS/CTS to the device's
// own address. A session is dropped when it is aborted, replaced by a new
// announcement from the same sender, when a BAM packet is missing or comes
// out of order, or when a pause inside it is longer than Bam_Gap_Us or
// Rts_Gap_Us. Memory is bounded: one session per sender and kind.
class Tp_Reassembly {
public:
    // wanted: the PGNs (PDU1 rule applied) worth rebuilding.
    Tp_Reassembly(int device_address, std::vector<std::uint32_t> wanted);

    // Takes one frame (any frame; others are ignored). True when it completed
    // a message; `message` is then valid until the next call.
    bool feed(const Can_Frame& frame, const j1939::Identifier_Fields& id, Tp_Message& message);

    std::uint64_t completed() const { return completed_; }
    std::uint64_t dropped() const { return dropped_; }

private:
    struct Session {
        bool open = false;
        std::uint32_t pgn = 0;
        int size = 0;
        int packets = 0;
        int next = 1;      // BAM: the packet expected next
        int received = 0;  // RTS/CTS: distinct packets so far
        std::int64_t last_us = 0;
        std::bitset<256> got;
        std::vector<std::uint8_t> data;
    };

    bool wanted(std::uint32_t pgn) const;
    void open(Session& s, std::uint32_t pgn, int size, int packets, std::int64_t now);
    void drop(Session& s);
    bool control(const Can_Frame& frame, const j1939::Identifier_Fields& id);
    bool data(const Can_Frame& frame, const j1939::Identifier_Fields& id, Tp_Message& message);

    int device_address_;
    std::vector<std::uint32_t> wanted_;  // sorted
    std::array<Session, 256> bam_;       // by sender
    std::array<Session, 256> rts_;       // by sender; receiver is the device
    std::uint64_t completed_ = 0;
    std::uint64_t dropped_ = 0;
};

}  // namespace kt::replay
