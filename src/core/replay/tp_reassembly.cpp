#include "core/replay/tp_reassembly.hpp"

#include <algorithm>

namespace kt::replay {

namespace {

constexpr std::uint8_t Cm_Rts = 16;
constexpr std::uint8_t Cm_Cts = 17;
constexpr std::uint8_t Cm_End_Of_Msg_Ack = 19;
constexpr std::uint8_t Cm_Bam = 32;
constexpr std::uint8_t Cm_Abort = 255;

std::uint32_t Carried_Pgn(const Can_Frame& f) {
    return j1939::Group_Of(0x3FFFFu &
                           (f.data[5] | (std::uint32_t{f.data[6]} << 8) | (std::uint32_t{f.data[7]} << 16)));
}

}  // namespace

Tp_Reassembly::Tp_Reassembly(int device_address, std::vector<std::uint32_t> wanted)
    : device_address_(device_address), wanted_(std::move(wanted)) {
    std::sort(wanted_.begin(), wanted_.end());
}

bool Tp_Reassembly::wanted(std::uint32_t pgn) const {
    return std::binary_search(wanted_.begin(), wanted_.end(), pgn);
}

void Tp_Reassembly::open(Session& s, std::uint32_t pgn, int size, int packets, std::int64_t now) {
    if (s.open) drop(s);
    s.open = true;
    s.pgn = pgn;
    s.size = size;
    s.packets = packets;
    s.next = 1;
    s.received = 0;
    s.last_us = now;
    s.got.reset();
    s.data.resize(static_cast<std::size_t>(packets) * 7);
}

void Tp_Reassembly::drop(Session& s) {
    s.open = false;
    ++dropped_;
}

bool Tp_Reassembly::feed(const Can_Frame& frame, const j1939::Identifier_Fields& id, Tp_Message& message) {
    if (frame.len != 8 || (id.dp | id.edp) != 0) return false;
    if (id.pf == (j1939::Pgn_Tp_Connection >> 8)) return control(frame, id);
    if (id.pf == (j1939::Pgn_Tp_Data >> 8)) return data(frame, id, message);
    return false;
}

bool Tp_Reassembly::control(const Can_Frame& frame, const j1939::Identifier_Fields& id) {
    const std::uint8_t kind = frame.data[0];
    const std::uint8_t da = id.ps;
    const bool to_device = device_address_ >= 0 && da == device_address_;
    if (kind == Cm_Bam || kind == Cm_Rts) {
        if (kind == Cm_Bam ? da != j1939::Global_Address : !to_device) return false;
        Session& s = (kind == Cm_Bam ? bam_ : rts_)[id.sa];
        const int size = frame.data[1] | (frame.data[2] << 8);
        const int packets = frame.data[3];
        const std::uint32_t pgn = Carried_Pgn(frame);
        if (size < 9 || size > Tp_Max_Size || packets != (size + 6) / 7 || !wanted(pgn)) {
            // Not a session we follow; an earlier one from this sender ends.
            if (s.open) drop(s);
            return false;
        }
        open(s, pgn, size, packets, frame.time_us);
        return false;
    }
    if (kind == Cm_Cts || kind == Cm_End_Of_Msg_Ack || kind == Cm_Abort) {
        // Sent by the device to the sender (or, for an abort, either way).
        Session* s = nullptr;
        if (device_address_ >= 0 && id.sa == device_address_ && rts_[da].open) {
            s = &rts_[da];
        } else if (kind == Cm_Abort && to_device && rts_[id.sa].open) {
            s = &rts_[id.sa];
        }
        if (!s || Carried_Pgn(frame) != s->pgn) return false;
        if (kind == Cm_Abort || frame.time_us - s->last_us > Rts_Gap_Us) {
            drop(*s);
        } else if (kind == Cm_Cts) {
            s->last_us = frame.time_us;
        } else {
            // An acknowledgement before every packet was seen: nothing to
            // rebuild from what this trace holds.
            drop(*s);
        }
    }
    return false;
}

bool Tp_Reassembly::data(const Can_Frame& frame, const j1939::Identifier_Fields& id, Tp_Message& message) {
    const std::uint8_t da = id.ps;
    const bool bam = da == j1939::Global_Address;
    if (!bam && (device_address_ < 0 || da != device_address_)) return false;
    Session& s = (bam ? bam_ : rts_)[id.sa];
    if (!s.open) return false;
    const int seq = frame.data[0];
    if (frame.time_us - s.last_us > (bam ? Bam_Gap_Us : Rts_Gap_Us)) {
        drop(s);
        return false;
    }
    if (bam ? seq != s.next : (seq < 1 || seq > s.packets)) {
        drop(s);
        return false;
    }
    s.last_us = frame.time_us;
    std::copy(frame.data.begin() + 1, frame.data.end(),
              s.data.begin() + static_cast<std::ptrdiff_t>(seq - 1) * 7);
    if (bam) {
        ++s.next;
        if (seq < s.packets) return false;
    } else {
        if (!s.got.test(static_cast<std::size_t>(seq))) {
            s.got.set(static_cast<std::size_t>(seq));
            ++s.received;
        }
        if (s.received < s.packets) return false;
    }
    s.open = false;
    ++completed_;
    message.time_us = frame.time_us;
    message.pgn = s.pgn;
    message.sa = id.sa;
    message.da = da;
    message.data = std::span<const std::uint8_t>(s.data.data(), static_cast<std::size_t>(s.size));
    return true;
}

}  // namespace kt::replay
