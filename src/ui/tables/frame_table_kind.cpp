#include "ui/tables/frame_table_kind.hpp"
#include "ui/base/widget_helpers.hpp"

#include "core/common/xml_keys.hpp"
#include "core/documents/transmit_table.hpp"
#include "core/texts/text_table.hpp"

#include <span>

namespace kt {
namespace {

// Colours of the column groups.
enum class Group { Window, Frame_Id, Yellow, Green, Pink, White };

QColor Colour_Of(Group group) {
    switch (group) {
        case Group::Frame_Id:
            return {224, 250, 254};
        case Group::Yellow:
            return {255, 255, 168};
        case Group::Green:
            return {202, 255, 202};
        case Group::Pink:
            return {252, 214, 244};
        case Group::White:
            return {255, 255, 255};
        case Group::Window:
            break;
    }
    return {};  // invalid: the window colour
}

// How a data column looks, in the order of Frame_Columns: its header text
// comes from there, check boxes are centred, the rest left-aligned.
struct Column_Look {
    int width;
    Editor_Kind editor;
    Group group;
    int hint_text;
};

using enum Editor_Kind;
using enum Group;

const Column_Look Receive_Looks[] = {
    {65, List, Frame_Id, 1535},     {85, Text, Frame_Id, 1536}, {95, Text, Frame_Id, 1537},
    {113, Check_Box, Yellow, 1538}, {65, Text, Green, 1539},    {55, Text, Green, 1540},
    {75, Check_Box, Pink, 1541},    {180, Text, White, 1542},
};

const Column_Look Transmit_Looks[] = {
    {50, Text, Frame_Id, 1634},   {65, List, Frame_Id, 1635},   {85, Text, Frame_Id, 1636},
    {95, Text, Frame_Id, 1637},   {60, Text, Yellow, 1638},     {55, Check_Box, Green, 1639},
    {80, Check_Box, Green, 1640}, {60, Check_Box, Green, 1641}, {70, Text, Green, 1642},
    {115, Text, White, 1643},
};

std::vector<Column_Def> Columns_Of(Frame_Side side, std::span<const Column_Look> looks) {
    // Column 0: the row numbers.
    std::vector<Column_Def> columns{
        {Row_Number_Title_Text(side), 40, Text, QColor(), Qt::AlignLeft | Qt::AlignVCenter, 0}};
    const std::span<const Frame_Column> fields = Frame_Columns(side);
    Q_ASSERT(fields.size() == looks.size());
    for (std::size_t c = 0; c < looks.size(); ++c) {
        const Column_Look& look = looks[c];
        const Qt::Alignment alignment =
            look.editor == Check_Box ? Qt::Alignment(Qt::AlignCenter) : Qt::AlignLeft | Qt::AlignVCenter;
        columns.push_back(
            {fields[c].title_text, look.width, look.editor, Colour_Of(look.group), alignment, look.hint_text});
    }
    return columns;
}

// The document operations on the grid's rows, for one table type: the rows
// become the table through the field order of Frame_Columns.
template <typename Table, auto As_Table, auto Load, auto Save, auto Used, auto End, auto Place, auto Kept>
void Set_Operations(Frame_Table_Kind& kind) {
    kind.load = [](const QString& path) -> Result<Grid_Rows> {
        Result<Table> table = Load(path);
        if (!table) return table.error();
        Grid_Rows rows = To_Frame_Rows(*table);
        rows.resize(table->size());  // the empty rows after the last one in use stay
        return rows;
    };
    kind.check = [](const Grid_Rows& rows, int limit, const Text_Table& texts) {
        return First_Problem(As_Table(rows), limit, texts);
    };
    kind.save = [](const QString& path, const Grid_Rows& rows) { return Save(path, As_Table(rows)); };
    kind.bytes_used = [](const Grid_Rows& rows) { return Used(As_Table(rows)); };
    kind.save_end = [](const Grid_Rows& rows) { return End(As_Table(rows)); };
    kind.places = [](const Grid_Rows& rows, int limit) { return Place(As_Table(rows), limit); };
    kind.keep_rows = [](const Grid_Rows& rows, j1939::Tables_In_Memory& tables) {
        tables.*Kept = As_Table(rows);
    };
}

// Each line names the receive value first, then the transmit one.
Frame_Table_Kind Make_Kind(Frame_Side side) {
    const bool rx = side == Frame_Side::Receive;
    Frame_Table_Kind kind{};
    kind.side = side;
    kind.object_name = rx ? "Receive_Frames_Window" : "Transmit_Frames_Window";
    kind.limit_key = rx ? keys::Eth_NumByte_IN : keys::Eth_NumByte_OUT;
    kind.document = rx ? &Configuration_Paths::Receive_Frame : &Configuration_Paths::Send_Frame;
    kind.caption_text = rx ? 1500 : 1600;
    kind.description_text = rx ? 1501 : 1601;
    kind.button_texts =
        rx ? std::array{1502, 1503, 1504, 1505, 1527, 1528} : std::array{1602, 1603, 1604, 1605, 1626, 1627};
    kind.button_hints =
        rx ? std::array{1529, 1530, 1531, 1532, 1533, 1534} : std::array{1628, 1629, 1630, 1631, 1632, 1633};
    kind.button_hint_shown =
        rx ? std::array{false, false, false, false, true, true} : std::array{true, true, true, true, true, true};
    kind.delete_question_text = rx ? 1522 : 1624;
    kind.unsaved_rows_text = rx ? 1543 : 1644;
    kind.bytes_used_text = rx ? 1544 : 1645;
    kind.table_full_text = rx ? 1559 : 1659;
    kind.columns = rx ? Columns_Of(side, Receive_Looks) : Columns_Of(side, Transmit_Looks);
    kind.table = rx ? j1939::Table::Receive : j1939::Table::Transmit;
    kind.offset_header_text = rx ? 1560 : 1660;
    kind.offset_hint_text = rx ? 1561 : 1661;
    kind.offset_misfit_text = rx ? 1562 : 1662;
    kind.map_button_text = rx ? 1563 : 1663;
    kind.map_button_hint = rx ? 1564 : 1664;
    kind.pgn_text = rx ? 1565 : 1665;
    kind.sa_text = rx ? 1566 : 1666;
    // Grid columns: the data columns follow the row numbers.
    kind.data_page_column = 1 + Frame_Column_Index(side, "DataPage");
    kind.pgn_column = 1 + Frame_Column_Index(side, "PGN");
    kind.sa_column = 1 + Frame_Column_Index(side, "SA");
    kind.pgn_max = rx ? 0xFFFF : 0x1FFFF;
    if (rx) {
        Set_Operations<Receive_Table, &To_Receive_Table, &Load_Receive_Table, &Save_Receive_Table,
                       &Receive_Bytes_Used, &Receive_Table_End, &j1939::Place_Receive_Rows,
                       &j1939::Tables_In_Memory::receive>(kind);
    } else {
        Set_Operations<Transmit_Table, &To_Transmit_Table, &Load_Transmit_Table, &Save_Transmit_Table,
                       &Transmit_Bytes_Used, &Transmit_Save_End, &j1939::Place_Transmit_Rows,
                       &j1939::Tables_In_Memory::transmit>(kind);
    }
    return kind;
}

}  // namespace

const Frame_Table_Kind& Receive_Kind() {
    static const Frame_Table_Kind kind = Make_Kind(Frame_Side::Receive);
    return kind;
}

const Frame_Table_Kind& Transmit_Kind() {
    static const Frame_Table_Kind kind = Make_Kind(Frame_Side::Transmit);
    return kind;
}

}  // namespace kt
