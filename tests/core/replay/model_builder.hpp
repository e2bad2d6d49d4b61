/*
 * Builds small device models and CAN frames by hand. Rx and Tx make rules from a PGN and source
 * address. Model numbers each list's rows from 1 and fixes the device address at 5. Frame stamps a
 * frame in whole microseconds.
 */
#pragma once

// Small device models written out directly, so each test shows the records
// it depends on.

#include "core/replay/device_model.hpp"

#include <cmath>
#include <initializer_list>

namespace kt::replay::test {

// Receive rules carry no priority bits. For example, Rx(0xFEF1, 0, …) gets identifier 0x00FEF100.
inline Receive_Rule Rx(std::uint32_t pgn, std::uint8_t sa, int offset, int start, int count, bool tp = false,
                       std::uint32_t cancel_ms = 0) {
    Receive_Rule r;
    r.pgn = pgn;
    r.sa = sa;
    r.identifier = (pgn << 8) + sa;
    r.tp = tp;
    r.data_offset = static_cast<std::uint16_t>(offset);
    r.start_byte = static_cast<std::uint16_t>(start);
    r.num_byte = static_cast<std::uint16_t>(count);
    r.cancel_ms = cancel_ms;
    return r;
}

inline Transmit_Rule Tx(std::uint32_t pgn, std::uint8_t sa, int offset, int count) {
    Transmit_Rule t;
    t.pgn = pgn;
    t.sa = sa;
    // Transmit rules get priority 6 in bits 26 to 28. For example, Tx(0xFEF1, 5, …) gets
    // 0x18FEF105.
    t.identifier = (6u << 26) + (pgn << 8) + sa;
    t.data_offset = static_cast<std::uint16_t>(offset);
    t.num_byte = static_cast<std::uint16_t>(count);
    return t;
}

// The input size comes first. The output array defaults to 64 bytes.
inline Device_Model Model(int input_size, std::initializer_list<Receive_Rule> rx,
                          std::initializer_list<Transmit_Rule> tx = {}, int output_size = 64) {
    Device_Model m;
    m.input_size = input_size;
    m.output_size = output_size;
    m.device_address = 5;
    int row = 1;
    for (Receive_Rule r : rx) {
        r.row = row++;
        m.receive.push_back(r);
    }
    row = 1;
    for (Transmit_Rule t : tx) {
        t.row = row++;
        m.transmit.push_back(t);
    }
    return m;
}

inline Can_Frame Frame(double seconds, std::uint32_t id, std::initializer_list<std::uint8_t> data) {
    Can_Frame f;
    // Seconds are rounded to microseconds, so 10.4 becomes 10'400'000.
    f.time_us = std::llround(seconds * 1e6);
    f.id = id;
    // len is the number of bytes given, which are copied from the front of data.
    f.len = static_cast<std::uint8_t>(data.size());
    std::copy(data.begin(), data.end(), f.data.begin());
    return f;
}

}  // namespace kt::replay::test
