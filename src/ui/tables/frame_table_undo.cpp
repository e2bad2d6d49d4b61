#include "ui/tables/frame_table_undo.hpp"

#include "core/tables/grid.hpp"
#include "ui/tables/frame_table_model.hpp"

#include <utility>

namespace kt {

Frame_Table_Change::Frame_Table_Change(Frame_Table_Model& model, Grid& grid, const QString& name,
                                       Grid_Rows before, Grid_Rows after, QPoint cell, bool done)
    : QUndoCommand(name),
      model_(model),
      grid_(grid),
      before_(std::move(before)),
      after_(std::move(after)),
      cell_(cell),
      skip_redo_(done)
{
}

void Frame_Table_Change::undo()
{
    model_.Apply_Rows(before_);
    grid_.set_current_cell(cell_.x(), cell_.y());
}

void Frame_Table_Change::redo()
{
    if (skip_redo_) {
        skip_redo_ = false;
        return;
    }
    model_.Apply_Rows(after_);
    grid_.set_current_cell(cell_.x(), cell_.y());
}

Frame_Table_Cell_Edit::Frame_Table_Cell_Edit(Frame_Table_Model& model, Grid& grid, const QString& name,
                                             int column, int grid_row, QString before, QString after)
    : QUndoCommand(name),
      model_(model),
      grid_(grid),
      column_(column),
      grid_row_(grid_row),
      before_(std::move(before)),
      after_(std::move(after))
{
}

void Frame_Table_Cell_Edit::Show(const QString& text)
{
    model_.Set_Cell(column_, grid_row_, text);
    grid_.set_current_cell(column_, grid_row_);
}

void Frame_Table_Cell_Edit::undo()
{
    Show(before_);
}

void Frame_Table_Cell_Edit::redo()
{
    // The push writes the edit where the user is; the current cell may
    // already have moved on (Enter walks to the next cell), so it stays.
    if (pushed_) {
        pushed_ = false;
        model_.Set_Cell(column_, grid_row_, after_);
        return;
    }
    Show(after_);
}

}  // namespace kt
