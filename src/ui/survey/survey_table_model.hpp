#pragma once

#include "core/replay/device_model.hpp"
#include "core/survey/bus_survey.hpp"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace kt {

// The survey's table for a view: one line per group, the columns of
// `ktconf survey`. A line whose messages a receive row already takes shows
// that row, is greyed and cannot be selected. Sorting goes by Sort_Role,
// which holds numbers for the numeric columns.
class Survey_Table_Model final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Pgn, Dp, Sa, Da, Acronym, Count, Period, Jitter, Length, Transport, First, Last, Row, Columns };
    static constexpr int Sort_Role = Qt::UserRole;

    explicit Survey_Table_Model(QObject* parent = nullptr);

    void Set_Groups(std::vector<survey::Survey_Group> groups);
    // The receive rows as the table holds them now, and the device's
    // address: which lines are taken.
    void Set_Rules(std::vector<replay::Receive_Rule> rules, int device_address);
    void Set_Texts(QStringList headers, QString taken_hint);

    const survey::Survey_Group& Group(int line) const { return groups_[static_cast<std::size_t>(line)]; }
    bool Taken(int line) const { return !rows_[static_cast<std::size_t>(line)].empty(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void Match_Rows();
    QVariant Text(const survey::Survey_Group& g, int line, int column) const;
    QVariant Sort_Value(const survey::Survey_Group& g, int line, int column) const;

    std::vector<survey::Survey_Group> groups_;
    std::vector<std::vector<int>> rows_;  // per line, the receive rows taking it
    std::vector<replay::Receive_Rule> rules_;
    int device_address_ = -1;
    QStringList headers_;
    QString taken_hint_;
};

}  // namespace kt
