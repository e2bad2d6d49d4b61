#include "core/replay/j1939_id.hpp"

namespace kt::replay {

J1939_Id Split_Identifier(std::uint32_t id) {
    J1939_Id f;
    f.priority = static_cast<std::uint8_t>((id >> 26) & 0x7);
    f.dp = static_cast<std::uint8_t>((id >> 24) & 0x3);
    f.pf = static_cast<std::uint8_t>(id >> 16);
    f.ps = static_cast<std::uint8_t>(id >> 8);
    f.sa = static_cast<std::uint8_t>(id);
    f.pgn = (std::uint32_t{f.dp} << 16) | (std::uint32_t{f.pf} << 8) | (f.pdu1() ? 0u : f.ps);
    return f;
}

std::uint32_t Normal_Pgn(std::uint32_t pgn) {
    pgn &= 0x3FFFF;
    return ((pgn >> 8) & 0xFF) < 240 ? (pgn & 0x3FF00) : pgn;
}

}  // namespace kt::replay
