/*
 * Packs and unpacks 29-bit J1939 identifiers and derives PGNs either from the identifier fields or
 * from a row's data page and PGN cells. All arithmetic is unsigned 32-bit. Out-of-range cells
 * therefore carry into higher fields rather than being masked.
 */
#include "core/j1939/identifier.hpp"

namespace kt::j1939 {

namespace {

std::uint32_t U32(std::int32_t v) {
    return static_cast<std::uint32_t>(v);
}

}  // namespace

std::uint32_t Identifier_Fields::Pgn() const {
    // With EDP 0, DP 1, PF 0xEF and PS 0x05, the page part is 0x10000. PDU1 then drops PS, giving
    // 0x1EF00.
    const std::uint32_t page = (std::uint32_t{edp} << 17) | (std::uint32_t{dp} << 16);
    return page | (std::uint32_t{pf} << 8) | (Pdu1() ? 0u : ps);
}

Identifier_Fields Decode_Identifier(std::uint32_t identifier) {
    Identifier_Fields f;
    // Only bits 0..28 are read; bits 29..31 of the identifier are ignored.
    f.priority = static_cast<std::uint8_t>((identifier >> 26) & 0x7);
    f.edp = static_cast<std::uint8_t>((identifier >> 25) & 0x1);
    f.dp = static_cast<std::uint8_t>((identifier >> 24) & 0x1);
    f.pf = static_cast<std::uint8_t>((identifier >> 16) & 0xFF);
    f.ps = static_cast<std::uint8_t>((identifier >> 8) & 0xFF);
    f.sa = static_cast<std::uint8_t>(identifier & 0xFF);
    return f;
}

bool Is_Pdu1(std::uint32_t pgn) {
    return ((pgn >> 8) & 0xFF) < 240;
}

std::uint32_t Group_Of(std::uint32_t pgn) {
    return Is_Pdu1(pgn) ? (pgn & ~0xFFu) : pgn;
}

// Shifts are the multiplications by 2^26, 2^24 and 2^8 in unsigned 32-bit
// arithmetic, so the terms add (and carry) as the image defines them.
std::uint32_t Receive_Identifier(std::int32_t data_page, std::int32_t pgn, std::int32_t sa, bool peer_to_peer) {
    const std::uint32_t sa_term = peer_to_peer ? 0u : U32(sa);
    // Data page 0, PGN 0xF004 and SA 3 give 0x00F00403. A PGN of 0x1F004 shifts to 0x01F00400,
    // which sets bit 24 just as a data page of 1 would.
    return (U32(data_page) << 24) + (U32(pgn) << 8) + sa_term;
}

std::uint32_t Transmit_Identifier(std::int32_t priority, std::int32_t data_page, std::int32_t pgn,
                                  std::int32_t sa) {
    return (U32(priority) << 26) + (U32(data_page) << 24) + (U32(pgn) << 8) + U32(sa);
}

std::uint32_t Row_Pgn(std::int32_t data_page, std::int32_t pgn) {
    // Data page 0 and PGN 0x1F004 give id 0x01F00400, page 1 and PGN 0x1F004. Data page 1 with the
    // same cell gives id 0x02F00400, page 2 and PGN 0x2F004.
    const std::uint32_t id = (U32(data_page) << 24) + (U32(pgn) << 8);
    const std::uint32_t page = (id >> 24) & 0x3;
    return (page << 16) | ((id >> 8) & 0xFFFF);
}

}  // namespace kt::j1939
