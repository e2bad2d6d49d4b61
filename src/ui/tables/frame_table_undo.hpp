#pragma once

#include "ui/tables/frame_table_kind.hpp"

#include <QPoint>
#include <QUndoCommand>

namespace kt {

class Frame_Table_Model;
class Grid;

// One change of the whole frame table on the window's undo stack: the table
// before and after it, and the cell (column, grid row) that becomes current
// when the change is done (the push), undone or redone. Rows are implicitly
// shared, so the two copies cost little more than the row lists, and each
// way is one change of the model (Apply_Rows).
QUndoCommand* Table_Change(Frame_Table_Model& model, Grid& grid, const QString& name, Grid_Rows before,
                           Grid_Rows after, QPoint cell);

// One cell typed, chosen or ticked: only that cell's two texts are kept.
// The push writes the edit where the user is and leaves the current cell,
// which may have moved on already (Enter walks to the next cell).
QUndoCommand* Cell_Change(Frame_Table_Model& model, Grid& grid, const QString& name, int column, int grid_row,
                          QString before, QString after);

}  // namespace kt
