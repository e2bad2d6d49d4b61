// The J1939 aids of the frame table windows: the read-only column of array
// offsets, the names of the current row's PGN and source address in the
// status line, and the Data Map drawn live from the rows being edited.
#include "core/dbc/dbc_database.hpp"
#include "core/texts/text_slots.hpp"
#include "core/j1939/data_map.hpp"
#include "core/tables/grid.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "ui/datamap/data_map_window.hpp"
#include "ui/tables/frame_row_names.hpp"
#include "ui/tables/frame_table_model.hpp"
#include "ui/tables/frame_table_window.hpp"
#include "ui/tables/frame_view_model.hpp"
#include "ui/base/widget_helpers.hpp"
#include "ui/base/window_look.hpp"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace kt {

namespace frames_slot = text_slot::frame_tables;
namespace {

constexpr int Offset_Column_Width = 96;
constexpr int Map_Button_Width = 130;
// "out of range (%1 to %2)" after a PGN the table does not take.

}  // namespace

void Frame_Table_Window::Build_J1939_Parts() {
    // The offset column is painted and pointed at with the plain delegate:
    // the table's own editors are for its data columns only.
    const int offsets = view_model_->Offset_Column();
    sga->setItemDelegateForColumn(offsets, new QStyledItemDelegate(sga));
    sga->setColumnWidth(offsets, Offset_Column_Width);

    connect(sga->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { Update_Row_Names(); });

    Btn_DataMap = new Image_Button(P_Button, QStringLiteral("datamap"));
    Btn_DataMap->setObjectName(QStringLiteral("Btn_DataMap"));
    Btn_DataMap->setFont(Window_Font(11));
    // Set apart at the right: it opens a view, it changes no row.
    Place(Btn_DataMap, width() - 16 - Map_Button_Width, 6, Map_Button_Width, 28);
    connect(Btn_DataMap, &QPushButton::clicked, this, &Frame_Table_Window::Open_Data_Map);

    // A burst of cell changes (a row deleted or inserted moves every cell
    // below it) redraws an open map once.
    map_redraw_ = new QTimer(this);
    map_redraw_->setSingleShot(true);
    map_redraw_->setInterval(0);
    connect(map_redraw_, &QTimer::timeout, this, [this] {
        if (map_window_ != nullptr && map_window_->isVisible()) map_window_->Reset_For_Opening();
    });
}

void Frame_Table_Window::Set_J1939_Texts() {
    view_model_->Set_Offset_Texts(texts_.text(kind_.offset_header_text), texts_.text(kind_.offset_hint_text),
                                  texts_.text(kind_.offset_misfit_text));
    Btn_DataMap->setText(texts_.text(kind_.map_button_text));
    Btn_DataMap->setAccessibleDescription(texts_.text(kind_.map_button_hint));
    Btn_DataMap->Set_Hint(texts_.text(kind_.map_button_hint));
    Update_Row_Names();
    if (map_window_ != nullptr) map_window_->Apply_Texts();
}

void Frame_Table_Window::Update_J1939() {
    if (view_model_ == nullptr || map_redraw_ == nullptr) return;
    view_model_->Set_Places(kind_.places(model_->Rows(), Byte_Limit()));
    Update_Signals();
    Update_Row_Names();
    if (map_window_ != nullptr && map_window_->isVisible()) map_redraw_->start();
}

void Frame_Table_Window::Update_Row_Names() {
    if (L_Row_Names == nullptr) return;
    const int row = grid().Current_Row();
    if (row < 1 || row > model_->rowCount()) {
        L_Row_Names->clear();
        return;
    }
    QStringList cells;
    for (int c = 1; c < model_->columnCount(); ++c) cells.append(model_->Cell(c, row));
    QString names = Row_Names_Text(
        kind_, cells,
        {texts_.text(kind_.pgn_text), texts_.text(kind_.sa_text), texts_.text(frames_slot::Pgn_Out_Of_Range)},
        Dbc_Pgn_Names());
    if (const QString signal_names = Signals_Status(row); !signal_names.isEmpty()) {
        names += (names.isEmpty() ? QString() : QStringLiteral("  |  ")) + signal_names;
    }
    L_Row_Names->setText(names);
}

j1939::Pgn_Names Frame_Table_Window::Dbc_Pgn_Names() const {
    // The DBC file imported last names its messages' PGNs; the lookup keeps
    // the file's messages alive as long as it is used.
    if (dbc_names_ == nullptr) return {};
    return [names = dbc_names_](std::uint32_t pgn) {
        for (const dbc::Message& message : names->messages) {
            if (message.Is_J1939() && message.pgn == pgn) return message.name;
        }
        return QString();
    };
}

void Frame_Table_Window::Make_Row_Current(int row) {
    if (model_->rowCount() < 1) return;
    row = std::clamp(row, 1, model_->rowCount());
    // Stay in the column the user was in when it is a data column.
    int column = grid().Current_Column();
    if (column < 1 || column >= model_->columnCount()) column = 1;
    grid().Set_Current_Cell(column, row);
    if (isVisible()) {
        sga->scrollTo(sga->currentIndex());
        sga->setFocus();
    }
    Update_Row_Names();
}

void Frame_Table_Window::Open_Data_Map() {
    if (map_window_ == nullptr) {
        map_window_ = new Data_Map_Window(workspace_, texts_, files_, this);
        // The rows of this window as typed stand in for its document; the
        // other table and the parameters come from the documents.
        map_window_->Source = [this] {
            j1939::Tables_In_Memory tables;
            kind_.keep_rows(model_->Rows(), tables);
            j1939::Data_Map map = j1939::Load_Data_Map(workspace_.Active_Configuration(), texts_, tables);
            map.more_pgn_names = Dbc_Pgn_Names();
            return map;
        };
        // A block of this table makes its row current here; the other
        // table's rows are edited in their own window.
        map_window_->Open_Row = [this](j1939::Table table, int row) {
            if (table != kind_.table) return;
            Make_Row_Current(row);
            activateWindow();
        };
        // The map shows this window's rows: it goes when the window does.
        connect(this, &QDialog::finished, map_window_, &QDialog::hide);
    }
    map_window_->Reset_For_Opening();
    map_window_->show();
    map_window_->raise();
    map_window_->activateWindow();
}

}  // namespace kt
