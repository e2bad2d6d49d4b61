#pragma once

#include "core/replay/device_model.hpp"
#include "core/survey/bus_survey.hpp"

#include <span>
#include <vector>

namespace kt::survey {

// The receive rows (1-based, ascending) that take a group's messages, by the
// replay's rules: same data page and PGN; the row's SA, or any SA with
// peer-to-peer; a destination of the device or 255 when the destination
// is part of the group; and a row with TP for messages rebuilt from BAM or
// RTS/CTS (RTS/CTS only when addressed to the device).
std::vector<int> Rows_Taking(std::span<const replay::Receive_Rule> rules, int device_address,
                             const Survey_Group& group);

// Why nothing in a trace fills a receive row, the first that applies.
enum class Unfilled_Reason {
    Other_Destination,  // its PGN came from its SA, but addressed to other nodes
    Needs_Tp,           // its PGN came from its SA only as multi-packet messages, and the row has no TP
    Other_Source,       // its PGN came, but from other source addresses
    Only_Requested,     // its PGN was only asked for
    Not_Seen,           // nothing of its PGN at all
};

struct Unfilled_Row {
    int row = 0;
    std::uint32_t pgn = 0;
    Unfilled_Reason reason = Unfilled_Reason::Not_Seen;
    // Other_Destination: the destinations; Other_Source: the source
    // addresses; Only_Requested: who asked. Ascending, each once.
    std::vector<std::uint8_t> addresses;
};

std::vector<Unfilled_Row> Unfilled_Rows(std::span<const replay::Receive_Rule> rules, int device_address,
                                        std::span<const Survey_Group* const> groups,
                                        std::span<const Survey_Request> requests);

}  // namespace kt::survey
