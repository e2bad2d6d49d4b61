#include "core/documents/transmit_table.hpp"

#include "core/common/int_text.hpp"
#include "core/common/xml_keys.hpp"
#include "core/documents/cell_text.hpp"
#include "core/documents/row_document.hpp"
#include "core/texts/text_slots.hpp"

#include <algorithm>
#include <limits>
#include <variant>

namespace kt {

namespace {

namespace transmit_slot = text_slot::transmit_rows;

using T = Transmit_Row;

// Attribute order of a saved row. A row without a mode flag reads as "N";
// a row without a byte count (missing or empty) is one 8-byte frame.
const Row_Column<T> Columns[] = {
    {keys::Priority, &T::Priority},
    {keys::DataPage, &T::DataPage},
    {keys::PGN, &T::PGN},
    {keys::SA, &T::SA},
    {keys::TP_NumByte, &T::TP_NumByte, "8", true},
    {keys::On_Request, &T::On_Request, "N"},
    {keys::On_Data_Change, &T::On_Data_Change, "N"},
    {keys::On_Timer, &T::On_Timer, "N"},
    {keys::Send_Timer, &T::Send_Timer},
    {keys::Mnemonic, &T::Mnemonic},
};

// Rules up to the byte count, for a row whose PGN is not empty; yields the
// row's byte count.
Row_Verdict Check_Frame(const Transmit_Row& row, std::int64_t limit) {
    const std::int64_t priority = Cell_Number(row.Priority);
    if (priority < 0 || priority > 7) {
        return Row_Failure{transmit_slot::Priority_Range, keys::Priority};
    }
    if (row.DataPage.isEmpty()) {
        return Row_Failure{transmit_slot::Data_Page_Empty, keys::DataPage};
    }
    // Only emptiness was the rule; the compile needs a number.
    if (!Try_Str_To_Int(row.DataPage)) {
        return Row_Failure{transmit_slot::Data_Page_Not_Number, keys::DataPage};
    }
    const std::int64_t pgn = Cell_Number(row.PGN);
    if (pgn < 0 || pgn > 131071) {
        return Row_Failure{transmit_slot::Pgn_Range, keys::PGN};
    }
    const std::int64_t sa = Cell_Number(row.SA);
    if (sa < 0 || sa > 255) {
        return Row_Failure{transmit_slot::Sa_Range, keys::SA};
    }
    const std::int64_t count = Cell_Number(row.TP_NumByte);
    if (count < 1 || count > limit) {
        return Row_Failure{transmit_slot::Count_Range, keys::TP_NumByte};
    }
    return count;
}

// The timer rule, checked after the row's bytes were added to the sum.
bool Timer_Passes(const Transmit_Row& row) {
    if (row.On_Timer != QLatin1String("Y")) {
        return true;
    }
    const std::int64_t period = Cell_Number(row.Send_Timer);
    return period >= 1 && period <= 65535;
}

}  // namespace

Result<Transmit_Table> Load_Transmit_Table(const QString& path) {
    return Load_Rows<T>(path, Columns);
}

Status Save_Transmit_Table(const QString& path, const Transmit_Table& rows) {
    return Save_Rows<T>(path, rows, Transmit_Save_End(rows), Columns);
}

std::vector<Row_Problem> Transmit_Row_Problems(const Transmit_Table& rows, int NUM_BYTE_OUT,
                                               const Text_Table& texts) {
    // The rules run in the order First_Problem runs them; a row that fails
    // a rule up to its byte count adds no bytes, and the byte limit is named
    // once, at the row where the sum first exceeds it.
    const auto row_message = [&](int r, int text) {
        return texts.Text(transmit_slot::Row_Prefix) + QString::number(r + 1) + texts.Text(text);
    };
    std::vector<Row_Problem> problems;
    Byte_Sum sum(NUM_BYTE_OUT);
    const int count = static_cast<int>(rows.size());
    for (int r = 0; r < count; ++r) {
        // A row without a PGN ends the table, unless it has a Priority: the
        // save writes such a row and the compile then refuses it.
        if (rows[r].PGN.isEmpty()) {
            if (!rows[r].Priority.isEmpty()) {
                problems.push_back({r, keys::PGN, row_message(r, transmit_slot::Pgn_Empty)});
            }
            break;
        }
        const Row_Verdict verdict = Check_Frame(rows[r], NUM_BYTE_OUT);
        if (const auto* failure = std::get_if<Row_Failure>(&verdict)) {
            QString message = row_message(r, failure->text);
            if (failure->text == transmit_slot::Count_Range) {
                message += QString::number(NUM_BYTE_OUT);
            }
            problems.push_back({r, failure->field, message});
            continue;
        }
        if (sum.Add(std::get<std::int64_t>(verdict))) {
            problems.push_back(
                {r, keys::TP_NumByte, texts.Text(transmit_slot::Byte_Limit) + QString::number(NUM_BYTE_OUT)});
        }
        if (!Timer_Passes(rows[r])) {
            problems.push_back({r, keys::Send_Timer, row_message(r, transmit_slot::Timer_Range)});
        }
    }
    return problems;
}

Check_Outcome First_Problem(const Transmit_Table& rows, int NUM_BYTE_OUT, const Text_Table& texts) {
    return First_Message(Transmit_Row_Problems(rows, NUM_BYTE_OUT, texts));
}

int Transmit_Check_End(const Transmit_Table& rows) {
    return First_Empty(rows, &T::PGN);
}

int Transmit_Save_End(const Transmit_Table& rows) {
    return First_Empty(rows, &T::Priority);
}

int Transmit_Bytes_Used(const Transmit_Table& rows) {
    std::int64_t sum = 0;
    const int end = Transmit_Check_End(rows);
    for (int r = 0; r < end; ++r) {
        const Row_Verdict verdict = Check_Frame(rows[r], std::numeric_limits<std::int32_t>::max());
        if (std::holds_alternative<Row_Failure>(verdict) || !Timer_Passes(rows[r])) {
            break;
        }
        sum += std::get<std::int64_t>(verdict);
    }
    return static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max()));
}

}  // namespace kt
