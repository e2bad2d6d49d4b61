#include "core/documents/receive_table.hpp"

#include "core/common/xml_keys.hpp"
#include "core/documents/cell_text.hpp"
#include "core/documents/row_document.hpp"
#include "core/texts/text_slots.hpp"

#include <variant>

namespace kt {

namespace {

namespace receive_slot = text_slot::receive_rows;

using R = Receive_Row;

// Attribute order of a saved row. A row without a TP or Delete flag reads
// as "N": no transport protocol, and no time-out.
const Row_Column<R> Columns[] = {
    {keys::DataPage, &R::DataPage},  {keys::PGN, &R::PGN},           {keys::SA, &R::SA},
    {keys::TP, &R::TP, "N"},         {keys::TP_Start, &R::TP_Start}, {keys::TP_NByte, &R::TP_NByte},
    {keys::Delete, &R::Delete, "N"}, {keys::Mnemonic, &R::Mnemonic},
};

constexpr std::int64_t Tp_Max_Byte = 1785;
constexpr std::int64_t Frame_Bytes = 8;

// The row rules in order, for a row whose PGN is not empty.
Row_Verdict Check_Row(const Receive_Row& row) {
    if (row.DataPage.isEmpty()) {
        return Row_Failure{receive_slot::Data_Page_Empty, keys::DataPage};
    }
    const std::int64_t pgn = Cell_Number(row.PGN);
    if (pgn < 0 || pgn > 65535) {
        return Row_Failure{receive_slot::Pgn_Range, keys::PGN};
    }
    const std::int64_t sa = Cell_Number(row.SA);
    if (sa < 0 || sa > 255) {
        return Row_Failure{receive_slot::Sa_Range, keys::SA};
    }
    if (row.TP == QLatin1String("Y")) {
        // Message by transport protocol: Start and Count within 1785 bytes.
        const std::int64_t start = Cell_Number(row.TP_Start);
        if (start < 0 || start > Tp_Max_Byte) {
            return Row_Failure{receive_slot::Tp_Start_Range, keys::TP_Start};
        }
        const std::int64_t count = Cell_Number(row.TP_NByte);
        if (count < 0 || start + count > Tp_Max_Byte) {
            return Row_Failure{receive_slot::Tp_Span_Range, keys::TP_NByte};
        }
        return count;
    }
    // A single 8-byte CAN frame.
    const bool start_blank = Is_Blank(row.TP_Start);
    const bool count_blank = Is_Blank(row.TP_NByte);
    if (start_blank && count_blank) {
        return Frame_Bytes;
    }
    if (start_blank != count_blank) {
        return Row_Failure{receive_slot::Start_Count_Pair, start_blank ? keys::TP_Start : keys::TP_NByte};
    }
    // Start is counted from 0 within the frame and Count is at least one
    // byte; without these bounds a negative Count would pass the span rule
    // and shrink the byte sum, and text that is not a number would pass as
    // -1.
    const std::int64_t start = Cell_Number(row.TP_Start);
    if (start < 0 || start > Frame_Bytes - 1) {
        return Row_Failure{receive_slot::Frame_Start_Range, keys::TP_Start};
    }
    const std::int64_t count = Cell_Number(row.TP_NByte);
    if (count < 1 || count > Frame_Bytes) {
        return Row_Failure{receive_slot::Frame_Count_Range, keys::TP_NByte};
    }
    if (start + count > Frame_Bytes) {
        return Row_Failure{receive_slot::Frame_Span, keys::TP_NByte};
    }
    return count;
}

}  // namespace

Result<Receive_Table> Load_Receive_Table(const QString& path) {
    return Load_Rows<R>(path, Columns);
}

Status Save_Receive_Table(const QString& path, const Receive_Table& rows) {
    return Save_Rows<R>(path, rows, Receive_Table_End(rows), Columns);
}

std::vector<Row_Problem> Receive_Row_Problems(const Receive_Table& rows, int NUM_BYTE_IN,
                                              const Text_Table& texts) {
    // The rules run in the order First_Problem runs them; a row that fails
    // adds no bytes, and the byte limit is named once, at the row where the
    // sum first exceeds it.
    std::vector<Row_Problem> problems;
    Byte_Sum sum(NUM_BYTE_IN);
    const int end = Receive_Table_End(rows);
    for (int r = 0; r < end; ++r) {
        const Row_Verdict verdict = Check_Row(rows[r]);
        if (const auto* failure = std::get_if<Row_Failure>(&verdict)) {
            problems.push_back(
                {r, failure->field,
                 texts.Text(receive_slot::Row_Prefix) + QString::number(r + 1) + texts.Text(failure->text)});
            continue;
        }
        if (sum.Add(std::get<std::int64_t>(verdict))) {
            problems.push_back(
                {r, keys::TP_NByte, texts.Text(receive_slot::Byte_Limit) + QString::number(NUM_BYTE_IN)});
        }
    }
    return problems;
}

Check_Outcome First_Problem(const Receive_Table& rows, int NUM_BYTE_IN, const Text_Table& texts) {
    return First_Message(Receive_Row_Problems(rows, NUM_BYTE_IN, texts));
}

int Receive_Table_End(const Receive_Table& rows) {
    return First_Empty(rows, &R::PGN);
}

int Receive_Bytes_Used(const Receive_Table& rows) {
    std::int64_t sum = 0;
    const int end = Receive_Table_End(rows);
    for (int r = 0; r < end; ++r) {
        const Row_Verdict verdict = Check_Row(rows[r]);
        if (std::holds_alternative<Row_Failure>(verdict)) {
            break;
        }
        sum += std::get<std::int64_t>(verdict);
    }
    return static_cast<int>(sum);
}

}  // namespace kt
