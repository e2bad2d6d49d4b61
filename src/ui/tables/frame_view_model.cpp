#include "ui/tables/frame_grid_cell.hpp"
#include "ui/tables/frame_view_model.hpp"

#include "core/j1939/pgn_catalogue.hpp"
#include "ui/tables/frame_row_names.hpp"
#include "ui/tables/frame_table_model.hpp"

#include <QBrush>

#include <utility>

namespace kt {

Frame_View_Model::Frame_View_Model(Frame_Table_Model& table, const Frame_Table_Kind& kind, QObject* parent)
    : QIdentityProxyModel(parent), table_(table), kind_(kind) {
    setSourceModel(&table_);
}

int Frame_View_Model::Offset_Column() const {
    return table_.columnCount();
}

void Frame_View_Model::Set_Places(std::vector<j1939::Row_Place> places) {
    places_ = std::move(places);
    if (rowCount() > 0) {
        emit dataChanged(index(0, Offset_Column()), index(rowCount() - 1, Offset_Column()),
                         {Qt::DisplayRole, Qt::BackgroundRole, Qt::ToolTipRole});
    }
}

void Frame_View_Model::Set_Offset_Texts(const QString& header, const QString& hint, const QString& misfit) {
    header_ = header;
    hint_ = hint;
    misfit_ = misfit;
    emit headerDataChanged(Qt::Horizontal, Offset_Column(), Offset_Column());
}

// A flat table: no cell has rows under it, the offset cells included
// (which have no source cell to ask).
int Frame_View_Model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.rowCount();
}

int Frame_View_Model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.columnCount() + 1;
}

bool Frame_View_Model::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0 && columnCount(parent) > 0;
}

QModelIndex Frame_View_Model::index(int row, int column, const QModelIndex& parent) const {
    if (!parent.isValid() && column == Offset_Column() && row >= 0 && row < rowCount())
        return createIndex(row, column);
    return QIdentityProxyModel::index(row, column, parent);
}

QModelIndex Frame_View_Model::parent(const QModelIndex& /*child*/) const {
    return {};  // a flat table
}

QModelIndex Frame_View_Model::sibling(int row, int column, const QModelIndex& index) const {
    return this->index(row, column, parent(index));
}

QModelIndex Frame_View_Model::mapToSource(const QModelIndex& proxy) const {
    if (proxy.isValid() && proxy.column() == Offset_Column()) return {};
    return QIdentityProxyModel::mapToSource(proxy);
}

QVariant Frame_View_Model::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (index.column() == Offset_Column()) return Offset_Data(index.row(), role);
    if (role == Qt::ToolTipRole && index.column() == kind_.pgn_column) {
        const QString name = Pgn_Name(index.row());
        return name.isEmpty() ? QVariant() : QVariant(name);
    }
    return QIdentityProxyModel::data(index, role);
}

bool Frame_View_Model::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (index.isValid() && index.column() == Offset_Column()) return false;
    return QIdentityProxyModel::setData(index, value, role);
}

Qt::ItemFlags Frame_View_Model::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Shown and pointed at, never selected or edited.
    if (index.column() == Offset_Column()) return Qt::ItemIsEnabled;
    return QIdentityProxyModel::flags(index);
}

QVariant Frame_View_Model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section == Offset_Column()) {
        switch (role) {
            case Qt::DisplayRole:
                return header_;
            case Qt::ToolTipRole:
                return hint_.isEmpty() ? QVariant() : QVariant(hint_);
            case Qt::TextAlignmentRole:
                return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
            default:
                return {};
        }
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

QVariant Frame_View_Model::Offset_Data(int row, int role) const {
    const std::size_t at = static_cast<std::size_t>(row);
    const j1939::Row_Place* place = at < places_.size() ? &places_[at] : nullptr;
    const bool misfit = place != nullptr && !place->fits;
    const bool partly = at < partly_.size() && partly_[at];
    const QString signal_tip = at < signal_tips_.size() ? signal_tips_[at] : QString();
    switch (role) {
        case Qt::DisplayRole:
            return place != nullptr ? place->Range_Text() : QString();
        case Qt::BackgroundRole:
            return QBrush(misfit ? Misfit_Colour : partly ? Partly_Colour : Offset_Colour);
        case Qt::ToolTipRole: {
            QStringList tip;
            if (misfit) tip.append(misfit_);
            if (!signal_tip.isEmpty()) tip.append(signal_tip);
            return tip.isEmpty() ? QVariant() : QVariant(tip.join(QLatin1Char('\n')));
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        default:
            return {};
    }
}

void Frame_View_Model::Set_Signal_Tips(std::vector<QString> tips, std::vector<bool> partly) {
    if (tips == signal_tips_ && partly == partly_) return;
    signal_tips_ = std::move(tips);
    partly_ = std::move(partly);
    const int rows = rowCount();
    if (rows > 0) {
        emit dataChanged(index(0, Offset_Column()), index(rows - 1, Offset_Column()),
                         {Qt::BackgroundRole, Qt::ToolTipRole});
    }
}

QString Frame_View_Model::Pgn_Name(int row) const {
    if (row < 0 || row >= table_.rowCount()) return {};
    const std::optional<std::uint32_t> pgn = Grid_Row_Pgn(kind_, table_.Rows()[static_cast<std::size_t>(row)]);
    return pgn ? j1939::Pgn_Label_With(*pgn, more_pgn_names_) : QString();
}

}  // namespace kt
