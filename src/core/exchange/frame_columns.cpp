#include "core/exchange/frame_columns.hpp"

#include "core/texts/text_slots.hpp"

#include <algorithm>
#include <cstring>

namespace kt {

namespace {

// Column titles are the window's header texts; the missing-cell texts are
// the ones the document readers give a missing attribute.
namespace rx_slot = text_slot::receive_frames;
namespace tx_slot = text_slot::transmit_frames;
namespace column_slot = text_slot::frame_columns;

constexpr Frame_Column Receive_Columns[] = {
    {"DataPage", rx_slot::Data_Page, "", true},
    {"PGN", rx_slot::Pgn, "", true},
    {"SA", rx_slot::Source_Address, "", true},
    {"TP", rx_slot::Transport_Protocol, "N"},
    {"TP_Start", column_slot::Receive_Start_Byte, "", true},
    {"TP_NByte", column_slot::Receive_Byte_Count, "", true},
    {"Delete", rx_slot::Cancel_Data, "N"},
    {"Mnemonic", rx_slot::Mnemonic, ""},
};

constexpr Frame_Column Transmit_Columns[] = {
    {"Priority", tx_slot::Priority, "", true},
    {"DataPage", tx_slot::Data_Page, "", true},
    {"PGN", tx_slot::Pgn, "", true},
    {"SA", tx_slot::Source_Address, "", true},
    {"TP_NumByte", column_slot::Transmit_Byte_Count, "", true},
    {"On_Request", tx_slot::On_Request, "N"},
    {"On_Data_Change", tx_slot::On_Data_Change, "N"},
    {"On_Timer", tx_slot::On_Timer, "N"},
    {"Send_Timer", column_slot::Transmit_Send_Timer, "", true},
    {"Mnemonic", tx_slot::Mnemonic, ""},
};

// The row fields in the same order as the columns above.
constexpr QString Receive_Row::*Receive_Fields[] = {
    &Receive_Row::DataPage, &Receive_Row::PGN,      &Receive_Row::SA,     &Receive_Row::TP,
    &Receive_Row::TP_Start, &Receive_Row::TP_NByte, &Receive_Row::Delete, &Receive_Row::Mnemonic,
};

constexpr QString Transmit_Row::*Transmit_Fields[] = {
    &Transmit_Row::Priority,
    &Transmit_Row::DataPage,
    &Transmit_Row::PGN,
    &Transmit_Row::SA,
    &Transmit_Row::TP_NumByte,
    &Transmit_Row::On_Request,
    &Transmit_Row::On_Data_Change,
    &Transmit_Row::On_Timer,
    &Transmit_Row::Send_Timer,
    &Transmit_Row::Mnemonic,
};

static_assert(std::size(Receive_Columns) == std::size(Receive_Fields));
static_assert(std::size(Transmit_Columns) == std::size(Transmit_Fields));

template <typename Row, std::size_t N>
Frame_Rows Rows_Of(const std::vector<Row>& table, QString Row::*const (&fields)[N]) {
    std::size_t used = 0;
    for (std::size_t r = 0; r < table.size(); ++r) {
        if (!(table[r] == Row{})) {
            used = r + 1;
        }
    }
    Frame_Rows rows(used);
    for (std::size_t r = 0; r < used; ++r) {
        for (const auto field : fields) {
            rows[r].append(table[r].*field);
        }
    }
    return rows;
}

template <typename Row, std::size_t N>
std::vector<Row> Table_Of(const Frame_Rows& rows, QString Row::*const (&fields)[N]) {
    std::vector<Row> table(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t f = 0; f < N; ++f) {
            const auto k = static_cast<qsizetype>(f);
            if (k < rows[r].size()) {
                table[r].*fields[f] = rows[r][k];
            }
        }
    }
    return table;
}

}  // namespace

QString Frame_Side_Name(Frame_Side side) {
    return side == Frame_Side::Receive ? QStringLiteral("receive") : QStringLiteral("transmit");
}

std::optional<Frame_Side> Frame_Side_From_Name(const QString& name) {
    for (const Frame_Side side : {Frame_Side::Receive, Frame_Side::Transmit}) {
        if (name == Frame_Side_Name(side)) {
            return side;
        }
    }
    return std::nullopt;
}

std::span<const Frame_Column> Frame_Columns(Frame_Side side) {
    if (side == Frame_Side::Receive) {
        return Receive_Columns;
    }
    return Transmit_Columns;
}

int Row_Number_Title_Text(Frame_Side side) {
    return side == Frame_Side::Receive ? column_slot::Receive_Row_Number : column_slot::Transmit_Row_Number;
}

int Frame_Column_Index(Frame_Side side, const char* key) {
    const std::span<const Frame_Column> columns = Frame_Columns(side);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (std::strcmp(columns[i].key, key) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Frame_Rows To_Frame_Rows(const Receive_Table& table) {
    return Rows_Of(table, Receive_Fields);
}
Frame_Rows To_Frame_Rows(const Transmit_Table& table) {
    return Rows_Of(table, Transmit_Fields);
}
Receive_Table To_Receive_Table(const Frame_Rows& rows) {
    return Table_Of(rows, Receive_Fields);
}
Transmit_Table To_Transmit_Table(const Frame_Rows& rows) {
    return Table_Of(rows, Transmit_Fields);
}

}  // namespace kt
