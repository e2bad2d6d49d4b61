/*
 * Scans the rows before each table's end for J1939 warning signs and records each as a Hint with
 * its table, 1-based row and kind. Receive rows are scanned first, then transmit rows, and each
 * row adds its hints in a fixed order. A map keyed by data page, PGN and source address links a
 * duplicate capture to the first row that took the same frame. Hint_Text_Slot and Hint_Text turn a
 * kind into its sentence from the text table.
 */
#include "core/j1939/hints.hpp"

#include "core/common/int_text.hpp"
#include "core/j1939/array_offsets.hpp"
#include "core/j1939/identifier.hpp"
#include "core/j1939/pgn_catalogue.hpp"
#include "core/texts/text_slots.hpp"
#include "core/texts/text_table.hpp"

#include <map>
#include <tuple>

namespace kt::j1939 {

namespace hint_slot = text_slot::hints;

namespace {

std::optional<std::int32_t> Number(const QString& text) {
    return Try_Str_To_Int(text);
}

// Hints on the PGN cell that both tables share.
void Pgn_Hints(Table table, int row, const QString& data_page, const QString& pgn_text, std::vector<Hint>& out) {
    // A PGN cell that isn't a number, or is negative, gives no PGN hint.
    const std::optional<std::int32_t> pgn = Number(pgn_text);
    if (!pgn || *pgn < 0) {
        return;
    }
    const std::uint32_t p = static_cast<std::uint32_t>(*pgn);
    // PGN 0xEF05 has PF 239 (PDU1) and low byte 5, so it gets a hint. 0xF004 has PF 240 (PDU2), so
    // it gets none.
    if (Is_Pdu1(p) && (p & 0xFF) != 0) {
        out.push_back({table, row, Hint_Kind::Pdu1_Low_Byte, 0});
    }
    // A data page that isn't a number counts as 0 here. Group_Of clears a PDU1 low byte, so 0xEA05
    // (a Request to address 5) still matches Pgn_Request.
    const std::uint32_t group = Group_Of(Row_Pgn(Str_To_Int(data_page, 0), *pgn));
    if (group == Pgn_Request || group == Pgn_Tp_Data || group == Pgn_Tp_Connection ||
        group == Pgn_Address_Claimed) {
        out.push_back({table, row, Hint_Kind::Network_Pgn_As_Data, 0});
    }
}

}  // namespace

std::vector<Hint> Find_Hints(std::span<const Receive_Row> receive, std::span<const Transmit_Row> transmit,
                             const Hint_Inputs& inputs) {
    std::vector<Hint> hints;
    // The first row that captures each frame: (DP, PGN, SA or -1 with peer-to-peer).
    std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, int> first_capture;

    // Rows after the first empty PGN are not looked at, which matches how rows are placed.
    const std::size_t receive_end = Rows_Before_End(receive);
    for (std::size_t r = 0; r < receive_end; ++r) {
        const Receive_Row& row = receive[r];
        const int n = static_cast<int>(r) + 1;
        Pgn_Hints(Table::Receive, n, row.DataPage, row.PGN, hints);

        const std::optional<std::int32_t> start = Number(row.TP_Start);
        const std::optional<std::int32_t> count = Number(row.TP_NByte);
        // Both cells must be numbers. TP "Y" with start 0 and count 8 gives a span of 8, so
        // Tp_Within_8_Bytes. No TP with start 4 and count 8 gives 12, so Frame_Over_8_Bytes.
        if (start && count) {
            const std::int64_t span = std::int64_t{*start} + *count;
            if (row.TP == QLatin1String("Y") && span <= 8) {
                hints.push_back({Table::Receive, n, Hint_Kind::Tp_Within_8_Bytes, 0});
            } else if (row.TP != QLatin1String("Y") && span > 8) {
                hints.push_back({Table::Receive, n, Hint_Kind::Frame_Over_8_Bytes, 0});
            }
        }

        const std::optional<std::int32_t> dp = Number(row.DataPage);
        const std::optional<std::int32_t> pgn = Number(row.PGN);
        const std::optional<std::int32_t> sa = Number(row.SA);
        if (dp && pgn && (sa || inputs.peer_to_peer)) {
            // With peer-to-peer the SA slot is -1, so rows that differ only in SA share a key. A
            // row whose SA isn't a number also takes part then.
            const auto key = std::make_tuple(*dp, *pgn, inputs.peer_to_peer ? -1 : *sa);
            // emplace keeps the first row for a key; at->second is that earlier row's number,
            // which becomes other_row.
            const auto [at, inserted] = first_capture.emplace(key, n);
            if (!inserted) {
                hints.push_back({Table::Receive, n, Hint_Kind::Duplicate_Capture, at->second});
            }
        }

        // Without peer-to-peer the device matches the source address
        // exactly, and no node sends from the null (254) or global (255)
        // address.
        if (!inputs.peer_to_peer && sa && (*sa == 254 || *sa == 255)) {
            hints.push_back({Table::Receive, n, Hint_Kind::Receive_From_Null_Or_Global_Sa, 0});
        }
        // The converter sends no Request, so such a group only arrives when
        // another node asks for it.
        if (pgn && *pgn >= 0 && Sent_Only_On_Request(Row_Pgn(dp.value_or(0), *pgn))) {
            hints.push_back({Table::Receive, n, Hint_Kind::Receive_On_Request_Group, 0});
        }

        // This needs a time-out known to be 0. A missing or non-number time-out gives no hint.
        if (row.Delete == QLatin1String("Y") && inputs.time_out_s && *inputs.time_out_s == 0) {
            hints.push_back({Table::Receive, n, Hint_Kind::Cancel_Without_Time_Out, 0});
        }
    }

    const std::size_t transmit_end = Rows_Before_End(transmit);
    for (std::size_t r = 0; r < transmit_end; ++r) {
        const Transmit_Row& row = transmit[r];
        const int n = static_cast<int>(r) + 1;
        Pgn_Hints(Table::Transmit, n, row.DataPage, row.PGN, hints);
        const std::optional<std::int32_t> sa = Number(row.SA);
        // Transmit SAs are checked whatever the peer-to-peer setting.
        if (sa && (*sa == 254 || *sa == 255)) {
            hints.push_back({Table::Transmit, n, Hint_Kind::Null_Or_Global_Sa, 0});
        }
    }
    return hints;
}

int Hint_Text_Slot(Hint_Kind kind) {
    switch (kind) {
        case Hint_Kind::Pdu1_Low_Byte:
            return hint_slot::Pdu1_Low_Byte;
        case Hint_Kind::Frame_Over_8_Bytes:
            return hint_slot::Frame_Over_8_Bytes;
        case Hint_Kind::Tp_Within_8_Bytes:
            return hint_slot::Tp_Within_8_Bytes;
        case Hint_Kind::Null_Or_Global_Sa:
            return hint_slot::Null_Or_Global_Sa;
        case Hint_Kind::Network_Pgn_As_Data:
            return hint_slot::Network_Pgn_As_Data;
        case Hint_Kind::Duplicate_Capture:
            return hint_slot::Duplicate_Capture;
        case Hint_Kind::Cancel_Without_Time_Out:
            return hint_slot::Cancel_Without_Time_Out;
        case Hint_Kind::Receive_From_Null_Or_Global_Sa:
            return hint_slot::Receive_From_Null_Or_Global_Sa;
        case Hint_Kind::Receive_On_Request_Group:
            return hint_slot::Receive_On_Request_Group;
    }
    // A value outside the listed kinds falls back to the Pdu1_Low_Byte slot.
    return hint_slot::Pdu1_Low_Byte;
}

QString Hint_Text(const Hint& hint, const Text_Table& texts) {
    QString text = texts.Text(Hint_Text_Slot(hint.kind));
    if (hint.kind == Hint_Kind::Duplicate_Capture) {
        // The number is appended with no separator, so the slot's text must end where the row
        // number belongs.
        text += QString::number(hint.other_row);
    }
    return text;
}

}  // namespace kt::j1939
