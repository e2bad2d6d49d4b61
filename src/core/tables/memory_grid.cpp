#include "core/tables/memory_grid.hpp"

#include <utility>

namespace kt {

Memory_Grid::Memory_Grid(int columns, int rows, QList<int> check_box_columns)
    : columns_(columns), rows_(rows), check_box_columns_(std::move(check_box_columns)) {
    cells_.resize(static_cast<qsizetype>(columns_) * rows_);
}

QString Memory_Grid::Cell(int column, int row) const {
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return {};
    return cells_[static_cast<qsizetype>(row) * columns_ + column];
}

void Memory_Grid::Set_Cell(int column, int row, const QString& text) {
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return;
    cells_[static_cast<qsizetype>(row) * columns_ + column] = text;
}

bool Memory_Grid::Is_Check_Box_Column(int column) const {
    return check_box_columns_.contains(column);
}

void Memory_Grid::Set_Current_Cell(int column, int row) {
    current_column_ = column;
    current_row_ = row;
}

QStringList Memory_Grid::Row_Texts(int row) const {
    QStringList texts;
    for (int c = 1; c < columns_; ++c) texts.append(Cell(c, row));
    return texts;
}

void Memory_Grid::Set_Row_Texts(int row, const QStringList& texts) {
    for (int c = 1; c < columns_; ++c) Set_Cell(c, row, c - 1 < texts.size() ? texts[c - 1] : QString());
}

}  // namespace kt
