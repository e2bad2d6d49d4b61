#pragma once

#include "core/tables/grid.hpp"
#include "ui/tables/frame_table_kind.hpp"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>
#include <optional>

class QGridLayout;
class QKeyEvent;
class QLabel;
class QTableView;
class QUndoStack;
class QWidget;

namespace kt {

class Copy_Buffer;
class Dialogs;
class Frame_Table_Delegate;
class Frame_Table_Model;
class Frame_View_Model;
class Image_Button;
class Text_Table;
class Workspace;

// The grid of a frame window and every change of its rows: the table model
// and the view that shows it (with the offset column of Frame_View_Model),
// cell editing, the row buttons and their keys, the system clipboard and
// the undo stack, on which each change is one step with a readable name.
// Its controls are children of the window it is made for.
class Frame_Table_Editor final : public QObject {
    Q_OBJECT
public:
    Frame_Table_Editor(const Frame_Table_Kind& kind, const Workspace& workspace, const Text_Table& texts,
                       Copy_Buffer& copy_buffer, Dialogs& dialogs, QWidget& window);
    ~Frame_Table_Editor() override;

    // The row buttons and undo and redo on the window's button panel, and
    // the line that says what the last paste or import did as the second
    // line of `status_lines`.
    void Add_Controls(QWidget& panel, QGridLayout& status_lines);
    void Apply_Texts();
    // The grid control, for the window's layout.
    QTableView& View() const { return *sga; }
    // The grid's height when it shows `rows` rows below its header.
    int Height_For_Rows(int rows) const;

    // An empty table (Table_Rows_Shown rows), no undo steps, no row copied.
    void Clear();
    // The table as read from its document; not an undo step.
    void Set_Rows(const Grid_Rows& rows);
    // The table rows as typed (data cells per row), and the grid as the row
    // operations see it (row 0 the header, column 0 the row numbers).
    const Grid_Rows& Rows() const;
    Grid& Cells() { return *grid_; }
    const Grid& Cells() const { return *grid_; }
    // The grid as shown, with the offset column after the data columns.
    Frame_View_Model& View_Model() const { return *view_model_; }
    QUndoStack& Undo_Stack() { return *undo_stack_; }

    // The row buttons (Ctrl+D, Ctrl+I, Ctrl+Shift+C, Ctrl+Shift+V).
    void Delete_Rows();
    void Insert_Blank_Row();
    void Copy_Rows();
    void Paste_Rows();
    // True once Copy_Rows has copied a row since the table was loaded.
    bool Row_Copied() const { return row_copied_; }

    // Replaces the whole table with `rows` (data cells per row, as Rows()
    // gives them) as one undoable change named `undo_name`, for imports.
    // Rows are padded to the table's width and to Table_Rows_Shown; false,
    // and nothing changed, when there are more than Table_Rows_Max rows.
    bool Replace_Rows(const Grid_Rows& rows, const QString& undo_name);
    void Undo();
    void Redo();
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
    // The status line after a paste, and any other line there (an export's
    // or an import's); the next change clears it.
    void Show_Paste_Status(int pasted, int cut, int refused);
    void Show_Status(const QString& text);

    // The editing keys: undo, redo, clipboard, row buttons and, from the
    // grid only, Delete/Backspace on the selection. True when consumed.
    bool Edit_Key(QKeyEvent* event, bool from_grid);
    bool Table_Key_Press(int key);  // Enter walking the cells; true when consumed
    void Cell_Double_Clicked(int row, int column);
    QString Cell_Hint(int row, int column) const;
    // Writes an open cell editor's text into its cell and closes it.
    void Finish_Cell_Edit();
    // Makes `row` (1-based, clamped to the grid) the current row now.
    void Make_Row_Current(int row);

signals:
    // Any cell changed, or the whole table was replaced.
    void Rows_Changed();
    // Another cell became the current one.
    void Current_Changed();

private:
    void Build_Grid();
    // The current grid row when it is a table row.
    std::optional<int> Current_Data_Row() const;
    // Runs `change` on the table's rows and, when it changed anything,
    // makes that one change of the table and one undoable step named `name`.
    void Record(const QString& name, const std::function<void(Grid_Rows& rows)>& change);
    bool Cell_Edit_Request(int column, int grid_row, const QString& text);

    const Frame_Table_Kind& kind_;
    const Workspace& workspace_;
    const Text_Table& texts_;
    Copy_Buffer& copy_buffer_;
    Dialogs& dialogs_;
    QWidget& window_;
    Frame_Table_Model* model_ = nullptr;
    Frame_View_Model* view_model_ = nullptr;
    Frame_Table_Delegate* delegate_ = nullptr;
    QTableView* sga = nullptr;
    std::unique_ptr<Grid> grid_;
    QUndoStack* undo_stack_ = nullptr;
    bool row_copied_ = false;
    // The columns' own widths (the model's, or as the user dragged them);
    // a wider view spreads its room over them in proportion.
    std::vector<int> column_widths_;
    double spread_ = 1.0;
    bool spreading_ = false;
    void Spread_Columns();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    Image_Button* Btn_DelRow = nullptr;
    Image_Button* Btn_InsRow = nullptr;
    Image_Button* Btn_CopyRow = nullptr;
    Image_Button* Btn_PasteRow = nullptr;
    Image_Button* Btn_Undo = nullptr;
    Image_Button* Btn_Redo = nullptr;
    QLabel* L_Edit_Status = nullptr;
    // Undo names and status texts, taken in Apply_Texts like the other texts.
    struct Edit_Texts {
        QString edit_cell, delete_row, insert_row, paste_row, paste_cells, empty_cells;
        QString pasted, cut, refused;
    } edit_texts_;
};

}  // namespace kt
