#pragma once

#include "core/common/result.hpp"
#include "core/documents/check_outcome.hpp"
#include "core/documents/receive_table.hpp"
#include "core/exchange/frame_columns.hpp"
#include "core/j1939/data_map.hpp"
#include "core/workspace/workspace.hpp"

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace kt {

class Text_Table;

// How a data column of a frame table is edited.
enum class Editor_Kind {
    Text,
    List,       // drop-down list of "0" and "1"
    Check_Box,  // "Y" when ticked, "N" when cleared
};

// One grid column: header text slot, width in pixels, editor, background,
// alignment and the text slot of its header hint (0 for column 0). The data
// columns follow the document's fields (Frame_Columns) in order.
struct Column_Def {
    int header_text;
    int width;
    Editor_Kind editor;
    QColor colour;  // invalid: the window colour
    Qt::Alignment alignment;
    int hint_text;
};

// The data cells (columns 1..n-1) of each table row, as typed; between
// Table_Rows_Shown and Table_Rows_Max rows in a window.
using Grid_Rows = std::vector<QStringList>;

// Everything that tells the receive and the transmit window apart: texts,
// columns, where the byte limit and the document live, and the document
// operations, all on the grid's rows of texts.
struct Frame_Table_Kind {
    Frame_Side side;          // the table, as the CSV exchange and ktconf name it
    const char* object_name;  // "Receive_Frames_Window", "Transmit_Frames_Window"
    const char* limit_key;    // key of the byte limit in the parameter document
    QString Configuration_Paths::*document;

    int caption_text;
    int description_text;
    // OK, Cancel, Delete Row, Insert Row, Copy Row, Paste Row.
    std::array<int, 6> button_texts;
    std::array<int, 6> button_hints;
    std::array<bool, 6> button_hint_shown;
    int delete_question_text;  // followed by the row number
    int unsaved_rows_text;     // question before rows after the end are dropped
    int bytes_used_text;       // status line caption
    int table_full_text;       // Insert Row on a full table; followed by the row limit

    std::vector<Column_Def> columns;  // column 0 (row numbers) first

    Result<Grid_Rows> (*load)(const QString& path);
    Check_Outcome (*check)(const Grid_Rows& rows, int limit, const Text_Table& texts);
    Status (*save)(const QString& path, const Grid_Rows& rows);
    int (*bytes_used)(const Grid_Rows& rows);
    // Index (0-based) of the first row the save leaves out, or the row count.
    int (*save_end)(const Grid_Rows& rows);

    // The J1939 side: the array the table fills, the read-only column of
    // byte offsets after the data columns, the row names of the status line
    // and the Data Map drawn from the rows as typed.
    j1939::Table table;
    int offset_header_text;  // header of the offset column
    int offset_hint_text;    // its header hint
    int offset_misfit_text;  // tool tip of a row that runs past the array
    int map_button_text;     // Data Map button caption
    int map_button_hint;
    int pgn_text;  // "PGN" and "SA" in the status line
    int sa_text;
    int data_page_column;  // grid columns of the cells that name the frame
    int pgn_column;
    int sa_column;
    // The largest PGN cell the table's check takes (0xFFFF receive, 0x1FFFF
    // transmit); a larger one is named out of range, never wrapped.
    std::int32_t pgn_max;
    // Where each row before the table's end lands in an array of `limit`
    // bytes: the frame image's own placement.
    std::vector<j1939::Row_Place> (*places)(const Grid_Rows& rows, int limit);
    // Puts the rows into `tables` as this kind's table.
    void (*keep_rows)(const Grid_Rows& rows, j1939::Tables_In_Memory& tables);
};

const Frame_Table_Kind& Receive_Kind();
const Frame_Table_Kind& Transmit_Kind();

}  // namespace kt
