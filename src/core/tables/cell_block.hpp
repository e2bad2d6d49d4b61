#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kt {

// A rectangle of cell texts as spreadsheets exchange them through the
// clipboard: one entry per line, one text per cell. Lines may differ in
// length.
using Cell_Block = std::vector<QStringList>;

// The data cells of each table row, columns in table order (the row numbers
// are not part of it).
using Table_Cells = std::vector<QStringList>;

// Reads tab-separated text: lines end with LF, CR LF or CR, one line end
// after the last line is not a further line, and a cell that starts with a
// double quote runs to the closing quote (a doubled quote inside stands for
// one quote; tabs and line ends inside are part of the text).
Cell_Block Parse_Tsv(const QString& text);

// Writes cells as tab-separated text, every line ending with LF when there
// are several, none after a single line; a cell holding a
// tab, a line end or a double quote is quoted so Parse_Tsv reads it back.
QString Format_Tsv(const Cell_Block& block);

// How a table column takes a pasted text.
enum class Cell_Kind {
    Text,       // any text, as it is
    Zero_One,   // "0", "1" or empty
    Check_Box,  // stored as "Y" or "N"
    Read_Only,  // never written
};

// The text a cell of `kind` stores for the pasted `text`, or nothing when
// the column does not take it. A check box takes Y/N, 1/0 and x/empty (any
// case, blanks at the ends ignored).
std::optional<QString> Pasted_Value(Cell_Kind kind, const QString& text);

struct Paste_Count {
    int written = 0;  // cells taken, unchanged texts included
    int cut = 0;      // cells past the last column or past `max_rows`
    int refused = 0;  // texts their column does not take (the cell is kept)
};

// Writes `block` into `table` with its first cell at data row `row` and
// data column `column` (both from 0). `kinds` gives each data column's kind
// and so the table's width. Rows are added, full width and empty, up to
// `max_rows` to hold the block; cells beyond are cut. Read-only columns keep
// their texts and count as neither written nor cut.
Paste_Count Paste_Cells(Table_Cells& table, int row, int column, const Cell_Block& block,
                        const std::vector<Cell_Kind>& kinds, int max_rows);

}  // namespace kt
