#pragma once

#include <QString>

namespace kt {

// A fixed-size table of text cells as the row operations see it: row 0 is
// the header, column 0 the row numbers; rows 1..m-1 and columns 1..n-1 hold
// the data. The window's grid control and the in-memory grid of the tests
// both implement it.
class Grid {
public:
    virtual ~Grid() = default;

    virtual int Column_Count() const = 0;  // n, column 0 included
    virtual int Row_Count() const = 0;     // m, row 0 included

    // An absent text reads as the empty text.
    virtual QString Cell(int column, int row) const = 0;
    virtual void Set_Cell(int column, int row, const QString& text) = 0;

    // Check-box columns hold "Y", "N" or the empty text.
    virtual bool Is_Check_Box_Column(int column) const = 0;

    virtual int Current_Column() const = 0;
    virtual int Current_Row() const = 0;
    virtual void Set_Current_Cell(int column, int row) = 0;
};

}  // namespace kt
