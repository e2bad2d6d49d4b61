#include "ui/tables/frame_grid_cell.hpp"
#include "ui/tables/frame_table_model.hpp"

#include "ui/base/window_look.hpp"

#include <QBrush>

#include <algorithm>
#include <utility>

namespace kt {

Frame_Table_Model::Frame_Table_Model(std::vector<Column_Def> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {
    Clear();
}

int Frame_Table_Model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(cells_.size());
}

int Frame_Table_Model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant Frame_Table_Model::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Column_Def& def = column(index.column());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return cells_[static_cast<std::size_t>(index.row())][index.column()];
        case Qt::BackgroundRole:
            return QBrush(def.colour.isValid() ? def.colour : Background_Color());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(def.alignment);
        default:
            return {};
    }
}

bool Frame_Table_Model::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.column() == 0) return false;
    if (edit_request) return edit_request(index.column(), grid_cell::Grid_Row(index), value.toString());
    Set_Cell(index.column(), grid_cell::Grid_Row(index), value.toString());
    return true;
}

QVariant Frame_Table_Model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    switch (role) {
        case Qt::DisplayRole:
            return section < headers_.size() ? headers_[section] : QString();
        case Qt::ToolTipRole: {
            const QString hint = Grid_Hint(0, section);
            return hint.isEmpty() ? QVariant() : QVariant(hint);
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        default:
            return {};
    }
}

Qt::ItemFlags Frame_Table_Model::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    if (index.column() == 0) return Qt::ItemIsEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Check boxes toggle through the delegate, not through an editor; they
    // are marked user-checkable so that every writable cell carries one of
    // the two flags.
    if (column(index.column()).editor != Editor_Kind::Check_Box) {
        flags |= Qt::ItemIsEditable;
    } else {
        flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

QString Frame_Table_Model::Cell(int column, int grid_row) const {
    if (column < 0 || column >= columnCount()) return {};
    if (grid_row == 0) return column < headers_.size() ? headers_[column] : QString();
    if (grid_row < 1 || grid_row > rowCount()) return {};
    return cells_[static_cast<std::size_t>(grid_cell::Model_Row(grid_row))][column];
}

void Frame_Table_Model::Set_Cell(int column, int grid_row, const QString& text) {
    // The header row and the row numbers are the window's, not the table's.
    if (column < 1 || column >= columnCount() || grid_row < 1 || grid_row > rowCount()) return;
    QString& cell = cells_[static_cast<std::size_t>(grid_cell::Model_Row(grid_row))][column];
    if (cell == text) return;
    cell = text;
    const QModelIndex changed = grid_cell::Index(*this, column, grid_row);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
}

void Frame_Table_Model::Set_Headers(const QStringList& headers) {
    headers_ = headers;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QString Frame_Table_Model::Grid_Hint(int grid_row, int column) const {
    if (grid_row != 0 || column < 1 || column - 1 >= Column_Hints.size()) return {};
    return Column_Hints[column - 1];
}

void Frame_Table_Model::Clear() {
    Set_Rows({});
}

Grid_Rows Frame_Table_Model::Rows() const {
    Grid_Rows rows(cells_.size());
    for (std::size_t r = 0; r < cells_.size(); ++r) rows[r] = cells_[r].mid(1);
    return rows;
}

void Frame_Table_Model::Set_Rows(const Grid_Rows& rows) {
    beginResetModel();
    const std::size_t count = std::clamp(rows.size(), std::size_t{Table_Rows_Shown}, std::size_t{Table_Rows_Max});
    cells_.assign(count, QStringList());
    for (std::size_t r = 0; r < count; ++r) {
        QStringList& row = cells_[r];
        row.resize(columnCount());
        row[0] = QString::number(grid_cell::Grid_Row(static_cast<int>(r)));
        if (r >= rows.size()) continue;
        for (int c = 1; c < columnCount(); ++c) {
            if (c - 1 < rows[r].size()) row[c] = rows[r][c - 1];
        }
    }
    endResetModel();
}

Grid_Rows Frame_Table_Model::Normalised(const Grid_Rows& rows) const {
    const std::size_t count = std::clamp(rows.size(), std::size_t{Table_Rows_Shown}, std::size_t{Table_Rows_Max});
    const int width = columnCount() - 1;
    Grid_Rows out(count);
    for (std::size_t r = 0; r < count; ++r) {
        QStringList& row = out[r];
        row = r < rows.size() ? rows[r].mid(0, width) : QStringList();
        row.resize(width);
    }
    return out;
}

void Frame_Table_Model::Apply_Rows(const Grid_Rows& rows) {
    const Grid_Rows target = Normalised(rows);
    if (static_cast<int>(target.size()) != rowCount()) {
        Set_Rows(target);
        return;
    }
    for (std::size_t r = 0; r < target.size(); ++r) {
        for (int c = 1; c < columnCount(); ++c)
            Set_Cell(c, grid_cell::Grid_Row(static_cast<int>(r)), target[r][c - 1]);
    }
}

bool Frame_Table_Model::Row_Has_Text(int grid_row) const {
    for (int c = 1; c < columnCount(); ++c) {
        if (!Cell(c, grid_row).isEmpty()) return true;
    }
    return false;
}

bool Frame_Table_Model::Append_Row() {
    const int count = rowCount();
    if (count >= Table_Rows_Max) return false;
    beginInsertRows({}, count, count);
    QStringList row;
    row.resize(columnCount());
    row[0] = QString::number(grid_cell::Grid_Row(count));
    cells_.push_back(row);
    endInsertRows();
    return true;
}

}  // namespace kt
