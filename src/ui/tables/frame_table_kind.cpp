/*
 * Builds the two fixed descriptions of a frame table, one for the receive side and one for the
 * transmit side, that the frame windows read. Make_Kind chooses each text slot, key and document
 * path by side. Columns_Of pairs each look in Receive_Looks or Transmit_Looks with the field at
 * the same position in Frame_Columns, and puts a row-number column in front. Set_Operations fills
 * the kind's function pointers with lambdas that turn grid rows into the typed table through
 * As_Table before loading, checking, saving or placing. Receive_Kind and Transmit_Kind each build
 * their kind once, on the first call, and return the same object after that.
 */
#include "ui/tables/frame_table_kind.hpp"
#include "ui/base/widget_helpers.hpp"

#include "core/texts/text_slots.hpp"
#include "core/common/xml_keys.hpp"
#include "core/documents/transmit_table.hpp"
#include "core/texts/text_table.hpp"

#include <span>

namespace kt {

namespace rx_slot = text_slot::receive_frames;
namespace tx_slot = text_slot::transmit_frames;
namespace {

// Colours of the column groups.
enum class Group { Window, Frame_Id, Yellow, Green, Pink, White };

// Each group except Window gets a fixed RGB colour. Window leaves the switch and returns a
// default-constructed QColor, which is what the grid reads as the window colour.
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

// There are eight receive looks and ten transmit looks. Their count and order must match
// Frame_Columns for the same side, because Columns_Of pairs them by index. Only the count is
// asserted, and only in debug builds.
const Column_Look Receive_Looks[] = {
    {65, List, Frame_Id, rx_slot::Data_Page_Hint},
    {85, Text, Frame_Id, rx_slot::Pgn_Hint},
    {95, Text, Frame_Id, rx_slot::Source_Address_Hint},
    {113, Check_Box, Yellow, rx_slot::Transport_Protocol_Hint},
    {65, Text, Green, rx_slot::Start_Byte_Hint},
    {55, Text, Green, rx_slot::Byte_Count_Hint},
    {75, Check_Box, Pink, rx_slot::Cancel_Data_Hint},
    {180, Text, White, rx_slot::Mnemonic_Hint},
};

const Column_Look Transmit_Looks[] = {
    {50, Text, Frame_Id, tx_slot::Priority_Hint},
    {65, List, Frame_Id, tx_slot::Data_Page_Hint},
    {85, Text, Frame_Id, tx_slot::Pgn_Hint},
    {95, Text, Frame_Id, tx_slot::Source_Address_Hint},
    {60, Text, Yellow, tx_slot::Byte_Count_Hint},
    {55, Check_Box, Green, tx_slot::On_Request_Hint},
    {80, Check_Box, Green, tx_slot::On_Data_Change_Hint},
    {60, Check_Box, Green, tx_slot::On_Timer_Hint},
    {70, Text, Green, tx_slot::Send_Timer_Hint},
    {115, Text, White, tx_slot::Mnemonic_Hint},
};

// Returns one more column than there are looks: nine for receive and eleven for transmit. Column 0
// has an invalid colour and hint slot 0.
std::vector<Column_Def> Columns_Of(Frame_Side side, std::span<const Column_Look> looks) {
    // Column 0: the row numbers.
    std::vector<Column_Def> columns{
        {Row_Number_Title_Text(side), 40, Text, QColor(), Qt::AlignLeft | Qt::AlignVCenter, 0}};
    const std::span<const Frame_Column> fields = Frame_Columns(side);
    Q_ASSERT(fields.size() == looks.size());
    for (std::size_t c = 0; c < looks.size(); ++c) {
        const Column_Look& look = looks[c];
        // The explicit Qt::Alignment wrap is needed because AlignCenter is a bare enum value while
        // the OR on the other side yields flags. Both branches of the conditional must have one
        // type.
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
    // Each lambda captures nothing, so it converts to the plain function pointer the kind stores.
    // The table-specific functions reach it as template arguments, not as captures. A failed load
    // passes its error on unchanged.
    kind.load = [](const QString& path) -> Result<Grid_Rows> {
        Result<Table> table = Load(path);
        if (!table) return table.error();
        Grid_Rows rows = To_Frame_Rows(*table);
        // The row count is set from the loaded table's size, so the window opens with as many rows
        // as the document holds.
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
    // Kept is a pointer to a member of Tables_In_Memory. The rows replace the receive or the
    // transmit table there, whichever member the kind chose, and leave the other one alone.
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
    kind.caption_text = rx ? rx_slot::Title : tx_slot::Title;
    kind.description_text = rx ? rx_slot::Description : tx_slot::Description;
    kind.button_texts = rx ? std::array{rx_slot::OK,         rx_slot::Cancel,   rx_slot::Delete_Row,
                                        rx_slot::Insert_Row, rx_slot::Copy_Row, rx_slot::Paste_Row}
                           : std::array{tx_slot::OK,         tx_slot::Cancel,   tx_slot::Delete_Row,
                                        tx_slot::Insert_Row, tx_slot::Copy_Row, tx_slot::Paste_Row};
    kind.button_hints =
        rx ? std::array{rx_slot::OK_Hint,         rx_slot::Cancel_Hint,   rx_slot::Delete_Row_Hint,
                        rx_slot::Insert_Row_Hint, rx_slot::Copy_Row_Hint, rx_slot::Paste_Row_Hint}
           : std::array{tx_slot::OK_Hint,         tx_slot::Cancel_Hint,   tx_slot::Delete_Row_Hint,
                        tx_slot::Insert_Row_Hint, tx_slot::Copy_Row_Hint, tx_slot::Paste_Row_Hint};
    // The receive window shows hints only for Copy Row and Paste Row, while the transmit window
    // shows all six.
    kind.button_hint_shown =
        rx ? std::array{false, false, false, false, true, true} : std::array{true, true, true, true, true, true};
    kind.delete_question_text = rx ? rx_slot::Delete_Question : tx_slot::Delete_Question;
    kind.unsaved_rows_text = rx ? rx_slot::Unsaved_Rows : tx_slot::Unsaved_Rows;
    kind.bytes_used_text = rx ? rx_slot::Bytes_Used : tx_slot::Bytes_Used;
    kind.table_full_text = rx ? rx_slot::Table_Full : tx_slot::Table_Full;
    kind.columns = rx ? Columns_Of(side, Receive_Looks) : Columns_Of(side, Transmit_Looks);
    kind.table = rx ? j1939::Table::Receive : j1939::Table::Transmit;
    kind.offset_header_text = rx ? rx_slot::Offset_Header : tx_slot::Offset_Header;
    kind.offset_hint_text = rx ? rx_slot::Offset_Hint : tx_slot::Offset_Hint;
    kind.offset_misfit_text = rx ? rx_slot::Offset_Misfit : tx_slot::Offset_Misfit;
    kind.map_button_text = rx ? rx_slot::Map_Button : tx_slot::Map_Button;
    kind.map_button_hint = rx ? rx_slot::Map_Button_Hint : tx_slot::Map_Button_Hint;
    kind.pgn_text = rx ? rx_slot::Pgn_Short : tx_slot::Pgn_Short;
    kind.sa_text = rx ? rx_slot::Source_Address_Short : tx_slot::Source_Address_Short;
    // Grid columns: the data columns follow the row numbers.
    kind.data_page_column = 1 + Frame_Column_Index(side, "DataPage");
    kind.pgn_column = 1 + Frame_Column_Index(side, "PGN");
    kind.sa_column = 1 + Frame_Column_Index(side, "SA");
    kind.pgn_max = rx ? 0xFFFF : 0x1FFFF;
    // Each branch fixes the table type together with its converter, loader, saver, byte count,
    // end, placement and kept member. Receive uses Receive_Table_End for save_end, while transmit
    // uses Transmit_Save_End.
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

// A function-local static is initialised once, even if the first calls come from several threads
// at the same time. Every caller then shares this one object for the life of the program.
const Frame_Table_Kind& Receive_Kind() {
    static const Frame_Table_Kind kind = Make_Kind(Frame_Side::Receive);
    return kind;
}

const Frame_Table_Kind& Transmit_Kind() {
    static const Frame_Table_Kind kind = Make_Kind(Frame_Side::Transmit);
    return kind;
}

}  // namespace kt
