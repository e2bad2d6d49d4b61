/*
 * Replays the transmit side of a device model as a time-ordered event queue, turning output-array
 * writes, observed Requests and periodic timers into CAN frames handed to a sink. Each input first
 * calls Run_Until, which drains every Timer, Bam_Packet and Bam_Start event due before the input's
 * time, so frames come out in time order. Single frames go straight out through Put_Frame. Longer
 * records go through a per-sender Bam slot that holds a copied payload, the next packet number and
 * a queue of waiting rules. Ties in time fall back to insertion order through order_.
 */
#include "core/replay/transmit_replay.hpp"

#include "core/j1939/identifier.hpp"
#include "core/replay/tp_reassembly.hpp"

#include <algorithm>

namespace kt::replay {

namespace {

// Priority placed in the top three bits of the 29-bit identifier by Tp_Id.
constexpr std::uint32_t Tp_Priority = 7;

// Builds a transport-protocol identifier: the PGN is shifted into bits 8 and up, the global
// address is ORed into the PS byte as the destination, and the sender address fills the low byte.
std::uint32_t Tp_Id(std::uint32_t pgn, std::uint8_t sa) {
    return (Tp_Priority << 26) | (pgn << 8) | (std::uint32_t{j1939::Global_Address} << 8) | sa;
}

}  // namespace

Transmit_Replay::Transmit_Replay(const Device_Model& model, std::int64_t start_us, Frame_Sink sink)
    : model_(model),
      sink_(std::move(sink)),
      output_(static_cast<std::size_t>(model.output_size), 0),
      now_(start_us) {
    // Records too big for transport are only listed and get no timer. On-timer records with a
    // period of 0 are never scheduled, and timed records first fire at start_us itself.
    for (std::size_t k = 0; k < model_.transmit.size(); ++k) {
        const Transmit_Rule& t = model_.transmit[k];
        if (t.num_byte > Tp_Max_Size) {
            unsendable_.push_back(static_cast<int>(k));
            continue;
        }
        if (t.on_timer && t.send_period_ms > 0) Schedule(start_us, Kind::Timer, static_cast<int>(k));
    }
}

// order_ only grows, so events with equal times pop in the order they were scheduled.
void Transmit_Replay::Schedule(std::int64_t time, Kind kind, int index) {
    events_.push(Event{time, order_++, kind, index});
}

// Reads the record's bytes from the output array as they are now. Positions at or past the end of
// the array stay 0, so a record hanging off the end is padded with zeros rather than refused.
std::vector<std::uint8_t> Transmit_Replay::Bytes_Of(int rule) const {
    const Transmit_Rule& t = model_.transmit[static_cast<std::size_t>(rule)];
    std::vector<std::uint8_t> bytes(t.num_byte, 0);
    for (int i = 0; i < t.num_byte; ++i) {
        const int at = t.data_offset + i;
        if (at < static_cast<int>(output_.size()))
            bytes[static_cast<std::size_t>(i)] = output_[static_cast<std::size_t>(at)];
    }
    return bytes;
}

// Every frame leaves through here: the identifier is masked to 29 bits and at most 8 data bytes
// are copied. sent_ counts the frame even when no sink is set.
void Transmit_Replay::Put_Frame(std::uint32_t id, std::span<const std::uint8_t> data, std::int64_t time) {
    Can_Frame f;
    f.time_us = time;
    f.id = id & Max_Extended_Id;
    f.len = static_cast<std::uint8_t>(std::min<std::size_t>(data.size(), 8));
    std::copy_n(data.begin(), f.len, f.data.begin());
    ++sent_;
    if (sink_) sink_(f);
}

// Small records go out at once with their own identifier. Larger ones use the sender's Bam slot,
// keyed by source address.
void Transmit_Replay::Send(int rule, std::int64_t time) {
    const Transmit_Rule& t = model_.transmit[static_cast<std::size_t>(rule)];
    if (t.num_byte > Tp_Max_Size) return;
    if (t.num_byte <= 8) {
        const std::vector<std::uint8_t> bytes = Bytes_Of(rule);
        Put_Frame(t.identifier, bytes, time);
        return;
    }
    Bam& b = bams_[t.sa];
    // While a BAM runs for this sender, a record that falls due again is queued only once. Its
    // bytes are read later in Start_Bam, so the value sent is the one current when its turn comes.
    if (b.busy) {
        if (std::find(b.waiting.begin(), b.waiting.end(), rule) == b.waiting.end()) b.waiting.push_back(rule);
        return;
    }
    Start_Bam(rule, time);
}

// Freezes the payload now, so writes made during the transfer do not change the packets. Packet
// count rounds up to 7-byte packets: 20 bytes gives (20+6)/7 = 3 packets. The control frame
// carries the control byte, the size low and high, the packet count, 0xFF and the PGN as three
// little-endian bytes.
void Transmit_Replay::Start_Bam(int rule, std::int64_t time) {
    const Transmit_Rule& t = model_.transmit[static_cast<std::size_t>(rule)];
    Bam& b = bams_[t.sa];
    b.busy = true;
    b.rule = rule;
    b.next = 1;
    b.data = Bytes_Of(rule);
    b.packets = (t.num_byte + 6) / 7;
    const std::array<std::uint8_t, 8> cm = {
        32,
        static_cast<std::uint8_t>(t.num_byte),
        static_cast<std::uint8_t>(t.num_byte >> 8),
        static_cast<std::uint8_t>(b.packets),
        0xFF,
        static_cast<std::uint8_t>(t.pgn),
        static_cast<std::uint8_t>(t.pgn >> 8),
        static_cast<std::uint8_t>(t.pgn >> 16),
    };
    Put_Frame(Tp_Id(j1939::Pgn_Tp_Connection, t.sa), cm, time);
    // The first data packet follows the control frame after one gap.
    Schedule(time + Bam_Packet_Gap_Us, Kind::Bam_Packet, t.sa);
}

// Strict < leaves events at exactly time_us queued, so an input stamped at that instant is handled
// before them. now_ never moves back.
void Transmit_Replay::Run_Until(std::int64_t time_us) {
    now_ = std::max(now_, time_us);
    while (!events_.empty() && events_.top().time < time_us) {
        const Event e = events_.top();
        events_.pop();
        switch (e.kind) {
            case Kind::Timer: {
                Send(e.index, e.time);
                const Transmit_Rule& t = model_.transmit[static_cast<std::size_t>(e.index)];
                // The next tick is computed from the event's own time, not from now_, so late
                // processing does not make the period drift.
                Schedule(e.time + std::int64_t{t.send_period_ms} * 1000, Kind::Timer, e.index);
                break;
            }
            case Kind::Bam_Packet: {
                Bam& b = bams_[static_cast<std::size_t>(e.index)];
                std::array<std::uint8_t, 8> dt{};
                dt.fill(0xFF);
                dt[0] = static_cast<std::uint8_t>(b.next);
                // Packet n carries bytes (n-1)*7 onward. For a 20-byte payload, packet 3 starts at
                // 14 and copies min(7, 6) = 6 bytes, and the unused byte stays 0xFF.
                const std::size_t from = static_cast<std::size_t>(b.next - 1) * 7;
                const std::size_t n = std::min<std::size_t>(7, b.data.size() - from);
                std::copy_n(b.data.begin() + static_cast<std::ptrdiff_t>(from), n, dt.begin() + 1);
                Put_Frame(Tp_Id(j1939::Pgn_Tp_Data, static_cast<std::uint8_t>(e.index)), dt, e.time);
                // After the last packet, a waiting record starts one gap later. Otherwise the
                // sender is freed, and busy stays true across that gap so new sends keep queueing.
                if (++b.next <= b.packets) {
                    Schedule(e.time + Bam_Packet_Gap_Us, Kind::Bam_Packet, e.index);
                } else if (!b.waiting.empty()) {
                    Schedule(e.time + Bam_Packet_Gap_Us, Kind::Bam_Start, e.index);
                } else {
                    b.busy = false;
                }
                break;
            }
            case Kind::Bam_Start: {
                Bam& b = bams_[static_cast<std::size_t>(e.index)];
                const int rule = b.waiting.front();
                b.waiting.erase(b.waiting.begin());
                Start_Bam(rule, e.time);
                break;
            }
        }
    }
}

// Runs the queue first, so anything due before this write is sent with the old bytes. The range is
// clamped to the array: offset -2 with 3 bytes gives first 0 and last 1, and only bytes[2] is
// written.
void Transmit_Replay::Set_Output(std::int64_t time_us, int offset, std::span<const std::uint8_t> bytes) {
    Run_Until(time_us);
    const int size = static_cast<int>(output_.size());
    const int first = std::clamp(offset, 0, size);
    const int last = static_cast<int>(
        std::clamp<std::int64_t>(std::int64_t{offset} + static_cast<std::int64_t>(bytes.size()), 0, size));
    if (first >= last) return;
    // The records this write touches, with their bytes before it.
    std::vector<std::pair<int, std::vector<std::uint8_t>>> touched;
    // Snapshots the current bytes of every on-change record whose span overlaps [first, last), so
    // that afterwards only records whose bytes really changed are sent.
    for (std::size_t k = 0; k < model_.transmit.size(); ++k) {
        const Transmit_Rule& t = model_.transmit[k];
        if (t.on_data_change && t.data_offset < last && t.data_offset + t.num_byte > first) {
            touched.emplace_back(static_cast<int>(k), Bytes_Of(static_cast<int>(k)));
        }
    }
    std::copy(bytes.begin() + (first - offset), bytes.begin() + (last - offset), output_.begin() + first);
    for (const auto& [rule, before] : touched) {
        // Sent at now_, which is later than time_us when the input came stamped in the past.
        if (Bytes_Of(rule) != before) Send(rule, now_);
    }
}

// Only Requests are acted on: DP and EDP must both be 0, PF must be that of the Request PGN, and
// at least 3 data bytes must be present.
void Transmit_Replay::Observe(const Can_Frame& frame) {
    Run_Until(frame.time_us);
    const j1939::Identifier_Fields id = j1939::Decode_Identifier(frame.id);
    if ((id.dp | id.edp) != 0 || id.pf != (j1939::Pgn_Request >> 8) || frame.len < 3) return;
    // The requested PGN is the first three data bytes, little-endian, masked to 18 bits and
    // reduced by Group_Of before it is compared with each rule's pgn.
    const std::uint32_t wanted = j1939::Group_Of(
        0x3FFFFu & (frame.data[0] | (std::uint32_t{frame.data[1]} << 8) | (std::uint32_t{frame.data[2]} << 16)));
    for (std::size_t k = 0; k < model_.transmit.size(); ++k) {
        const Transmit_Rule& t = model_.transmit[k];
        // Every matching on-request rule answers, whether the Request names its SA or the global
        // address, so one Request can produce several sends.
        if (t.on_request && t.pgn == wanted && (id.ps == t.sa || id.ps == j1939::Global_Address)) {
            Send(static_cast<int>(k), now_);
        }
    }
}

}  // namespace kt::replay
