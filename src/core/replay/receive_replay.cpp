#include "core/replay/receive_replay.hpp"

#include "core/j1939/identifier.hpp"

#include <algorithm>
#include <cstring>

namespace kt::replay {

namespace {

std::vector<std::uint32_t> Tp_Pgns(const Device_Model& m) {
    std::vector<std::uint32_t> pgns;
    for (const Receive_Rule& r : m.receive) {
        if (r.tp) pgns.push_back(r.pgn);
    }
    return pgns;
}

bool Sa_Matches(const Receive_Rule& r, std::uint8_t sa) {
    return r.any_sa || r.sa == sa;
}

}  // namespace

Receive_Replay::Receive_Replay(const Device_Model& model)
    : model_(model),
      input_(static_cast<std::size_t>(model.input_size), 0),
      rules_(model.receive.size()),
      tp_(model.device_address, Tp_Pgns(model)) {
    for (std::size_t k = 0; k < model_.receive.size(); ++k) {
        const Receive_Rule& r = model_.receive[k];
        by_pgn_[r.pgn].push_back(static_cast<int>(k));
        if (r.tp) {
            tp_by_pgn_[r.pgn].push_back(static_cast<int>(k));
            any_tp_ = true;
        }
    }
}

Receive_Replay::Saved_State Receive_Replay::Save() const {
    Saved_State state;
    state.input = input_;
    state.rules.reserve(rules_.size());
    for (std::size_t k = 0; k < rules_.size(); ++k) {
        state.rules.push_back(rules_[k].state);
        // A record waits for its time-out exactly while it is Live with a
        // Cancel_Time (Apply sets both, Expire clears both).
        if (rules_[k].state == Rule_State::Live && model_.receive[k].cancel_ms != 0)
            state.due.push_back(rules_[k].deadline);
    }
    state.tp = tp_.Save();
    state.now = now_;
    state.matched = matched_;
    return state;
}

void Receive_Replay::Restore(const Saved_State& state) {
    input_ = state.input;
    std::size_t next_due = 0;
    next_deadline_ = std::numeric_limits<std::int64_t>::max();
    for (std::size_t k = 0; k < rules_.size(); ++k) {
        Rule_Runtime& rt = rules_[k];
        rt.state = state.rules[k];
        rt.deadline = std::numeric_limits<std::int64_t>::max();
        if (rt.state == Rule_State::Live && model_.receive[k].cancel_ms != 0 && next_due < state.due.size()) {
            rt.deadline = state.due[next_due++];
            next_deadline_ = std::min(next_deadline_, rt.deadline);
        }
    }
    tp_.Restore(state.tp);
    now_ = state.now;
    matched_ = state.matched;
}

void Receive_Replay::Apply(int rule, std::span<const std::uint8_t> message, std::int64_t time,
                           const Change_Sink& sink) {
    const Receive_Rule& r = model_.receive[static_cast<std::size_t>(rule)];
    Rule_Runtime& rt = rules_[static_cast<std::size_t>(rule)];
    ++matched_;
    rt.state = Rule_State::Live;
    if (r.cancel_ms != 0) {
        rt.deadline = time + std::int64_t{r.cancel_ms} * 1000;
        next_deadline_ = std::min(next_deadline_, rt.deadline);
    }
    const int size = static_cast<int>(input_.size());
    const int first = std::min<int>(r.data_offset, size);
    const int last = std::min<int>(r.data_offset + r.num_byte, size);
    // The part of the record that this message reaches.
    const int reach = std::min<int>(last, r.data_offset + static_cast<int>(message.size()) - r.start_byte);
    if (reach <= first) return;
    std::uint8_t* dest = input_.data() + first;
    const std::uint8_t* src = message.data() + r.start_byte + (first - r.data_offset);
    const auto n = static_cast<std::size_t>(reach - first);
    if (std::memcmp(dest, src, n) == 0) return;
    before_.assign(input_.begin() + first, input_.begin() + last);
    std::memcpy(dest, src, n);
    if (sink) {
        sink(Input_Change{
            time, rule, first, before_,
            std::span<const std::uint8_t>(input_.data() + first, static_cast<std::size_t>(last - first)), false});
    }
}

void Receive_Replay::Expire(std::int64_t time_us, const Change_Sink& sink) {
    if (time_us < next_deadline_) return;
    // Records whose deadlines are due, earliest first.
    for (;;) {
        int due = -1;
        std::int64_t when = std::numeric_limits<std::int64_t>::max();
        for (std::size_t k = 0; k < rules_.size(); ++k) {
            if (rules_[k].deadline <= time_us && rules_[k].deadline < when) {
                due = static_cast<int>(k);
                when = rules_[k].deadline;
            }
        }
        if (due < 0) break;
        Rule_Runtime& rt = rules_[static_cast<std::size_t>(due)];
        rt.deadline = std::numeric_limits<std::int64_t>::max();
        rt.state = Rule_State::Cleared;
        const Receive_Rule& r = model_.receive[static_cast<std::size_t>(due)];
        const int size = static_cast<int>(input_.size());
        const int first = std::min<int>(r.data_offset, size);
        const int last = std::min<int>(r.data_offset + r.num_byte, size);
        const auto begin = input_.begin() + first;
        const auto end = input_.begin() + last;
        if (std::all_of(begin, end, [](std::uint8_t b) { return b == 0; })) continue;
        before_.assign(begin, end);
        std::fill(begin, end, std::uint8_t{0});
        if (sink) {
            sink(Input_Change{
                when, due, first, before_,
                std::span<const std::uint8_t>(input_.data() + first, static_cast<std::size_t>(last - first)),
                true});
        }
    }
    next_deadline_ = std::numeric_limits<std::int64_t>::max();
    for (const Rule_Runtime& rt : rules_) next_deadline_ = std::min(next_deadline_, rt.deadline);
}

void Receive_Replay::Advance_To(std::int64_t time_us, const Change_Sink& sink) {
    now_ = std::max(now_, time_us);
    Expire(now_, sink);
}

void Receive_Replay::Feed(const Can_Frame& frame, const Change_Sink& sink) {
    now_ = std::max(now_, frame.time_us);
    Expire(now_, sink);
    const j1939::Identifier_Fields id = j1939::Decode_Identifier(frame.id);
    // A PDU1 frame addressed to another node is not for the device. The
    // transport protocol below keeps its own address rules.
    const bool for_device = !id.Pdu1() || id.ps == j1939::Global_Address || id.ps == model_.device_address;
    if (const auto it = by_pgn_.find(id.Pgn()); for_device && it != by_pgn_.end()) {
        const std::span<const std::uint8_t> message(frame.data.data(), frame.len);
        for (const int k : it->second) {
            if (Sa_Matches(model_.receive[static_cast<std::size_t>(k)], id.sa)) Apply(k, message, now_, sink);
        }
    }
    if (!any_tp_) return;
    Tp_Message message;
    Can_Frame timed = frame;
    timed.time_us = now_;
    if (!tp_.Feed(timed, id, message)) return;
    if (const auto it = tp_by_pgn_.find(message.pgn); it != tp_by_pgn_.end()) {
        for (const int k : it->second) {
            if (Sa_Matches(model_.receive[static_cast<std::size_t>(k)], message.sa))
                Apply(k, message.data, now_, sink);
        }
    }
}

}  // namespace kt::replay
