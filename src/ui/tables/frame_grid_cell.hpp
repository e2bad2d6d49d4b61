#pragma once

#include <QAbstractItemModel>
#include <QModelIndex>

namespace kt {

// The two ways of counting the cells of a frame table, and the one place
// where they meet. The row operations (Grid) count (column, grid row) with
// the header as grid row 0 and the table rows from 1; Qt's models and views
// count (row, column) with the first table row as row 0. Column numbers are
// the same in both.
namespace grid_cell {

// The model row of a table row counted as a grid row, and back.
constexpr int Model_Row(int grid_row) {
    return grid_row - 1;
}
constexpr int Grid_Row(int model_row) {
    return model_row + 1;
}

// The grid row of a model index.
inline int Grid_Row(const QModelIndex& index) {
    return Grid_Row(index.row());
}

// The model's index of the cell (column, grid row); invalid for the header
// row and outside the model.
inline QModelIndex Index(const QAbstractItemModel& model, int column, int grid_row) {
    return model.index(Model_Row(grid_row), column);
}

}  // namespace grid_cell
}  // namespace kt
