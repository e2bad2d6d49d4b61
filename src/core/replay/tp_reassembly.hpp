#pragma once

#include "core/replay/can_frame.hpp"
#include "core/j1939/identifier.hpp"

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <unordered_map>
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

// The reassembly of everything on the bus (see Tp_Reassembly).
struct Tp_Watch_All {};

// Watches TP.CM (60416) and TP.DT (60160) frames passively and rebuilds the
// messages of the wanted PGNs, BAM to everybody and RTS/CTS to the device's
// own address; with Tp_Watch_All, of every PGN and RTS/CTS sessions between
// any two nodes. A session is dropped when it is aborted, replaced by a new
// announcement from the same sender, when a BAM packet is missing or comes
// out of order, or when a pause inside it is longer than Bam_Gap_Us or
// Rts_Gap_Us. Memory is bounded: one session per sender and kind.
class Tp_Reassembly {
public:
    // wanted: the PGNs (PDU1 rule applied) worth rebuilding.
    Tp_Reassembly(int device_address, std::vector<std::uint32_t> wanted);
    explicit Tp_Reassembly(Tp_Watch_All);

    // Takes one frame (any frame; others are ignored). True when it completed
    // a message; `message` is then valid until the next call.
    bool Feed(const Can_Frame& frame, const j1939::Identifier_Fields& id, Tp_Message& message);

    std::uint64_t Completed() const { return completed_; }
    std::uint64_t Dropped() const { return dropped_; }

    struct Saved_State;
    // The sessions under way and the counts, to come back to later: only
    // what frames change, so its size follows the open sessions. Restore
    // takes the reassembly back to where Save found it (an object made with
    // the same wanted PGNs).
    Saved_State Save() const;
    void Restore(const Saved_State& state);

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

    bool Wanted(std::uint32_t pgn) const;
    bool Follows_Receiver(std::uint8_t da) const;
    // The RTS/CTS session from sender to receiver; null when it is not
    // followed. `open_new` makes one for a new announcement.
    Session* Rts_Session(std::uint8_t sender, std::uint8_t receiver, bool open_new);
    void Finish(Session& s, std::uint8_t sender, std::uint8_t receiver);
    void Open(Session& s, std::uint32_t pgn, int size, int packets, std::int64_t now);
    void Drop(Session& s);
    bool Control(const Can_Frame& frame, const j1939::Identifier_Fields& id);
    bool Data(const Can_Frame& frame, const j1939::Identifier_Fields& id, Tp_Message& message);

    int device_address_;
    std::vector<std::uint32_t> wanted_;  // sorted
    std::array<Session, 256> bam_;       // by sender
    std::array<Session, 256> rts_;       // by sender; receiver is the device
    bool all_ = false;                   // Tp_Watch_All
    // Tp_Watch_All: the open RTS/CTS sessions by sender * 256 + receiver, so
    // memory follows the sessions under way, not the trace.
    std::unordered_map<std::uint16_t, Session> rts_all_;
    std::vector<std::uint8_t> finished_;  // the last message of a session already gone
    std::uint64_t completed_ = 0;
    std::uint64_t dropped_ = 0;

public:
    struct Saved_State {
        enum class Kind : std::uint8_t { Bam, Rts, Rts_All };
        struct Open_Session {
            Kind kind = Kind::Bam;
            std::uint16_t key = 0;  // the sender; for Rts_All sender * 256 + receiver
            Session session;
        };
        std::vector<Open_Session> sessions;
        std::uint64_t completed = 0;
        std::uint64_t dropped = 0;
    };
};

}  // namespace kt::replay
