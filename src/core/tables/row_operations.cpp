#include "core/tables/row_operations.hpp"

#include "core/common/trim.hpp"
#include "core/texts/text_slots.hpp"
#include "core/texts/text_table.hpp"

namespace kt {
namespace {

namespace row_op_slot = text_slot::row_operations;

void Move_Row(Grid& grid, int from, int to) {
    for (int c = 1; c < grid.Column_Count(); ++c) grid.Set_Cell(c, to, grid.Cell(c, from));
}

void Clear_Row(Grid& grid, int r) {
    for (int c = 1; c < grid.Column_Count(); ++c) grid.Set_Cell(c, r, QString());
}

}  // namespace

void Insert_Row(int r, Grid& grid) {
    for (int i = grid.Row_Count() - 2; i >= r; --i) Move_Row(grid, i, i + 1);
    Clear_Row(grid, r);
}

void Delete_Row(int r, Grid& grid) {
    const int m = grid.Row_Count();
    for (int i = r; i <= m - 2; ++i) Move_Row(grid, i + 1, i);
    Clear_Row(grid, m - 1);
}

void Copy_Row(const Grid& grid, int r, Copy_Buffer& buffer) {
    QStringList texts;
    for (int c = 1; c < grid.Column_Count(); ++c) texts.append(grid.Cell(c, r));
    buffer.Set(std::move(texts));
}

bool Row_In_Use(const Grid& grid, int r) {
    for (int c = 1; c < grid.Column_Count(); ++c) {
        if (grid.Is_Check_Box_Column(c)) continue;
        if (!Is_Blank(grid.Cell(c, r))) return true;
    }
    return false;
}

bool Any_Row_In_Use(const Grid& grid, int first_row) {
    for (int r = first_row < 1 ? 1 : first_row; r < grid.Row_Count(); ++r) {
        if (Row_In_Use(grid, r)) return true;
    }
    return false;
}

Paste_Result Paste_Row(Grid& grid, int r, bool copied, const Copy_Buffer& buffer, const Text_Table& texts,
                       Row_Prompts& prompts) {
    if (!copied) {
        prompts.Show_Error(texts.Text(row_op_slot::Copy_First));
        return Paste_Result::Not_Copied;
    }
    const QStringList& row = buffer.Copied_Row();
    if (row.size() != grid.Column_Count() - 1) {
        prompts.Show_Error(texts.Text(row_op_slot::Copy_Width));
        return Paste_Result::Wrong_Width;
    }
    if (Row_In_Use(grid, r) && !prompts.Ask_Yes_No(texts.Text(row_op_slot::Row_Used))) {
        return Paste_Result::Declined;
    }
    for (int k = 1; k < grid.Column_Count(); ++k) grid.Set_Cell(k, r, row[k - 1]);
    return Paste_Result::Pasted;
}

bool Jump_On_Enter(Grid& grid, int key, bool enabled) {
    if (!enabled || key != Enter_Key) return false;
    const int n = grid.Column_Count();
    const int m = grid.Row_Count();
    const int c = grid.Current_Column();
    const int r = grid.Current_Row();
    if (c > 0 && r > 0) {
        if (c < n - 1) {
            grid.Set_Current_Cell(c + 1, r);
        } else {
            grid.Set_Current_Cell(1, r < m - 1 ? r + 1 : 1);
        }
    }
    return true;
}

bool Auto_Size_On_Double_Click(int row, bool enabled) {
    return enabled && row == 0;
}

}  // namespace kt
