#pragma once

#include "core/exchange/column_titles.hpp"
#include "core/exchange/frame_columns.hpp"

#include <QByteArray>
#include <QString>

#include <vector>

namespace kt {

class Text_Table;

// A frame table as CSV: the first line holds the column titles in the
// language of `texts`, then one line per row up to the last row with text,
// each cell the text as stored. See Write_Csv for the form.
QByteArray Export_Frame_Csv(Frame_Side side, const Frame_Rows& rows, const Text_Table& texts);

// Why an imported file cannot replace the table.
enum class Import_Issue {
    Not_Text,         // the bytes carry a byte-order mark but do not decode
    Unclosed_Quote,   // a quoted field runs to the end of the file
    Too_Many_Fields,  // a line holds far more cells than the table has columns
    Too_Many_Rows,    // more than Table_Rows_Max rows
    Unknown_Title,    // a title in the first line names no column (detail: the title)
    Ambiguous_Title,  // a title names different columns in different languages
    Repeated_Title,   // two titles name the same column
    Untitled_Cell,    // text under a column without a title
    Extra_Cell,       // text after the last column (file without a title line)
    Empty_Row,        // an empty line between rows: the rows after it would be lost
    Rows_After_End,   // the row ends the table (empty PGN or Priority): it and the rows after it would be lost
    Bad_Character,    // a control character the document cannot hold (detail: its code)
    Check,            // a rule of the table's check (detail: the check's message)
};

struct Import_Problem {
    Import_Issue issue;
    int row = 0;      // table row from 1; 0 when the problem is not one row's
    int line = 0;     // line of the file from 1; 0 when not tied to a line
    int column = -1;  // index into Frame_Columns; -1 when not tied to one column
    QString detail;
};

// The outcome of reading a CSV file into a frame table.
struct Frame_Import {
    Frame_Rows rows;  // the rows read, each with one cell per column
    std::vector<Import_Problem> problems;

    // True when the rows may replace the table: the file was read whole and
    // the rows pass the table's check (First_Problem) as OK runs it.
    bool ok() const { return problems.empty(); }
};

// Reads the bytes of a CSV file into rows of the table `side`. Encoding and
// separator are detected (Decode_Csv_Bytes, Detect_Csv_Separator). When
// the first line names columns (by `titles`), cells go to the columns their
// titles name, in any order; the row-number column is skipped and columns
// left out get the text a document reader gives a missing attribute.
// Otherwise the cells are taken by position. The rows then go through the
// table's check against `byte_limit`, with messages from `texts`; every
// rule broken becomes a problem, as do rows the document could not keep.
Frame_Import Import_Frame_Csv(Frame_Side side, const QByteArray& bytes, const Column_Titles& titles,
                              int byte_limit, const Text_Table& texts);

// One problem in the words of `texts` (its language), e.g.
// `row 3 (line 4), column "PGN": ...`.
QString Describe_Import_Problem(Frame_Side side, const Import_Problem& problem, const Text_Table& texts);

}  // namespace kt
