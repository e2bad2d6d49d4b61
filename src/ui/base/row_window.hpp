#pragma once

namespace kt {

// A window of table rows that can be asked to open at a given row: the
// main window uses it when the Data Map asks for a row's frame window.
class Row_Window {
public:
    virtual ~Row_Window() = default;

    // Makes row `row` (1-based) current at the next opening, after the
    // table has been loaded.
    virtual void Set_Row_On_Show(int row) = 0;
};

}  // namespace kt
