#pragma once

#include "ui/tables/frame_table_kind.hpp"

#include <QPoint>
#include <QUndoCommand>

namespace kt {

class Frame_Table_Model;
class Grid;

// One change of a frame table on the window's undo stack: the table before
// and after it, and the cell (column, grid row) that becomes current when
// the change is undone or redone. Rows are implicitly shared, so the two
// copies cost little more than the row lists.
class Frame_Table_Change final : public QUndoCommand {
public:
    // `done`: the change is already in the table, so the push that runs
    // redo() the first time leaves the table alone.
    Frame_Table_Change(Frame_Table_Model& model, Grid& grid, const QString& name, Grid_Rows before,
                       Grid_Rows after, QPoint cell, bool done);

    void undo() override;
    void redo() override;

private:
    Frame_Table_Model& model_;
    Grid& grid_;
    Grid_Rows before_;
    Grid_Rows after_;
    QPoint cell_;
    bool skip_redo_;
};

// One cell typed, chosen or ticked: only that cell's two texts are kept.
class Frame_Table_Cell_Edit final : public QUndoCommand {
public:
    Frame_Table_Cell_Edit(Frame_Table_Model& model, Grid& grid, const QString& name, int column,
                          int grid_row, QString before, QString after);

    void undo() override;
    void redo() override;

private:
    void Show(const QString& text);

    Frame_Table_Model& model_;
    Grid& grid_;
    int column_;
    int grid_row_;
    QString before_;
    QString after_;
    bool pushed_ = true;
};

}  // namespace kt
