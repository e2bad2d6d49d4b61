#pragma once

#include <cstdint>

namespace kt::j1939 {

// The fields of a 29-bit J1939 CAN identifier:
//   bits 26..28 priority, 25 extended data page, 24 data page,
//   16..23 PDU format (PF), 8..15 PDU specific (PS), 0..7 source address.
// With PF below 240 (PDU1) the PS byte is a destination address and not part
// of the parameter group number; from 240 on (PDU2) it is the group extension.
struct Identifier_Fields {
    std::uint8_t priority = 0;
    std::uint8_t edp = 0;
    std::uint8_t dp = 0;
    std::uint8_t pf = 0;
    std::uint8_t ps = 0;
    std::uint8_t sa = 0;

    bool Pdu1() const { return pf < 240; }
    // The parameter group number (18 bits: EDP, DP, PF and, for PDU2, PS).
    std::uint32_t Pgn() const;
    // The destination address of a PDU1 frame (255 = global); 255 for PDU2.
    std::uint8_t Destination() const { return Pdu1() ? ps : 255; }
};

Identifier_Fields Decode_Identifier(std::uint32_t identifier);

// The global destination address.
inline constexpr std::uint8_t Global_Address = 255;
// Parameter groups the network itself uses.
inline constexpr std::uint32_t Pgn_Request = 59904;          // 0xEA00
inline constexpr std::uint32_t Pgn_Tp_Data = 60160;          // 0xEB00
inline constexpr std::uint32_t Pgn_Tp_Connection = 60416;    // 0xEC00
inline constexpr std::uint32_t Pgn_Address_Claimed = 60928;  // 0xEE00

// True when the PF byte of `pgn` (bits 8..15) is below 240.
bool Is_Pdu1(std::uint32_t pgn);

// `pgn` with its low byte cleared when it is a PDU1 group: the number under
// which the group is known whatever destination the low byte names.
std::uint32_t Group_Of(std::uint32_t pgn);

// The identifiers of the frame image, formed as 32-bit sums exactly as the
// image holds them: a PGN above 0xFFFF carries into the data page bit, and
// nothing is masked.
//   receive:  DataPage * 2^24 + PGN * 2^8 + SA  (SA term 0 with peer-to-peer)
//   transmit: Priority * 2^26 + DataPage * 2^24 + PGN * 2^8 + SA
std::uint32_t Receive_Identifier(std::int32_t data_page, std::int32_t pgn, std::int32_t sa, bool peer_to_peer);
std::uint32_t Transmit_Identifier(std::int32_t priority, std::int32_t data_page, std::int32_t pgn,
                                  std::int32_t sa);

// The 18-bit PGN of a table row: the data page and the PGN cell as the
// identifier combines them (priority and SA play no part).
std::uint32_t Row_Pgn(std::int32_t data_page, std::int32_t pgn);

}  // namespace kt::j1939
