// The frame window and the system clipboard: cells go out and come in as
// tab-separated text, the way spreadsheets exchange them.
#include "core/tables/cell_block.hpp"
#include "core/tables/grid.hpp"
#include "ui/tables/frame_grid_cell.hpp"
#include "ui/tables/frame_table_model.hpp"
#include "ui/tables/frame_table_window.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>

#include <algorithm>
#include <climits>

namespace kt {
namespace {

// How each data column takes a pasted text; columns whose cells the model
// marks neither editable nor checkable are never written.
std::vector<Cell_Kind> Column_Kinds(const Frame_Table_Model& model) {
    std::vector<Cell_Kind> kinds;
    for (int c = 1; c < model.columnCount(); ++c) {
        const Qt::ItemFlags flags = model.flags(model.index(0, c));
        if (!(flags & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) {
            kinds.push_back(Cell_Kind::Read_Only);
        } else if (model.column(c).editor == Editor_Kind::Check_Box) {
            kinds.push_back(Cell_Kind::Check_Box);
        } else if (model.column(c).editor == Editor_Kind::List) {
            kinds.push_back(Cell_Kind::Zero_One);
        } else {
            kinds.push_back(Cell_Kind::Text);
        }
    }
    return kinds;
}

// The selected data cells, or the current cell when nothing is selected.
QModelIndexList Selected_Cells(const QTableView& view) {
    QModelIndexList cells = view.selectionModel()->selectedIndexes();
    if (cells.isEmpty() && view.currentIndex().isValid()) cells.append(view.currentIndex());
    cells.erase(std::remove_if(cells.begin(), cells.end(), [](const QModelIndex& i) { return i.column() < 1; }),
                cells.end());
    return cells;
}

}  // namespace

QString Frame_Table_Window::Selection_Text() const {
    const QModelIndexList cells = Selected_Cells(*sga);
    if (cells.isEmpty()) return {};
    int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
    for (const QModelIndex& i : cells) {
        top = std::min(top, i.row());
        bottom = std::max(bottom, i.row());
        left = std::min(left, i.column());
        right = std::max(right, i.column());
    }
    Cell_Block block(static_cast<std::size_t>(bottom - top + 1));
    for (QStringList& line : block) line.resize(right - left + 1);
    for (const QModelIndex& i : cells) {
        block[static_cast<std::size_t>(i.row() - top)][i.column() - left] =
            model_->Cell(i.column(), grid_cell::Grid_Row(i));
    }
    return Format_Tsv(block);
}

void Frame_Table_Window::Copy_Selection() {
    const QModelIndexList cells = Selected_Cells(*sga);
    if (cells.isEmpty()) return;
    QGuiApplication::clipboard()->setText(Selection_Text());
}

void Frame_Table_Window::Paste_Clipboard() {
    Paste_Text(QGuiApplication::clipboard()->text());
}

void Frame_Table_Window::Paste_Text(const QString& text) {
    const Cell_Block block = Parse_Tsv(text);
    const int row = grid_->Current_Row();
    if (block.empty() || row < 1) return;
    // The number column is never written: a paste there starts in the
    // first data column.
    const int column = std::max(grid_->Current_Column(), 1);
    Grid_Rows rows = model_->Rows();
    const Paste_Count count =
        Paste_Cells(rows, grid_cell::Model_Row(row), column - 1, block, Column_Kinds(*model_), Table_Rows_Max);
    Replace_Rows(rows, edit_texts_.paste_cells.arg(row));
    grid_->Set_Current_Cell(column, row);
    Show_Paste_Status(count.written, count.cut, count.refused);
}

void Frame_Table_Window::Show_Paste_Status(int pasted, int cut, int refused) {
    QStringList parts{edit_texts_.pasted.arg(pasted)};
    if (cut > 0) parts.append(edit_texts_.cut.arg(cut));
    if (refused > 0) parts.append(edit_texts_.refused.arg(refused));
    L_Edit_Status->setText(parts.join(QStringLiteral("; ")));
}

void Frame_Table_Window::Clear_Selection() {
    const QModelIndexList cells = Selected_Cells(*sga);
    const std::vector<Cell_Kind> kinds = Column_Kinds(*model_);
    Grid_Rows rows = model_->Rows();
    int emptied = 0;
    for (const QModelIndex& i : cells) {
        if (kinds[static_cast<std::size_t>(i.column() - 1)] == Cell_Kind::Read_Only) continue;
        QString& cell = rows[static_cast<std::size_t>(i.row())][i.column() - 1];
        if (cell.isEmpty()) continue;
        cell.clear();
        ++emptied;
    }
    if (emptied == 0) return;
    const int column = grid_->Current_Column();
    const int row = grid_->Current_Row();
    Replace_Rows(rows, edit_texts_.empty_cells.arg(emptied));
    if (column > 0 && row > 0) grid_->Set_Current_Cell(column, row);
}

}  // namespace kt
