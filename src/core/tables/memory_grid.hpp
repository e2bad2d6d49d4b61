#pragma once

#include "core/tables/grid.hpp"

#include <QList>
#include <QStringList>

namespace kt {

// A Grid held in memory: all cells start empty, the current cell is (1, 1).
class Memory_Grid final : public Grid {
public:
    // `check_box_columns` lists the columns whose editor is a check box.
    Memory_Grid(int columns, int rows, QList<int> check_box_columns = {});

    int Column_Count() const override { return columns_; }
    int Row_Count() const override { return rows_; }
    QString Cell(int column, int row) const override;
    void Set_Cell(int column, int row, const QString& text) override;
    bool Is_Check_Box_Column(int column) const override;
    int Current_Column() const override { return current_column_; }
    int Current_Row() const override { return current_row_; }
    void Set_Current_Cell(int column, int row) override;

    // The data cells (columns 1..n-1) of one row.
    QStringList Row_Texts(int row) const;
    void Set_Row_Texts(int row, const QStringList& texts);

private:
    int columns_;
    int rows_;
    QList<int> check_box_columns_;
    QStringList cells_;  // row-major
    int current_column_ = 1;
    int current_row_ = 1;
};

}  // namespace kt
