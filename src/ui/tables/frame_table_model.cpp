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
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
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
            return Cell(index.column(), grid_cell::Grid_Row(index));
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
    if (column == 0) return QString::number(grid_row);
    return rows_[static_cast<std::size_t>(grid_cell::Model_Row(grid_row))].value(column - 1);
}

void Frame_Table_Model::Set_Cell(int column, int grid_row, const QString& text) {
    // The header row and the row numbers are the window's, not the table's.
    if (column < 1 || column >= columnCount() || grid_row < 1 || grid_row > rowCount()) return;
    QString& cell = rows_[static_cast<std::size_t>(grid_cell::Model_Row(grid_row))][column - 1];
    if (cell == text) return;
    cell = text;
    const QModelIndex changed = grid_cell::Index(*this, column, grid_row);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
    emit Rows_Changed();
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

void Frame_Table_Model::Set_Rows(const Grid_Rows& rows) {
    beginResetModel();
    rows_ = Normalised(rows);
    endResetModel();
    emit Rows_Changed();
}

Grid_Rows Frame_Table_Model::Normalised(const Grid_Rows& rows) const {
    const std::size_t count = std::clamp(rows.size(), std::size_t{Table_Rows_Shown}, std::size_t{Table_Rows_Max});
    const int width = columnCount() - 1;
    QStringList empty;
    empty.resize(width);
    Grid_Rows out(count, empty);
    for (std::size_t r = 0; r < count && r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        if (row.size() == width) {
            out[r] = row;  // shared
        } else {
            out[r] = row.mid(0, width);
            out[r].resize(width);
        }
    }
    return out;
}

void Frame_Table_Model::Apply_Rows(const Grid_Rows& rows) {
    Grid_Rows target = Normalised(rows);
    const std::size_t old_count = rows_.size();
    const std::size_t new_count = target.size();
    // Rows the change leaves as they are compare in constant time when
    // they are still shared with the target.
    const std::size_t common = std::min(old_count, new_count);
    std::size_t first = 0;
    while (first < common && rows_[first] == target[first]) ++first;
    if (first == common && old_count == new_count) return;
    std::size_t last = common;  // one past the last changed row of the common part
    while (last > first && rows_[last - 1] == target[last - 1]) --last;

    // Rows come and go at the end only: the row numbers of column 0 follow
    // from the places, so a row taken out of the middle shows as the rows
    // below it changing, which is what the grid has to repaint anyway.
    if (new_count > old_count) {
        beginInsertRows({}, static_cast<int>(old_count), static_cast<int>(new_count) - 1);
        rows_ = std::move(target);
        endInsertRows();
    } else if (new_count < old_count) {
        beginRemoveRows({}, static_cast<int>(new_count), static_cast<int>(old_count) - 1);
        rows_ = std::move(target);
        endRemoveRows();
    } else {
        rows_ = std::move(target);
    }
    if (first < last) {
        emit dataChanged(index(static_cast<int>(first), 1), index(static_cast<int>(last) - 1, columnCount() - 1),
                         {Qt::DisplayRole, Qt::EditRole});
    }
    emit Rows_Changed();
}

bool Frame_Table_Model::Row_Has_Text(int grid_row) const {
    if (grid_row < 1 || grid_row > rowCount()) return false;
    const QStringList& row = rows_[static_cast<std::size_t>(grid_cell::Model_Row(grid_row))];
    return std::any_of(row.cbegin(), row.cend(), [](const QString& cell) { return !cell.isEmpty(); });
}

}  // namespace kt
