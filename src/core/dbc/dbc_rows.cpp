#include "core/dbc/dbc_rows.hpp"

namespace kt::dbc {

namespace {

constexpr int Frame_Bytes = 8;

QString Mnemonic_For(const Import_Choice& choice) {
    const Message& m = *choice.message;
    QStringList names;
    for (int i : choice.signal_indices) {
        if (i >= 0 && i < static_cast<int>(m.signal_list.size())) {
            names.append(m.signal_list[static_cast<std::size_t>(i)].name);
        }
    }
    const QString text = names.isEmpty() ? m.name : names.join(QLatin1Char(','));
    return text.left(Mnemonic_Max_Length);
}

QString Source_Address(const Import_Choice& choice) {
    return QString::number(choice.source_address.value_or(choice.message->source_address));
}

bool Is_Free(const Receive_Row& row) {
    return row.PGN.isEmpty();
}

bool Is_Free(const Transmit_Row& row) {
    return row.PGN.isEmpty() && row.Priority.isEmpty();
}

// Rows are written from `start` on into free rows only: a row the user has
// filled further down (past a gap) ends the run like the table's last row,
// so an import never writes over a frame.
template <typename Table, typename Make>
Append_Outcome Append(Table& rows, const std::vector<Import_Choice>& choices, int start, Make make) {
    Append_Outcome outcome;
    outcome.first_row = start;
    int r = start;
    for (const Import_Choice& c : choices) {
        if (c.message == nullptr) {
            continue;
        }
        if (c.message->Import_Refusal() != Message::Refusal::None) {
            outcome.refused.push_back(c.message);
        } else if (r >= Table_Rows_Max ||
                   (static_cast<std::size_t>(r) < rows.size() && !Is_Free(rows[static_cast<std::size_t>(r)]))) {
            ++outcome.left_out;
        } else {
            // The table grows up to its largest size, as Insert Row does.
            if (static_cast<std::size_t>(r) >= rows.size()) {
                rows.resize(static_cast<std::size_t>(r) + 1);
            }
            rows[static_cast<std::size_t>(r++)] = make(c);
            ++outcome.added;
        }
    }
    return outcome;
}

}  // namespace

Receive_Row To_Receive_Row(const Import_Choice& choice) {
    const Message& m = *choice.message;
    Receive_Row row;
    row.DataPage = QString::number(m.data_page);
    row.PGN = QString::number(m.Pgn_In_Page());
    row.SA = Source_Address(choice);
    row.TP = m.dlc > Frame_Bytes ? QStringLiteral("Y") : QStringLiteral("N");
    const Byte_Range range = Covered_Bytes(m, choice.signal_indices);
    const bool whole_frame = m.dlc == Frame_Bytes && range.first == 0 && range.count == Frame_Bytes;
    if (!whole_frame) {
        row.TP_Start = QString::number(range.first);
        row.TP_NByte = QString::number(range.count);
    }
    row.Delete = QStringLiteral("N");
    row.Mnemonic = Mnemonic_For(choice);
    return row;
}

Transmit_Row To_Transmit_Row(const Import_Choice& choice) {
    const Message& m = *choice.message;
    Transmit_Row row;
    row.Priority = QString::number(m.priority);
    row.DataPage = QString::number(m.data_page);
    const int pgn = m.Is_Pdu1() ? m.Pgn_In_Page() + m.pdu_specific : m.Pgn_In_Page();
    row.PGN = QString::number(pgn);
    row.SA = Source_Address(choice);
    row.TP_NumByte = QString::number(m.dlc);
    row.On_Request = QStringLiteral("N");
    row.On_Data_Change = QStringLiteral("N");
    const bool timed = m.cycle_time && *m.cycle_time > 0;
    row.On_Timer = timed ? QStringLiteral("Y") : QStringLiteral("N");
    row.Send_Timer = timed ? QString::number(*m.cycle_time) : QString();
    row.Mnemonic = Mnemonic_For(Import_Choice{choice.message, {}, std::nullopt});
    return row;
}

int First_Free_Row(const Receive_Table& rows) {
    return Receive_Table_End(rows);
}

int First_Free_Row(const Transmit_Table& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (Is_Free(rows[r])) {
            return static_cast<int>(r);
        }
    }
    return static_cast<int>(rows.size());
}

Append_Outcome Append_Receive_Rows(Receive_Table& rows, const std::vector<Import_Choice>& choices) {
    return Append(rows, choices, First_Free_Row(rows), To_Receive_Row);
}

Append_Outcome Append_Transmit_Rows(Transmit_Table& rows, const std::vector<Import_Choice>& choices) {
    return Append(rows, choices, First_Free_Row(rows), To_Transmit_Row);
}

}  // namespace kt::dbc
