#pragma once

#include "ui/tables/frame_table_kind.hpp"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <vector>

namespace kt {

// The cells of a frame table grid: every row of the document, at least
// Table_Rows_Shown and at most Table_Rows_Max; column 0 holds the row
// numbers, columns 1..n-1 the data texts. Each change of the cells is one
// notification of the view and one Rows_Changed, whatever its size. The header row of the grid is the model's
// horizontal header, with the column hints as its tool tips.
class Frame_Table_Model final : public QAbstractTableModel {
    Q_OBJECT
public:
    Frame_Table_Model(std::vector<Column_Def> columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const Column_Def& column(int c) const { return columns_[static_cast<std::size_t>(c)]; }

    // Grid addressing: row 0 is the header, rows 1..rowCount() the table rows.
    QString Cell(int column, int grid_row) const;
    void Set_Cell(int column, int grid_row, const QString& text);

    void Set_Headers(const QStringList& headers);
    // Column_Hints: entry c-1 is the hint of data column c.
    void Set_Hints(const QStringList& hints) { Column_Hints = hints; }
    // The hint for the cell (row, column) of the grid: only header cells of
    // data columns have one.
    QString Grid_Hint(int grid_row, int column) const;

    // Table_Rows_Shown empty rows, numbered in column 0.
    void Clear();
    // The data cells of every row, as the model holds them (no copy).
    const Grid_Rows& Rows() const { return rows_; }
    // Takes the rows (up to Table_Rows_Max), padded with empty rows to
    // Table_Rows_Shown; the view starts afresh (a model reset).
    void Set_Rows(const Grid_Rows& rows);
    // True when a data cell of the grid row holds any text, a blank or a
    // check box's "N" included.
    bool Row_Has_Text(int grid_row) const;

    // The rows as Set_Rows would hold them: at least Table_Rows_Shown, each
    // of the table's width. Rows already of that width are shared, not copied.
    Grid_Rows Normalised(const Grid_Rows& rows) const;
    // Makes the table hold `rows` (as Normalised) as one change the view can
    // follow without losing its place: rows added or taken away at the end
    // of the table, and one dataChanged over the rows between the first and
    // the last that differ. Rows_Changed follows once.
    void Apply_Rows(const Grid_Rows& rows);

    // When set, an edit through setData (the cell editors, check boxes,
    // lists) is handed to it instead of being written, so the window can
    // record it for undo; it returns whether the edit was taken.
    std::function<bool(int column, int grid_row, const QString& text)> edit_request;

    QStringList Column_Hints;

signals:
    // Once per change of the cells: Set_Cell, Set_Rows, Apply_Rows.
    void Rows_Changed();

private:
    std::vector<Column_Def> columns_;
    QStringList headers_;
    // Per row the data cells, columns 1..n-1; column 0 shows the row's
    // number, which follows from its place.
    Grid_Rows rows_;
};

}  // namespace kt
