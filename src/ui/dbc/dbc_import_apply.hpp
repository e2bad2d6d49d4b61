#pragma once

#include "core/dbc/dbc_rows.hpp"
#include "core/documents/receive_table.hpp"
#include "core/documents/transmit_table.hpp"

#include <QString>

#include <vector>

namespace kt {

class Text_Table;

// A frame table after an import, with the line the window shows about it.
template <typename Table>
struct Dbc_Applied {
    Table rows;
    QString status;  // how many rows were added, left out and not importable
    dbc::Append_Outcome outcome;
};

// Writes one row per choice from the table's first free row on, stopping at
// its last row; the status says how many rows were added from which row,
// how many choices found no row left, and how many messages cannot be rows.
Dbc_Applied<Receive_Table> Apply_Dbc_Import(const Receive_Table& rows,
                                            const std::vector<dbc::Import_Choice>& choices,
                                            const Text_Table& texts);
Dbc_Applied<Transmit_Table> Apply_Dbc_Import(const Transmit_Table& rows,
                                             const std::vector<dbc::Import_Choice>& choices,
                                             const Text_Table& texts);

// The status line for an outcome (as Apply_Dbc_Import words it).
QString Dbc_Import_Status(const dbc::Append_Outcome& outcome, const Text_Table& texts);

}  // namespace kt
