#pragma once

#include "core/replay/can_frame.hpp"
#include "core/replay/device_model.hpp"
#include "core/replay/tp_reassembly.hpp"

#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <unordered_map>
#include <vector>

namespace kt::replay {

// A change of the bytes of one receive record in the input array.
struct Input_Change {
    std::int64_t time_us = 0;
    int rule = 0;                          // index into Device_Model::receive
    int offset = 0;                        // first byte of the record in the input array
    std::span<const std::uint8_t> before;  // the record's bytes before and after;
    std::span<const std::uint8_t> after;   // valid only during the call
    bool cleared = false;                  // set to 0 by the time-out, not by a message
};

using Change_Sink = std::function<void(const Input_Change&)>;

// What a receive record last saw.
enum class Rule_State : std::uint8_t { Waiting, Live, Cleared };

// The receive half of the device: frames in, input array out.
//
// A single frame matches a record when its data page and PGN (PDU1 rule:
// PS is the destination, which must be the device or 255) equal the
// record's, and its SA equals the record's SA or the record takes any SA
// (peer-to-peer). Priority is ignored. Records with TP also take the
// messages rebuilt from BAM and RTS/CTS sessions. A record copies bytes
// Start_Byte .. Start_Byte + Num_Byte - 1 of the message to Data_Offset;
// bytes past the end of the message, and bytes that fall outside the input
// array, are left alone. A record with a Cancel_Time is set to 0 when that
// many milliseconds pass after its last matching message.
//
// Time never runs backwards: a frame stamped earlier than the one before
// counts as arriving at the same time. The replay keeps no history, so its
// memory does not depend on the trace. To come back to a moment, keep its
// Saved_State (Save), which leaves out everything the model fixes.
class Receive_Replay {
public:
    // What frames change: the input array, each record's state and pending
    // time-out, the transport sessions under way and the clock. About the
    // input array's size plus nine bytes a record; the lookup tables and
    // the idle sessions stay with the replay.
    struct Saved_State {
        std::vector<std::uint8_t> input;
        std::vector<Rule_State> rules;  // per record
        std::vector<std::int64_t> due;  // the time-out of each Live record with a Cancel_Time, in record order
        Tp_Reassembly::Saved_State tp;
        std::int64_t now = 0;
        std::uint64_t matched = 0;
    };

    explicit Receive_Replay(const Device_Model& model);

    Saved_State Save() const;
    // Back to where Save found this replay (or a replay of the same model).
    void Restore(const Saved_State& state);

    // Clears due records, then applies the frame. Changes go to sink.
    void Feed(const Can_Frame& frame, const Change_Sink& sink);
    // Clears the records whose time-out falls at or before time_us.
    void Advance_To(std::int64_t time_us, const Change_Sink& sink);

    const std::vector<std::uint8_t>& Input() const { return input_; }
    const Device_Model& Model() const { return model_; }
    Rule_State State(int rule) const { return rules_[static_cast<std::size_t>(rule)].state; }
    // The time of the latest frame or advance; minimum before the first.
    std::int64_t Now() const { return now_; }
    std::uint64_t Matched() const { return matched_; }
    const Tp_Reassembly& Tp() const { return tp_; }

private:
    struct Rule_Runtime {
        Rule_State state = Rule_State::Waiting;
        std::int64_t deadline = std::numeric_limits<std::int64_t>::max();
    };

    void Apply(int rule, std::span<const std::uint8_t> message, std::int64_t time, const Change_Sink& sink);
    void Expire(std::int64_t time_us, const Change_Sink& sink);

    Device_Model model_;
    std::vector<std::uint8_t> input_;
    std::vector<std::uint8_t> before_;  // scratch for a change's old bytes
    std::vector<Rule_Runtime> rules_;
    std::unordered_map<std::uint32_t, std::vector<int>> by_pgn_;     // all records
    std::unordered_map<std::uint32_t, std::vector<int>> tp_by_pgn_;  // records with TP
    Tp_Reassembly tp_;
    bool any_tp_ = false;
    std::int64_t now_ = std::numeric_limits<std::int64_t>::min();
    std::int64_t next_deadline_ = std::numeric_limits<std::int64_t>::max();
    std::uint64_t matched_ = 0;
};

}  // namespace kt::replay
