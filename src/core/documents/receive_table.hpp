#pragma once

#include "core/common/result.hpp"
#include "core/common/xml_keys.hpp"
#include "core/documents/check_outcome.hpp"
#include "core/documents/row_problem.hpp"
#include "core/texts/text_table.hpp"

#include <QString>

#include <vector>

namespace kt {

// Rows of a frame table. A document holds up to Table_Rows_Max rows (the
// frame image has room for that many per half); the checks look at all of
// them, and a window shows every row of its document, at least
// Table_Rows_Shown.
inline constexpr int Table_Rows_Shown = 62;
inline constexpr int Table_Rows_Max = static_cast<int>(keys::Frame_Rows_Max);

// One row of the receive-frame table, every cell as typed.
struct Receive_Row {
    QString DataPage, PGN, SA, TP, TP_Start, TP_NByte, Delete, Mnemonic;
    bool operator==(const Receive_Row&) const = default;
};

// The rows in table order; row r + 1 of the window is element r.
using Receive_Table = std::vector<Receive_Row>;

// Reads Receive_Frame.xml: one row per row node of the document. A missing
// file gives no rows; a document with more than Table_Rows_Max rows is
// refused (nothing of it could be compiled, and a window would drop the
// rest on saving).
Result<Receive_Table> Load_Receive_Table(const QString& path);

// Writes the rows up to the first one with an empty PGN (atomically).
Status Save_Receive_Table(const QString& path, const Receive_Table& rows);

// Checks the rows before the end against the row rules and the input byte
// limit; the first failure's message is returned.
Check_Outcome First_Problem(const Receive_Table& rows, int NUM_BYTE_IN, const Text_Table& texts);

// Every rule the rows before the end break, in the order the check meets
// them; the first is the one First_Problem reports, and the list is empty
// exactly when First_Problem passes.
std::vector<Row_Problem> Receive_Row_Problems(const Receive_Table& rows, int NUM_BYTE_IN,
                                              const Text_Table& texts);

// Index of the first row with an empty PGN (0-based), or the row count.
int Receive_Table_End(const Receive_Table& rows);

// Bytes the rows before the end take, summed as the check sums them; the sum
// stops at the first row the check would reject.
int Receive_Bytes_Used(const Receive_Table& rows);

}  // namespace kt
