#pragma once

#include <cstdint>

namespace kt::dbc::detail {

// The fields of a 29-bit J1939 identifier. Private to the DBC reader: one
// function, so a shared identifier module can take its place.
struct Identifier_Fields {
    int priority, data_page, pdu_format, pdu_specific, source_address;
    std::uint32_t pgn;  // DP * 65536 + PF * 256, plus PS when PF >= 240 (PDU2)
};

Identifier_Fields Split_Identifier(std::uint32_t id29);

}  // namespace kt::dbc::detail
