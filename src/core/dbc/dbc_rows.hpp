#pragma once

#include "core/dbc/dbc_database.hpp"
#include "core/documents/receive_table.hpp"
#include "core/documents/transmit_table.hpp"

#include <optional>
#include <vector>

namespace kt::dbc {

// One message, or a group of its signals, chosen for import.
struct Import_Choice {
    const Message* message = nullptr;
    std::vector<int> signal_indices;    // indices into message->signal_list; empty: the whole message
    std::optional<int> source_address;  // replaces the identifier's SA (the user's pick for an "any" SA)
};

// Longest Mnemonic an import writes; longer names are cut.
inline constexpr int Mnemonic_Max_Length = 32;

// A receive row: data page, PGN (PS left out for a PDU1 message) and SA from
// the identifier; TP "Y" for more than 8 bytes; Start and N° Byte from the
// bytes the chosen signals cover, both blank for a whole 8-byte message;
// Cancel Data "N"; Mnemonic the message name or the signal names.
Receive_Row To_Receive_Row(const Import_Choice& choice);

// A transmit row: priority, data page, PGN and SA from the identifier, the
// byte count from the DLC, "On Timer" with the GenMsgCycleTime period when
// the message has one above 0. The PGN of a PDU1 message keeps the
// destination address in its low byte, so the frame goes where the file
// sends it.
Transmit_Row To_Transmit_Row(const Import_Choice& choice);

struct Append_Outcome {
    int first_row = 0;  // 0-based index of the first row written
    int added = 0;
    int left_out = 0;                     // importable choices for which no row was left
    std::vector<const Message*> refused;  // messages that cannot be rows (see Message::Import_Refusal)
};

// The row an import starts at: the first row with an empty PGN (receive),
// the first row with both Priority and PGN empty (transmit).
int First_Free_Row(const Receive_Table& rows);
int First_Free_Row(const Transmit_Table& rows);

// Write one row per importable choice from the first free row on, stopping
// at the table's last row or at the next row already in use (a frame typed
// past a gap is kept); the choices that found no row are counted in
// left_out.
Append_Outcome Append_Receive_Rows(Receive_Table& rows, const std::vector<Import_Choice>& choices);
Append_Outcome Append_Transmit_Rows(Transmit_Table& rows, const std::vector<Import_Choice>& choices);

}  // namespace kt::dbc
