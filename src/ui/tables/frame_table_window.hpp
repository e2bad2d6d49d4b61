#pragma once

#include "core/common/folder_lock.hpp"
#include "core/documents/check_outcome.hpp"
#include "core/j1939/data_map.hpp"
#include "ui/base/modal_dialog.hpp"
#include "ui/base/ports.hpp"
#include "ui/base/row_window.hpp"
#include "ui/base/widget_helpers.hpp"
#include "ui/tables/frame_table_kind.hpp"

#include <QDialog>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QLabel;
class QTableView;
class QUndoStack;
class QTimer;

namespace kt {

class Copy_Buffer;
class Dialogs;
class Frame_Table_Delegate;
class Frame_Table_Model;
class Frame_View_Model;
class Grid;
class Data_Map_Window;
class Survey_Window;
class Text_Table;
class Workspace;
namespace dbc {
struct Database;
}
namespace sig {
struct Signal_File;
struct Signal_Map;
}  // namespace sig
namespace survey {
struct Survey_Group;
}

// The window that edits one J1939 frame table: a grid of 62 numbered rows
// with the row buttons, OK (check and save) and Cancel. The receive and the
// transmit window are this class with their own Frame_Table_Kind.
class Frame_Table_Window : public Modal_Dialog, public Row_Window {
    Q_OBJECT
public:
    // `files` asks for the files of the exchange buttons and of the Data
    // Map's replay.
    Frame_Table_Window(const Frame_Table_Kind& kind, Workspace& workspace, const Text_Table& texts,
                       Copy_Buffer& copy_buffer, Dialogs& dialogs, File_Chooser& files,
                       QWidget* parent = nullptr);
    ~Frame_Table_Window() override;

    void Apply_Texts() override;
    // Loads limit and table at each opening. A table document that can't be
    // read is reported and the window stays closed (Rejected).
    bool Load_For_Opening() override { return Reset_For_Opening(); }

    // Handlers, public so the window can be driven without a modal loop.
    bool Reset_For_Opening();  // false when the table document could not be read
    void Accept();
    void Cancel();
    // Cancel, the close box: asks first when the table differs from the
    // document it was loaded from.
    void reject() override;
    bool Table_Changed() const;
    void Delete_Rows();
    void Insert_Blank_Row();
    void Copy_Rows();
    void Paste_Rows();
    bool Table_Key_Press(int key);  // true when the key was consumed
    void Cell_Double_Clicked(int row, int column);
    QString Cell_Hint(int row, int column) const;
    Check_Outcome Check_Table() const;

    // The grid as the row operations see it (row 0 the header, column 0 the
    // row numbers) and the table rows as typed.
    Grid& grid() { return *grid_; }
    Grid_Rows Rows() const;

    // Undo, redo and the system clipboard (frame_table_window_undo.cpp,
    // frame_table_clipboard.cpp).
    //
    // Replaces the whole table with `rows` (data cells per row, as Rows()
    // gives them) as one undoable change named `undo_name`, for imports.
    // Rows are padded to the table's width and to Table_Rows_Shown; false,
    // and nothing changed, when there are more than Table_Rows_Max rows.
    bool Replace_Rows(const Grid_Rows& rows, const QString& undo_name);
    void Undo();
    void Redo();
    QUndoStack& Undo_Stack() { return *undo_stack_; }
    // Ctrl+C: the selected cells (their bounding rectangle, unselected
    // cells empty) as tab-separated text.
    void Copy_Selection();
    QString Selection_Text() const;
    // Ctrl+V: tab-separated text from the clipboard written from the
    // current cell; Paste_Text does the same with a given text.
    void Paste_Clipboard();
    void Paste_Text(const QString& text);
    // Delete on a selection: its writable cells become empty.
    void Clear_Selection();
    // The status line after a paste.
    void Show_Paste_Status(int pasted, int cut, int refused);
    QLabel* L_Edit_Status = nullptr;
    Image_Button* Btn_Undo = nullptr;
    Image_Button* Btn_Redo = nullptr;

    bool Do_Copy = false;
    int Byte_Limit() const { return byte_limit_; }

    // J1939 aids (frame_table_window_j1939.cpp): the offset column, the
    // names of the current row and the Data Map of the rows as typed.
    void Open_Data_Map();
    // Makes `row` (1-based, clamped to the grid) the current row now.
    void Make_Row_Current(int row);
    void Set_Row_On_Show(int row) override { row_on_show_ = row; }
    // The Data Map opened from this window (nullptr until first opened).
    Data_Map_Window* Data_Map() const { return map_window_; }
    // The grid as shown, with the offset column after the data columns.
    Frame_View_Model& View_Model() const { return *view_model_; }

    // The exchange buttons (frame_table_exchange.cpp). Export writes the
    // rows as CSV; Import replaces them with the rows of a CSV file that
    // passes the table's check, after a question; Import DBC adds rows from
    // the messages ticked in a DBC file. Each import is one undo step.
    void Export_Table();
    void Import_Table();
    void Import_Dbc();
    Image_Button* Btn_Export = nullptr;
    Image_Button* Btn_Import = nullptr;
    Image_Button* Btn_ImportDbc = nullptr;

    // The receive window's survey (frame_table_survey.cpp): a CAN trace
    // chosen by the user is surveyed in its own window, whose selected
    // lines become rows at the first free rows as one undo step; refused,
    // with the reason, when the table or the input array would overflow.
    void Survey_Trace();
    // Opens the survey window on a trace without asking for it (tests).
    Survey_Window* Open_Survey(const QString& trace_path);
    bool Add_Survey_Rows(const std::vector<const survey::Survey_Group*>& groups);
    Image_Button* Btn_Survey = nullptr;  // receive window only

    Title_Area* P_Title = nullptr;
    QTableView* sga = nullptr;
    QLabel* L_Bytes_Used = nullptr;
    QLabel* L_Row_Names = nullptr;  // PGN and SA names of the current row
    QWidget* P_Button = nullptr;
    Image_Button* Btn_OK = nullptr;
    Image_Button* Btn_Cancel = nullptr;
    Image_Button* Btn_DelRow = nullptr;
    Image_Button* Btn_InsRow = nullptr;
    Image_Button* Btn_CopyRow = nullptr;
    Image_Button* Btn_PasteRow = nullptr;
    Image_Button* Btn_DataMap = nullptr;

    // The signals of the DBC files in the configuration's signals folder
    // (frame_table_signals.cpp): the Signals… button lists and changes the
    // files; the status line names the current row's signals and the
    // offset column's tool tips place them.
    void Edit_Signals();
    Image_Button* Btn_Signals = nullptr;
    // The signals placed through the rows as typed (nullptr before loading).
    const sig::Signal_Map* Placed_Signals() const { return signal_map_.get(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // One button of the panel: where it sits, its icon and its handler.
    struct Panel_Button {
        Image_Button** button;
        const char* name;
        const char* icon;
        QRect place;
        void (Frame_Table_Window::*handler)();
    };
    void Add_Buttons(std::initializer_list<Panel_Button> buttons,
                     Image_Button::Kind kind = Image_Button::Kind::Caption_Centre);
    void Build_Grid();
    void Build_Buttons();
    void Update_Bytes_Used();
    // The current grid row when it is a table row.
    std::optional<int> Current_Data_Row() const;
    void Build_Undo();
    void Apply_Undo_Texts();
    // Runs `change` on the table and, when it changed anything, records it
    // as one undoable step named `name`.
    void Record(const QString& name, const std::function<void()>& change);
    bool Cell_Edit_Request(int column, int grid_row, const QString& text);
    // The editing keys: undo, redo, clipboard, row buttons and, from the
    // grid only, Delete/Backspace on the selection. True when consumed.
    bool Edit_Key(QKeyEvent* event, bool from_grid);
    void Finish_Cell_Edit();
    void Build_J1939_Parts();
    void Set_J1939_Texts();
    void Update_J1939();
    void Update_Row_Names();
    j1939::Pgn_Names Dbc_Pgn_Names() const;
    void Build_Exchange();
    void Apply_Exchange_Texts();
    QString Csv_Filter() const;
    void Build_Signals();
    void Apply_Signals_Texts();
    void Load_Signal_Files();
    void Update_Signals();
    QString Signals_Status(int row) const;
    void Keep_Imported_Dbc(const QString& path);
    void Build_Survey();
    void Apply_Survey_Texts();
    void Update_Survey_Rules();

    const Frame_Table_Kind& kind_;
    Workspace& workspace_;
    const Text_Table& texts_;
    Copy_Buffer& copy_buffer_;
    Dialogs& dialogs_;
    File_Chooser& files_;
    Frame_Table_Model* model_ = nullptr;
    Frame_Table_Delegate* delegate_ = nullptr;
    std::unique_ptr<Grid> grid_;
    int byte_limit_ = 0;
    // The document as the window read it: OK saves only over that.
    File_Stamp document_read_;
    QString bytes_used_caption_;
    // What follows the count: the rows counted, the row that ends the table.
    struct Bytes_Used_Texts {
        QString counted, counted_to_end, first_row_ends;
    } bytes_used_texts_;
    QUndoStack* undo_stack_ = nullptr;
    // Undo names and status texts, taken in Apply_Texts like the other texts.
    struct Edit_Texts {
        QString edit_cell, delete_row, insert_row, paste_row, paste_cells, empty_cells;
        QString pasted, cut, refused;
    } edit_texts_;
    Frame_View_Model* view_model_ = nullptr;
    Data_Map_Window* map_window_ = nullptr;
    // The DBC file imported last: its message names join the catalogue's
    // in the status line.
    std::shared_ptr<const dbc::Database> dbc_names_;
    QTimer* map_redraw_ = nullptr;
    Survey_Window* survey_window_ = nullptr;
    int row_on_show_ = 0;
    // The rows as loaded at the last showing, and from which configuration.
    Grid_Rows loaded_rows_;
    QString shown_folder_;
    std::shared_ptr<const std::vector<sig::Signal_File>> signal_files_;
    std::shared_ptr<const sig::Signal_Map> signal_map_;
};

}  // namespace kt
