#include "ui/survey/survey_table_model.hpp"

#include "core/j1939/pgn_catalogue.hpp"
#include "core/survey/row_match.hpp"
#include "core/survey/survey_text.hpp"

#include <QBrush>
#include <QColor>

namespace kt {

using survey::Survey_Group;

Survey_Table_Model::Survey_Table_Model(QObject* parent) : QAbstractTableModel(parent) {}

void Survey_Table_Model::Set_Groups(std::vector<Survey_Group> groups) {
    beginResetModel();
    groups_ = std::move(groups);
    Match_Rows();
    endResetModel();
}

void Survey_Table_Model::Set_Rules(std::vector<replay::Receive_Rule> rules, int device_address) {
    rules_ = std::move(rules);
    device_address_ = device_address;
    Match_Rows();
    if (!groups_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, Columns - 1));
}

void Survey_Table_Model::Set_Texts(QStringList headers, QString taken_hint) {
    headers_ = std::move(headers);
    taken_hint_ = std::move(taken_hint);
    emit headerDataChanged(Qt::Horizontal, 0, Columns - 1);
}

void Survey_Table_Model::Match_Rows() {
    rows_.clear();
    rows_.reserve(groups_.size());
    for (const Survey_Group& g : groups_) rows_.push_back(survey::Rows_Taking(rules_, device_address_, g));
}

int Survey_Table_Model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(groups_.size());
}

int Survey_Table_Model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Columns;
}

QVariant Survey_Table_Model::Text(const Survey_Group& g, int line, int column) const {
    QByteArray text;
    switch (column) {
        case Pgn:
            return QString::number(g.Row_Pgn());
        case Dp:
            return QString::number(g.Data_Page());
        case Sa:
            return QString::number(g.sa);
        case Da:
            text = survey::Destination_Text(g);
            break;
        case Acronym:
            text = survey::Acronym_Text(g.pgn);
            break;
        case Count:
            return QString::number(g.count);
        case Period:
            text = survey::Period_Text(g);
            break;
        case Jitter:
            text = survey::Jitter_Text(g);
            break;
        case Length:
            text = survey::Length_Text(g);
            break;
        case Transport:
            text = survey::Transport_Text(g);
            break;
        case First:
            text = survey::Seconds_Text(g.first_us);
            break;
        case Last:
            text = survey::Seconds_Text(g.last_us);
            break;
        case Row:
            text = survey::Rows_Text(rows_[static_cast<std::size_t>(line)]);
            break;
        default:
            return {};
    }
    return QString::fromLatin1(text);
}

QVariant Survey_Table_Model::Sort_Value(const Survey_Group& g, int line, int column) const {
    switch (column) {
        case Pgn:
            return static_cast<qulonglong>(g.pgn & 0x2FFFF) << 16 | static_cast<qulonglong>(g.sa) << 8 | g.da;
        case Dp:
            return g.Data_Page();
        case Sa:
            return g.sa;
        case Da:
            return g.Addressed() ? g.da : -1;
        case Count:
            return static_cast<qulonglong>(g.count);
        case Period:
            return g.count < 2 ? -1.0 : g.intervals.Median_Us();
        case Jitter:
            return g.count < 2 ? -1.0 : g.intervals.Jitter_Us();
        case Length:
            return g.max_length;
        case First:
            return static_cast<qlonglong>(g.first_us);
        case Last:
            return static_cast<qlonglong>(g.last_us);
        case Row: {
            const std::vector<int>& rows = rows_[static_cast<std::size_t>(line)];
            return rows.empty() ? 0 : rows.front();
        }
        default:
            return Text(g, line, column);
    }
}

QVariant Survey_Table_Model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const int line = index.row();
    const Survey_Group& g = groups_[static_cast<std::size_t>(line)];
    switch (role) {
        case Qt::DisplayRole:
            return Text(g, line, index.column());
        case Sort_Role:
            return Sort_Value(g, line, index.column());
        case Qt::TextAlignmentRole:
            return index.column() == Acronym || index.column() == Transport
                       ? static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter)
                       : static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::ToolTipRole: {
            if (Taken(line) && index.column() == Row)
                return taken_hint_.arg(
                    QString::fromLatin1(survey::Rows_Text(rows_[static_cast<std::size_t>(line)])));
            const QString label = j1939::Pgn_Label(g.pgn);
            return label.isEmpty() ? QVariant() : QVariant(label);
        }
        case Qt::ForegroundRole:
            return Taken(line) ? QVariant(QBrush(QColor(140, 140, 140))) : QVariant();
        default:
            return {};
    }
}

QVariant Survey_Table_Model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= headers_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return headers_[section];
}

Qt::ItemFlags Survey_Table_Model::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // A line a row takes already cannot be added twice.
    return Taken(index.row()) ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace kt
