#include "core/survey/bus_survey.hpp"

#include "core/j1939/identifier.hpp"

#include <algorithm>
#include <tuple>

namespace kt::survey {

namespace {

std::uint64_t Key(std::uint32_t pgn, std::uint8_t sa, std::uint8_t da) {
    return std::uint64_t{pgn} << 16 | std::uint64_t{sa} << 8 | da;
}

}  // namespace

bool Survey_Group::Addressed() const {
    return j1939::Is_Pdu1(pgn) || (transports & Rts_Cts) != 0;
}

Bus_Survey::Bus_Survey() : tp_(replay::Tp_Watch_All{}) {}

void Bus_Survey::Count(std::uint32_t pgn, std::uint8_t sa, std::uint8_t da, Transport how, int length) {
    const std::int64_t t = now_us_ - start_us_;
    Survey_Group& g = groups_[Key(pgn, sa, da)];
    if (g.count == 0) {
        g.pgn = pgn;
        g.sa = sa;
        g.da = da;
        g.first_us = t;
        g.min_length = g.max_length = length;
    } else {
        g.intervals.Add(t - g.last_us);
        g.min_length = std::min(g.min_length, length);
        g.max_length = std::max(g.max_length, length);
    }
    g.last_us = t;
    g.transports |= how;
    ++g.count;
}

void Bus_Survey::Feed(const replay::Can_Frame& frame) {
    if (frames_ == 0) start_us_ = frame.time_us;
    ++frames_;
    now_us_ = std::max(now_us_, frame.time_us);
    const j1939::Identifier_Fields id = j1939::Decode_Identifier(frame.id);
    const std::uint32_t pgn = j1939::Group_Of(id.Pgn());
    const bool transport_frame =
        (id.dp | id.edp) == 0 && (id.pf == j1939::Pgn_Tp_Connection >> 8 || id.pf == j1939::Pgn_Tp_Data >> 8);
    if (transport_frame) {
        replay::Can_Frame timed = frame;
        timed.time_us = now_us_;
        replay::Tp_Message message;
        if (tp_.Feed(timed, id, message)) {
            const bool bam = message.da == j1939::Global_Address;
            const std::uint8_t da = bam && !j1939::Is_Pdu1(message.pgn) ? 255 : message.da;
            Count(message.pgn, message.sa, da, bam ? Bam : Rts_Cts, static_cast<int>(message.data.size()));
        }
        return;
    }
    Count(pgn, id.sa, id.Destination(), Single_Frame, frame.len);
    if (id.pf == j1939::Pgn_Request >> 8 && (id.dp | id.edp) == 0 && frame.len >= 3) {
        const std::uint32_t wanted = j1939::Group_Of(
            0x3FFFFu & (frame.data[0] | std::uint32_t{frame.data[1]} << 8 | std::uint32_t{frame.data[2]} << 16));
        ++requests_[Key(wanted, id.sa, id.ps)];
    }
}

std::vector<const Survey_Group*> Bus_Survey::Groups() const {
    std::vector<const Survey_Group*> out;
    out.reserve(groups_.size());
    for (const auto& [key, g] : groups_) out.push_back(&g);
    std::sort(out.begin(), out.end(), [](const Survey_Group* a, const Survey_Group* b) {
        const auto rank = [](const Survey_Group* g) {
            return std::tuple(g->Row_Pgn(), g->Data_Page(), g->pgn, g->sa, g->da);
        };
        return rank(a) < rank(b);
    });
    return out;
}

std::vector<Survey_Request> Bus_Survey::Requests() const {
    std::vector<Survey_Request> out;
    out.reserve(requests_.size());
    for (const auto& [key, n] : requests_) {
        out.push_back(Survey_Request{static_cast<std::uint32_t>(key >> 16), static_cast<std::uint8_t>(key >> 8),
                                     static_cast<std::uint8_t>(key), n});
    }
    std::sort(out.begin(), out.end(), [](const Survey_Request& a, const Survey_Request& b) {
        return std::tuple(a.pgn, a.sa, a.da) < std::tuple(b.pgn, b.sa, b.da);
    });
    return out;
}

}  // namespace kt::survey
