#pragma once

#include "core/documents/receive_table.hpp"
#include "core/documents/transmit_table.hpp"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

namespace kt {

// The two frame tables of a configuration.
enum class Frame_Side { Receive, Transmit };

// "receive" or "transmit", as ktconf names them.
QString Frame_Side_Name(Frame_Side side);
std::optional<Frame_Side> Frame_Side_From_Name(const QString& name);

// One data column of a frame table, in the windows' column order (which is
// also the document's attribute order).
struct Frame_Column {
    const char* key;           // attribute of the row in the document ("PGN")
    int title_text;            // text slot of the window's column title
    const char* when_missing;  // text of a cell whose column is absent
    bool number = false;       // holds a number (PGN), not free text (Mnemonic) or a flag
};

std::span<const Frame_Column> Frame_Columns(Frame_Side side);

// Text slot of the title of the row-number column that precedes the data
// columns in the window.
int Row_Number_Title_Text(Frame_Side side);

// Index of the column whose attribute is `key`, or -1.
int Frame_Column_Index(Frame_Side side, const char* key);

// A frame table as rows of cells in column order: the form the CSV and the
// comparison work on. Each row holds one cell per column.
using Frame_Rows = std::vector<QStringList>;

// The rows of a table up to its last row with any text (later rows are all
// empty and dropped).
Frame_Rows To_Frame_Rows(const Receive_Table& table);
Frame_Rows To_Frame_Rows(const Transmit_Table& table);

// The table holding `rows`, one table row per row (missing cells are
// empty).
Receive_Table To_Receive_Table(const Frame_Rows& rows);
Transmit_Table To_Transmit_Table(const Frame_Rows& rows);

}  // namespace kt
