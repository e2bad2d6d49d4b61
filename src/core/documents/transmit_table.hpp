#pragma once

#include "core/common/result.hpp"
#include "core/documents/check_outcome.hpp"
#include "core/documents/receive_table.hpp"
#include "core/texts/text_table.hpp"

#include <QString>

#include <vector>

namespace kt {

// One row of the transmit-frame table, every cell as typed.
struct Transmit_Row {
    QString Priority, DataPage, PGN, SA, TP_NumByte, On_Request, On_Data_Change, On_Timer, Send_Timer, Mnemonic;
    bool operator==(const Transmit_Row&) const = default;
};

// The rows in table order, at most Table_Rows_Max.
using Transmit_Table = std::vector<Transmit_Row>;

// Reads Send_Frame.xml: one row per row node of the document. A missing
// file gives no rows; more than Table_Rows_Max rows are refused.
Result<Transmit_Table> Load_Transmit_Table(const QString& path);

// Writes the rows up to the first one with an empty Priority (atomically).
Status Save_Transmit_Table(const QString& path, const Transmit_Table& rows);

// Checks the rows against the row rules and the output byte limit, up to
// the first row with neither PGN nor Priority; the first failure's message
// is returned. A row with a Priority and no PGN fails: the save would write
// it and the compile refuse it.
Check_Outcome First_Problem(const Transmit_Table& rows, int NUM_BYTE_OUT, const Text_Table& texts);

// Every rule the rows before the first empty PGN break, in the order the
// check meets them; the first is the one First_Problem reports, and the
// list is empty exactly when First_Problem passes.
std::vector<Row_Problem> Transmit_Row_Problems(const Transmit_Table& rows, int NUM_BYTE_OUT,
                                               const Text_Table& texts);

// First row with an empty PGN, or the row count.
int Transmit_Check_End(const Transmit_Table& rows);

// First row with an empty Priority, or the row count.
int Transmit_Save_End(const Transmit_Table& rows);

// Bytes the rows before the check end take, summed as the check sums them;
// the sum stops at the first row the check would reject.
int Transmit_Bytes_Used(const Transmit_Table& rows);

}  // namespace kt
