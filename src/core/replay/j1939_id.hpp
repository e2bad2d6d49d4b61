#pragma once

#include <cstdint>

namespace kt::replay {

// The fields of a 29-bit J1939 identifier.
struct J1939_Id {
    std::uint8_t priority = 0;
    std::uint8_t dp = 0;   // data page, with the extended data page as bit 1
    std::uint8_t pf = 0;   // PDU format
    std::uint8_t ps = 0;   // PDU specific: destination address when pf < 240
    std::uint8_t sa = 0;
    std::uint32_t pgn = 0; // 18 bits; PS is not part of a PDU1 PGN
    bool pdu1() const { return pf < 240; }
};

inline constexpr std::uint8_t Global_Address = 255;
inline constexpr std::uint32_t Pgn_Request = 59904;   // 0xEA00
inline constexpr std::uint32_t Pgn_Tp_Cm = 60416;     // 0xEC00
inline constexpr std::uint32_t Pgn_Tp_Dt = 60160;     // 0xEB00

// Splits an identifier into its fields. Bits above 28 are ignored.
J1939_Id Split_Identifier(std::uint32_t id);

// A PGN with the PDU1 rule applied: the PS byte of a PDU1 PGN is cleared.
std::uint32_t Normal_Pgn(std::uint32_t pgn);

}  // namespace kt::replay
