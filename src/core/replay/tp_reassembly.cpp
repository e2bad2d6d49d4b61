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

Tp_Reassembly::Tp_Reassembly(Tp_Watch_All) : device_address_(-1), all_(true) {}

bool Tp_Reassembly::Wanted(std::uint32_t pgn) const {
    return all_ || std::binary_search(wanted_.begin(), wanted_.end(), pgn);
}

bool Tp_Reassembly::Follows_Receiver(std::uint8_t da) const {
    if (all_) return da != j1939::Global_Address;
    return device_address_ >= 0 && da == device_address_;
}

Tp_Reassembly::Session* Tp_Reassembly::Rts_Session(std::uint8_t sender, std::uint8_t receiver, bool open_new) {
    if (!Follows_Receiver(receiver)) return nullptr;
    if (!all_) return &rts_[sender];
    const auto key = static_cast<std::uint16_t>(sender << 8 | receiver);
    if (open_new) return &rts_all_[key];
    const auto it = rts_all_.find(key);
    return it != rts_all_.end() ? &it->second : nullptr;
}

// A session that ended; between any two nodes it is forgotten.
void Tp_Reassembly::Finish(Session& s, std::uint8_t sender, std::uint8_t receiver) {
    s.open = false;
    if (all_ && &s != &bam_[sender]) rts_all_.erase(static_cast<std::uint16_t>(sender << 8 | receiver));
}

void Tp_Reassembly::Open(Session& s, std::uint32_t pgn, int size, int packets, std::int64_t now) {
    if (s.open) Drop(s);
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

void Tp_Reassembly::Drop(Session& s) {
    s.open = false;
    ++dropped_;
}

bool Tp_Reassembly::Feed(const Can_Frame& frame, const j1939::Identifier_Fields& id, Tp_Message& message) {
    if (frame.len != 8 || (id.dp | id.edp) != 0) return false;
    if (id.pf == (j1939::Pgn_Tp_Connection >> 8)) return Control(frame, id);
    if (id.pf == (j1939::Pgn_Tp_Data >> 8)) return Data(frame, id, message);
    return false;
}

bool Tp_Reassembly::Control(const Can_Frame& frame, const j1939::Identifier_Fields& id) {
    const std::uint8_t kind = frame.data[0];
    const std::uint8_t da = id.ps;
    if (kind == Cm_Bam || kind == Cm_Rts) {
        Session* session = kind == Cm_Bam ? (da == j1939::Global_Address ? &bam_[id.sa] : nullptr)
                                          : Rts_Session(id.sa, da, true);
        if (!session) return false;
        Session& s = *session;
        const int size = frame.data[1] | (frame.data[2] << 8);
        const int packets = frame.data[3];
        const std::uint32_t pgn = Carried_Pgn(frame);
        if (size < 9 || size > Tp_Max_Size || packets != (size + 6) / 7 || !Wanted(pgn)) {
            // Not a session we follow; an earlier one from this sender ends.
            if (s.open) Drop(s);
            Finish(s, id.sa, da);
            return false;
        }
        Open(s, pgn, size, packets, frame.time_us);
        return false;
    }
    if (kind == Cm_Cts || kind == Cm_End_Of_Msg_Ack || kind == Cm_Abort) {
        // Sent by the receiver to the sender (or, for an abort, either way).
        std::uint8_t sender = da;
        std::uint8_t receiver = id.sa;
        Session* s = Rts_Session(sender, receiver, false);
        if ((!s || !s->open) && kind == Cm_Abort) {
            std::swap(sender, receiver);
            s = Rts_Session(sender, receiver, false);
        }
        if (!s || !s->open || Carried_Pgn(frame) != s->pgn) return false;
        if (kind == Cm_Cts && frame.time_us - s->last_us <= Rts_Gap_Us) {
            s->last_us = frame.time_us;
        } else {
            // An abort, a pause too long, or an acknowledgement before every
            // packet was seen: nothing to rebuild from what this trace holds.
            Drop(*s);
            Finish(*s, sender, receiver);
        }
    }
    return false;
}

bool Tp_Reassembly::Data(const Can_Frame& frame, const j1939::Identifier_Fields& id, Tp_Message& message) {
    const std::uint8_t da = id.ps;
    const bool bam = da == j1939::Global_Address;
    Session* session = bam ? &bam_[id.sa] : Rts_Session(id.sa, da, false);
    if (!session || !session->open) return false;
    Session& s = *session;
    const int seq = frame.data[0];
    if (frame.time_us - s.last_us > (bam ? Bam_Gap_Us : Rts_Gap_Us) ||
        (bam ? seq != s.next : (seq < 1 || seq > s.packets))) {
        Drop(s);
        Finish(s, id.sa, da);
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
    ++completed_;
    message.time_us = frame.time_us;
    message.pgn = s.pgn;
    message.sa = id.sa;
    message.da = da;
    const auto size = static_cast<std::size_t>(s.size);
    if (all_ && !bam) {
        // The session goes: its bytes are kept until the next call.
        finished_.swap(s.data);
        message.data = std::span<const std::uint8_t>(finished_.data(), size);
    } else {
        message.data = std::span<const std::uint8_t>(s.data.data(), size);
    }
    Finish(s, id.sa, da);
    return true;
}

Tp_Reassembly::Saved_State Tp_Reassembly::Save() const {
    Saved_State state;
    state.completed = completed_;
    state.dropped = dropped_;
    const auto keep = [&](Saved_State::Kind kind, std::uint16_t key, const Session& s) {
        if (s.open) state.sessions.push_back(Saved_State::Open_Session{kind, key, s});
    };
    for (std::size_t k = 0; k < bam_.size(); ++k)
        keep(Saved_State::Kind::Bam, static_cast<std::uint16_t>(k), bam_[k]);
    for (std::size_t k = 0; k < rts_.size(); ++k)
        keep(Saved_State::Kind::Rts, static_cast<std::uint16_t>(k), rts_[k]);
    for (const auto& [key, s] : rts_all_) keep(Saved_State::Kind::Rts_All, key, s);
    return state;
}

void Tp_Reassembly::Restore(const Saved_State& state) {
    // A closed session is never read before Open sets it up again.
    for (Session& s : bam_) s.open = false;
    for (Session& s : rts_) s.open = false;
    rts_all_.clear();
    for (const Saved_State::Open_Session& o : state.sessions) {
        switch (o.kind) {
            case Saved_State::Kind::Bam:
                bam_[o.key & 0xFF] = o.session;
                break;
            case Saved_State::Kind::Rts:
                rts_[o.key & 0xFF] = o.session;
                break;
            case Saved_State::Kind::Rts_All:
                rts_all_[o.key] = o.session;
                break;
        }
    }
    completed_ = state.completed;
    dropped_ = state.dropped;
}

}  // namespace kt::replay
