#pragma once

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace kt::j1939 {

// One parameter group of the catalogue: its number (18 bits: data pages,
// PF and, for PDU2 groups, PS), its acronym and a short English name.
struct Pgn_Entry {
    std::uint32_t pgn;
    const char* acronym;
    const char* name;
};

// The catalogue: the parameter groups met every day on J1939 networks
// (engine, transmission, brakes, vehicle, diagnostics, network management),
// in ascending PGN order.
std::span<const Pgn_Entry> Pgn_Catalogue();

// The entry of `pgn`, or nullptr. A PDU1 number is looked up with its low
// byte (the destination address) cleared; 65280..65535 is Proprietary B.
const Pgn_Entry* Find_Pgn(std::uint32_t pgn);

// Entries matching `text`: a number (decimal, or hexadecimal after "0x",
// "$" or "x", by the integer-text rule) finds its group; otherwise the text
// is compared without regard to case, first with the acronyms (exactly,
// then "/" and "." ignored), then as a word or part of a word of the names.
// Acronym matches come first; no entry is listed twice.
std::vector<Pgn_Entry> Search_Pgns(const QString& text);

// True for the catalogued groups that J1939 defines as sent only on request
// (a Request, PGN 59904, from another node): engine hours, vehicle hours,
// the identification groups and DM2. Such a group never appears on a bus
// where nobody asks for it. A PDU1 number is looked up as by Find_Pgn.
bool Sent_Only_On_Request(std::uint32_t pgn);

// "EEC1 Electronic Engine Controller 1" for a known group, else empty.
QString Pgn_Label(std::uint32_t pgn);

}  // namespace kt::j1939
