#pragma once

#include "core/j1939/array_offsets.hpp"
#include "ui/tables/frame_table_kind.hpp"

#include <QIdentityProxyModel>
#include <QString>

#include <vector>

namespace kt {

class Frame_Table_Model;

// The frame table as the grid control shows it: the table model's columns
// unchanged, plus one read-only column after them with the bytes of the
// EtherNet/IP array each row fills ("24..31"), coloured where a row runs
// past the array's end. The PGN cells carry their catalogue name as tool
// tip. The extra column is the view's only: the table model, its rows, the
// documents and the row operations never see it.
class Frame_View_Model final : public QIdentityProxyModel {
    Q_OBJECT
public:
    static inline const QColor Offset_Colour{236, 236, 236};
    static inline const QColor Misfit_Colour{255, 170, 170};
    static inline const QColor Partly_Colour{255, 222, 150};

    Frame_View_Model(Frame_Table_Model& table, const Frame_Table_Kind& kind, QObject* parent = nullptr);

    // The grid column of the offsets: the one after the table's columns.
    int Offset_Column() const;

    // Takes the rows' places (from the kind's `places`, row 1 first) and
    // repaints the offset column.
    void Set_Places(std::vector<j1939::Row_Place> places);
    const std::vector<j1939::Row_Place>& Places() const { return places_; }

    // Header text and hint of the offset column, tool tip of a row past
    // the array's end.
    void Set_Offset_Texts(const QString& header, const QString& hint, const QString& misfit);

    // The signals of each row (row 1 first) for the offset column's tool
    // tip, and the rows with a signal only partly captured, which get their
    // own colour.
    void Set_Signal_Tips(std::vector<QString> tips, std::vector<bool> partly);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    QModelIndex mapToSource(const QModelIndex& proxy) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVariant Offset_Data(int row, int role) const;
    QString Pgn_Name(int row) const;

    Frame_Table_Model& table_;
    const Frame_Table_Kind& kind_;
    std::vector<j1939::Row_Place> places_;
    QString header_;
    QString hint_;
    QString misfit_;
    std::vector<QString> signal_tips_;
    std::vector<bool> partly_;
};

}  // namespace kt
