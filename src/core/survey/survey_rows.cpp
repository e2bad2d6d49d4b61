#include "core/survey/survey_rows.hpp"

#include "core/common/int_text.hpp"
#include "core/j1939/data_map.hpp"
#include "core/j1939/identifier.hpp"
#include "core/j1939/pgn_catalogue.hpp"

namespace kt::survey {

namespace {

constexpr int Frame_Bytes = 8;

bool Is_Free(const Receive_Row& r) {
    return r.PGN.trimmed().isEmpty();
}

}  // namespace

Receive_Row To_Receive_Row(const Survey_Group& g) {
    Receive_Row row;
    row.DataPage = QString::number(g.Data_Page());
    row.PGN = QString::number(g.Row_Pgn());
    row.SA = QString::number(g.sa);
    const int length = g.max_length;
    row.TP = length > Frame_Bytes ? QStringLiteral("Y") : QStringLiteral("N");
    if (length != Frame_Bytes) {
        row.TP_Start = QStringLiteral("0");
        row.TP_NByte = QString::number(length);
    }
    row.Delete = QStringLiteral("N");
    if (const j1939::Pgn_Entry* e = j1939::Find_Pgn(g.pgn)) row.Mnemonic = QString::fromLatin1(e->acronym);
    return row;
}

std::vector<replay::Receive_Rule> Rules_Of_Table(const Receive_Table& rows, bool peer_to_peer) {
    std::vector<replay::Receive_Rule> rules;
    const int end = Receive_Table_End(rows);
    for (int r = 0; r < end; ++r) {
        const Receive_Row& row = rows[static_cast<std::size_t>(r)];
        const std::optional<std::uint32_t> pgn = j1939::Receive_Row_Pgn(row);
        const std::optional<std::int32_t> sa = Try_Str_To_Int(row.SA);
        if (!pgn || (!peer_to_peer && (!sa || *sa < 0 || *sa > 255))) continue;
        replay::Receive_Rule rule;
        rule.row = r + 1;
        rule.pgn = j1939::Group_Of(*pgn & 0x3FFFF);
        rule.sa = sa ? static_cast<std::uint8_t>(*sa) : 0;
        rule.any_sa = peer_to_peer;
        rule.tp = row.TP.trimmed().compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0;
        rules.push_back(rule);
    }
    return rules;
}

Added_Rows Add_Survey_Rows(const Receive_Table& rows, std::span<const Survey_Group* const> groups,
                           int input_size) {
    Added_Rows out;
    out.rows = rows;
    out.first_row = Receive_Table_End(rows);
    int free = 0;
    for (int r = out.first_row; r < Table_Rows_Max; ++r) {
        if (r < static_cast<int>(rows.size()) && !Is_Free(rows[static_cast<std::size_t>(r)])) break;
        ++free;
    }
    out.free_rows = free;
    out.bytes_after = Receive_Bytes_Used(rows);
    if (static_cast<int>(groups.size()) > free) {
        out.refusal = Add_Refusal::Table_Full;
        return out;
    }
    Receive_Table after = rows;
    if (static_cast<int>(after.size()) < out.first_row + static_cast<int>(groups.size()))
        after.resize(static_cast<std::size_t>(out.first_row) + groups.size());
    for (std::size_t k = 0; k < groups.size(); ++k)
        after[static_cast<std::size_t>(out.first_row) + k] = To_Receive_Row(*groups[k]);
    out.bytes_after = Receive_Bytes_Used(after);
    if (out.bytes_after > input_size) {
        out.refusal = Add_Refusal::Input_Full;
        return out;
    }
    out.rows = std::move(after);
    out.added = static_cast<int>(groups.size());
    return out;
}

}  // namespace kt::survey
