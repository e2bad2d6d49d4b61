#include "ui/tables/frame_table_kind.hpp"

#include "core/documents/transmit_table.hpp"
#include "core/texts/text_table.hpp"

namespace kt {
namespace {

// Colours of the column groups.
const QColor Frame_Id_Colour(224, 250, 254);
const QColor Yellow_Colour(255, 255, 168);
const QColor Green_Colour(202, 255, 202);
const QColor Pink_Colour(252, 214, 244);
const QColor White_Colour(255, 255, 255);

constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignCenter;

// The fields of a row in column order, so the grid and the documents agree.
constexpr QString Receive_Row::*Receive_Fields[] = {
    &Receive_Row::DataPage, &Receive_Row::PGN,      &Receive_Row::SA,     &Receive_Row::TP,
    &Receive_Row::TP_Start, &Receive_Row::TP_NByte, &Receive_Row::Delete, &Receive_Row::Mnemonic,
};

constexpr QString Transmit_Row::*Transmit_Fields[] = {
    &Transmit_Row::Priority,   &Transmit_Row::DataPage,       &Transmit_Row::PGN,
    &Transmit_Row::SA,         &Transmit_Row::TP_NumByte,     &Transmit_Row::On_Request,
    &Transmit_Row::On_Data_Change, &Transmit_Row::On_Timer,   &Transmit_Row::Send_Timer,
    &Transmit_Row::Mnemonic,
};

template <typename Row, std::size_t N>
std::vector<Row> To_Table(const Grid_Rows& rows, QString Row::* const (&fields)[N])
{
    std::vector<Row> table(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t f = 0; f < N; ++f) {
            const auto k = static_cast<qsizetype>(f);
            if (k < rows[r].size()) table[r].*fields[f] = rows[r][k];
        }
    }
    return table;
}

template <typename Row, std::size_t N>
Grid_Rows To_Grid(const std::vector<Row>& table, QString Row::* const (&fields)[N])
{
    Grid_Rows rows(table.size());
    for (std::size_t r = 0; r < table.size(); ++r) {
        for (std::size_t f = 0; f < N; ++f) rows[r].append(table[r].*fields[f]);
    }
    return rows;
}

Receive_Table As_Receive(const Grid_Rows& rows) { return To_Table<Receive_Row>(rows, Receive_Fields); }
Transmit_Table As_Transmit(const Grid_Rows& rows) { return To_Table<Transmit_Row>(rows, Transmit_Fields); }

Frame_Table_Kind Make_Receive_Kind()
{
    Frame_Table_Kind kind{};
    kind.object_name = "TFReceiveJ1939";
    kind.limit_key = "Eth_NumByte_IN";
    kind.document = &Configuration_Paths::Receive_Frame;
    kind.caption_text = 1500;
    kind.description_text = 1501;
    kind.button_texts = {1502, 1503, 1504, 1505, 1527, 1528};
    kind.button_hints = {1529, 1530, 1531, 1532, 1533, 1534};
    kind.button_hint_shown = {false, false, false, false, true, true};
    kind.delete_question_text = 1522;
    kind.unsaved_rows_text = 1543;
    kind.bytes_used_text = 1544;
    kind.table_full_text = 1559;
    kind.columns = {
        {1506, 40, Editor_Kind::Text, QColor(), Left, 0},
        {1507, 65, Editor_Kind::List, Frame_Id_Colour, Left, 1535},
        {1508, 85, Editor_Kind::Text, Frame_Id_Colour, Left, 1536},
        {1509, 95, Editor_Kind::Text, Frame_Id_Colour, Left, 1537},
        {1510, 113, Editor_Kind::Check_Box, Yellow_Colour, Centre, 1538},
        {1511, 65, Editor_Kind::Text, Green_Colour, Left, 1539},
        {1512, 55, Editor_Kind::Text, Green_Colour, Left, 1540},
        {1513, 75, Editor_Kind::Check_Box, Pink_Colour, Centre, 1541},
        {1514, 180, Editor_Kind::Text, White_Colour, Left, 1542},
    };
    kind.load = [](const QString& path) -> Result<Grid_Rows> {
        Result<Receive_Table> table = Load_Receive_Table(path);
        if (!table) return table.error();
        return To_Grid<Receive_Row>(*table, Receive_Fields);
    };
    kind.check = [](const Grid_Rows& rows, int limit, const Text_Table& texts) {
        return Controllo_Dati(As_Receive(rows), limit, texts);
    };
    kind.save = [](const QString& path, const Grid_Rows& rows) {
        return Save_Receive_Table(path, As_Receive(rows));
    };
    kind.bytes_used = [](const Grid_Rows& rows) { return Receive_Bytes_Used(As_Receive(rows)); };
    kind.save_end = [](const Grid_Rows& rows) { return Receive_Table_End(As_Receive(rows)); };
    kind.table = j1939::Table::Receive;
    kind.offset_header_text = 1560;
    kind.offset_hint_text = 1561;
    kind.offset_misfit_text = 1562;
    kind.map_button_text = 1563;
    kind.map_button_hint = 1564;
    kind.pgn_text = 1565;
    kind.sa_text = 1566;
    kind.data_page_column = 1;
    kind.pgn_column = 2;
    kind.sa_column = 3;
    kind.places = [](const Grid_Rows& rows, int limit) {
        return j1939::Place_Receive_Rows(As_Receive(rows), limit);
    };
    kind.keep_rows = [](const Grid_Rows& rows, j1939::Tables_In_Memory& tables) {
        tables.receive = As_Receive(rows);
    };
    return kind;
}

Frame_Table_Kind Make_Transmit_Kind()
{
    Frame_Table_Kind kind{};
    kind.object_name = "TFTransmitJ1939";
    kind.limit_key = "Eth_NumByte_OUT";
    kind.document = &Configuration_Paths::Send_Frame;
    kind.caption_text = 1600;
    kind.description_text = 1601;
    kind.button_texts = {1602, 1603, 1604, 1605, 1626, 1627};
    kind.button_hints = {1628, 1629, 1630, 1631, 1632, 1633};
    kind.button_hint_shown = {true, true, true, true, true, true};
    kind.delete_question_text = 1624;
    kind.unsaved_rows_text = 1644;
    kind.bytes_used_text = 1645;
    kind.table_full_text = 1659;
    kind.columns = {
        {1606, 40, Editor_Kind::Text, QColor(), Left, 0},
        {1607, 50, Editor_Kind::Text, Frame_Id_Colour, Left, 1634},
        {1608, 65, Editor_Kind::List, Frame_Id_Colour, Left, 1635},
        {1609, 85, Editor_Kind::Text, Frame_Id_Colour, Left, 1636},
        {1610, 95, Editor_Kind::Text, Frame_Id_Colour, Left, 1637},
        {1612, 60, Editor_Kind::Text, Yellow_Colour, Left, 1638},
        {1613, 55, Editor_Kind::Check_Box, Green_Colour, Centre, 1639},
        {1611, 80, Editor_Kind::Check_Box, Green_Colour, Centre, 1640},
        {1625, 60, Editor_Kind::Check_Box, Green_Colour, Centre, 1641},
        {1614, 70, Editor_Kind::Text, Green_Colour, Left, 1642},
        {1615, 115, Editor_Kind::Text, White_Colour, Left, 1643},
    };
    kind.load = [](const QString& path) -> Result<Grid_Rows> {
        Result<Transmit_Table> table = Load_Transmit_Table(path);
        if (!table) return table.error();
        return To_Grid<Transmit_Row>(*table, Transmit_Fields);
    };
    kind.check = [](const Grid_Rows& rows, int limit, const Text_Table& texts) {
        return Controllo_Dati(As_Transmit(rows), limit, texts);
    };
    kind.save = [](const QString& path, const Grid_Rows& rows) {
        return Save_Transmit_Table(path, As_Transmit(rows));
    };
    kind.bytes_used = [](const Grid_Rows& rows) { return Transmit_Bytes_Used(As_Transmit(rows)); };
    kind.save_end = [](const Grid_Rows& rows) { return Transmit_Save_End(As_Transmit(rows)); };
    kind.table = j1939::Table::Transmit;
    kind.offset_header_text = 1660;
    kind.offset_hint_text = 1661;
    kind.offset_misfit_text = 1662;
    kind.map_button_text = 1663;
    kind.map_button_hint = 1664;
    kind.pgn_text = 1665;
    kind.sa_text = 1666;
    kind.data_page_column = 2;
    kind.pgn_column = 3;
    kind.sa_column = 4;
    kind.places = [](const Grid_Rows& rows, int limit) {
        return j1939::Place_Transmit_Rows(As_Transmit(rows), limit);
    };
    kind.keep_rows = [](const Grid_Rows& rows, j1939::Tables_In_Memory& tables) {
        tables.transmit = As_Transmit(rows);
    };
    return kind;
}

}  // namespace

const Frame_Table_Kind& Receive_Kind()
{
    static const Frame_Table_Kind kind = Make_Receive_Kind();
    return kind;
}

const Frame_Table_Kind& Transmit_Kind()
{
    static const Frame_Table_Kind kind = Make_Transmit_Kind();
    return kind;
}

}  // namespace kt
