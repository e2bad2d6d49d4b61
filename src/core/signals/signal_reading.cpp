#include "core/signals/signal_reading.hpp"

namespace kt::sig {

Signal_Reading Read_Signal(const Placed_Signal& signal, std::span<const std::uint8_t> array, bool received) {
    Signal_Reading r;
    if (!received || signal.capture != Capture::Captured) {
        return r;
    }
    const std::optional<std::uint64_t> raw = Read_Raw(array, signal.lsb, signal.bits, signal.order);
    if (!raw) {
        return r;
    }
    r.raw = *raw;
    r.state = State_Of(*raw, signal.bits, signal.is_signed);
    r.raw_text = Raw_Text(*raw, signal.bits, signal.is_signed);
    if (r.state == Value_State::Valid) {
        r.value_text = Value_Text(*raw, signal.bits, signal.is_signed, signal.factor, signal.offset);
    }
    return r;
}

}  // namespace kt::sig
