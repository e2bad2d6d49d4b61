#pragma once

#include "core/tables/copy_buffer.hpp"
#include "core/tables/grid.hpp"

#include <QString>

namespace kt {

class Text_Table;

// The message boxes a row operation may need; each window routes them to its
// own dialogs.
class Row_Prompts {
public:
    virtual ~Row_Prompts() = default;
    virtual bool Ask_Yes_No(const QString& text) = 0;  // true for Yes
    virtual void Show_Error(const QString& text) = 0;
};

// Character code of the Enter key as the grid's key-press event reports it.
inline constexpr int Enter_Key = 13;

// Shifts rows r..m-2 down by one and empties row r; the last row's texts are
// lost. Column 0 and the header are left alone.
void Insert_Row(int r, Grid& grid);

// Shifts rows r+1..m-1 up by one and empties the last row.
void Delete_Row(int r, Grid& grid);

// Replaces the buffer with the data cells of row r, check boxes included.
void Copy_Row(const Grid& grid, int r, Copy_Buffer& buffer);

// The texts are those of text_slot::row_operations.
enum class Paste_Result {
    Pasted,
    Not_Copied,   // no copy in this window since it was opened: Copy_First
    Wrong_Width,  // the buffer came from a grid with another width: Copy_Width
    Declined,     // the row was in use and the user answered No to Row_Used
};

// Writes the buffer into the data cells of row r. `copied` is the window's
// own flag that it copied a row since it was opened. Errors and the
// overwrite question go through `prompts`; the texts are taken from `texts`
// at the moment they are shown.
Paste_Result Paste_Row(Grid& grid, int r, bool copied, const Copy_Buffer& buffer, const Text_Table& texts,
                       Row_Prompts& prompts);

// True when a data cell of row r outside the check-box columns holds text
// once the characters up to U+0020 at both ends are removed.
bool Row_In_Use(const Grid& grid, int r);

// True when any row from `first_row` to the last row is in use.
bool Any_Row_In_Use(const Grid& grid, int first_row);

// The Enter-key walk. With the setting on and `key` Enter, moves the current
// cell to the next data cell (left to right, then the next row from column 1,
// after the last cell back to (1, 1)) and returns true: the key is consumed
// and the grid must not act on it. Otherwise changes nothing and returns
// false. `enabled` is the setting read at the moment of the key press.
bool Jump_On_Enter(Grid& grid, int key, bool enabled);

// Whether a double click on a cell of `row` should fit that cell's column to
// its widest text: only on the header row and with the setting on (read at
// the moment of the double click). The fitting itself is the grid's job.
bool Auto_Size_On_Double_Click(int row, bool enabled);

}  // namespace kt
