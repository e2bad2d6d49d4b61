#pragma once

#include "core/signals/placed_signals.hpp"

#include <QString>

#include <cstdint>
#include <span>

namespace kt::sig {

// The value of one placed signal as the PLC reads it from its array.
struct Signal_Reading {
    Value_State state = Value_State::Not_Received;
    std::uint64_t raw = 0;  // the bits as an unsigned number (sign-extend with Raw_Text)
    QString raw_text;       // decimal; empty when not received
    QString value_text;     // raw * factor + offset, plain decimal; empty unless the state is valid
};

// Reads a captured signal from `array`. `received`: the row has taken a
// message and was not cleared since. A signal that is not captured, or
// whose bits lie past the array, reads as not received.
Signal_Reading Read_Signal(const Placed_Signal& signal, std::span<const std::uint8_t> array, bool received);

}  // namespace kt::sig
