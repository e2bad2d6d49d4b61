#pragma once

#include "core/common/result.hpp"
#include "core/documents/check_outcome.hpp"
#include "core/documents/row_problem.hpp"
#include "core/texts/text_table.hpp"

#include <QString>

#include <array>
#include <vector>

namespace kt {

inline constexpr int Table_Rows = 62;

// One row of the receive-frame table, every cell as typed.
struct Receive_Row {
    QString DataPage, PGN, SA, TP, TP_Start, TP_NByte, Delete, Mnemonic;
    bool operator==(const Receive_Row&) const = default;
};

using Receive_Table = std::array<Receive_Row, Table_Rows>;

// Reads Receive_Frame.xml. A missing file gives an empty table.
Result<Receive_Table> Load_Receive_Table(const QString& path);

// Writes the rows up to the first one with an empty PGN (atomically).
Status Save_Receive_Table(const QString& path, const Receive_Table& rows);

// Checks the rows before the end against the row rules and the input byte
// limit; the first failure's message is returned.
Check_Outcome Controllo_Dati(const Receive_Table& rows, int NUM_BYTE_IN, const Text_Table& texts);

// Every rule the rows before the end break, in the order the check meets
// them; the first is the one Controllo_Dati reports, and the list is empty
// exactly when Controllo_Dati passes.
std::vector<Row_Problem> Receive_Row_Problems(const Receive_Table& rows, int NUM_BYTE_IN,
                                              const Text_Table& texts);

// Index of the first row with an empty PGN (0-based), or Table_Rows.
int Receive_Table_End(const Receive_Table& rows);

// Bytes the rows before the end take, summed as the check sums them; the sum
// stops at the first row the check would reject.
int Receive_Bytes_Used(const Receive_Table& rows);

}  // namespace kt
