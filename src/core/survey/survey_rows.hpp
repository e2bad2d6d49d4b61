#pragma once

#include "core/documents/receive_table.hpp"
#include "core/replay/device_model.hpp"
#include "core/survey/bus_survey.hpp"

#include <span>
#include <vector>

namespace kt::survey {

// The receive row that takes a group's messages: data page, PGN (without
// the destination byte of a PDU1 group) and SA; TP "Y" with Start 0 and the
// longest length for messages longer than 8 bytes, otherwise TP "N" (Start
// and N° Byte blank for whole 8-byte frames); Cancel Data "N"; the acronym
// as mnemonic (empty when the catalogue does not know the PGN).
Receive_Row To_Receive_Row(const Survey_Group& group);

// The rows of a table as typed, as the replay would match them: the rows
// before the table's end whose data page, PGN and SA are numbers. With
// peer-to-peer a row takes any SA. `row` is 1-based.
std::vector<replay::Receive_Rule> Rules_Of_Table(const Receive_Table& rows, bool peer_to_peer);

enum class Add_Refusal { None, Table_Full, Input_Full };

struct Added_Rows {
    Add_Refusal refusal = Add_Refusal::None;
    Receive_Table rows;  // the table after the addition (unchanged when refused)
    int first_row = 0;   // 0-based index of the first row written
    int added = 0;
    int free_rows = 0;    // rows free from the first free row on
    int bytes_after = 0;  // input bytes the rows would take
};

// Writes one row per group from the table's first free row on, all or
// nothing: refused when the rows free there (up to the table's last row or
// the next row in use) are too few, or when the rows would take more than
// `input_size` bytes of the input array.
Added_Rows Add_Survey_Rows(const Receive_Table& rows, std::span<const Survey_Group* const> groups,
                           int input_size);

}  // namespace kt::survey
