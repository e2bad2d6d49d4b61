#include "ui/tables/frame_table_window.hpp"

#include "core/documents/byte_limit.hpp"
#include "core/tables/row_operations.hpp"
#include "core/texts/text_slots.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "ui/base/busy_cursor.hpp"
#include "ui/base/ports.hpp"
#include "ui/base/window_look.hpp"
#include "ui/base/window_placement.hpp"
#include "ui/base/write_refusal.hpp"
#include "ui/tables/frame_j1939_status.hpp"
#include "ui/tables/frame_panel_button.hpp"
#include "ui/tables/frame_table_editor.hpp"
#include "ui/tables/frame_table_exchange.hpp"

#include <QGridLayout>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace kt {

namespace common_slot = text_slot::common;
namespace {

// Wide enough for the data columns with the offset column, and the buttons.
constexpr int Client_Width = 940;
constexpr int Status_Height = 20;
// Rows the grid shows when the window opens, where the screen has room.
constexpr int Rows_Shown_At_Opening = 20;

// Tahoma, with the usual sans-serif faces where it isn't installed.
QFont Table_Font() {
    QFont font = Window_Font(11);
    QStringList families = font.families();
    families.prepend(QStringLiteral("Tahoma"));
    font.setFamilies(families);
    return font;
}

}  // namespace

Frame_Table_Window::Frame_Table_Window(const Frame_Table_Kind& kind, Workspace& workspace,
                                       const Text_Table& texts, Copy_Buffer& copy_buffer, Dialogs& dialogs,
                                       File_Chooser& files, QWidget* parent)
    : Modal_Dialog(parent), kind_(kind), workspace_(workspace), texts_(texts), dialogs_(dialogs) {
    setObjectName(QString::fromLatin1(kind_.object_name));
    Apply_Window_Look(this);
    setFont(Table_Font());
    Set_Resizable_Client_Size(this, Client_Width, Title_Area::Height);

    P_Title = new Title_Area(this);
    P_Title->setFixedHeight(Title_Area::Height);

    editor_ = new Frame_Table_Editor(kind_, workspace_, texts_, copy_buffer, dialogs_, *this);

    // The status lines: bytes used and the current row's names; below, at
    // the right, what the last paste or import did.
    auto* status = new QWidget(this);
    status->setObjectName(QStringLiteral("P_Status"));
    status->setFixedHeight(2 * Status_Height);
    auto* status_lines = new QGridLayout(status);
    status_lines->setContentsMargins(0, 0, 0, 0);
    status_lines->setSpacing(0);
    status_lines->setColumnStretch(1, 1);

    // Two rows of buttons: the table's own, then the exchange with files.
    P_Button = Make_Button_Panel(this);
    P_Button->setFixedHeight(2 * Button_Panel_Height - 6);
    P_Button->setFont(Window_Font(11));
    Btn_OK = Add_Panel_Button(*P_Button, "Btn_OK", "ok", {16, 6, 110, 28});
    Btn_Cancel = Add_Panel_Button(*P_Button, "Btn_Cancel", "cancel", {134, 6, 110, 28});
    connect(Btn_OK, &QPushButton::clicked, this, &Frame_Table_Window::Accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &Frame_Table_Window::Cancel);
    // Ctrl+Enter is OK; Enter stays the grid's, Escape the cell editor's.
    Set_Dialog_Buttons(Btn_OK, nullptr);

    editor_->Add_Controls(*P_Button, *status_lines);
    status_ = new Frame_J1939_Status(kind_, workspace_, texts_, files, *editor_, *this, *P_Button, *status_lines);
    exchange_ = new Frame_Table_Exchange(kind_, workspace_, texts_, dialogs_, files, *editor_, *status_, *this,
                                         *P_Button);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(P_Title);
    layout->addWidget(&editor_->View(), 1);
    layout->addWidget(status);
    layout->addWidget(P_Button);
    Lay_Out_Panel_Buttons(*P_Button);

    Apply_Texts();
    // Opening size: the buttons' width, and the grid's rows as far as the
    // screen allows (Show_Modal fits the window to its screen).
    resize(std::max(Client_Width, minimumSizeHint().width()),
           Title_Area::Height + editor_->Height_For_Rows(Rows_Shown_At_Opening) + status->height() +
               P_Button->height());
}

Frame_Table_Window::~Frame_Table_Window() = default;

void Frame_Table_Window::Apply_Texts() {
    setWindowTitle(texts_.Text(kind_.caption_text));
    P_Title->Set_Description(texts_.Text(kind_.description_text));
    // Every hint is kept with its button; only some windows show them as
    // tool tips.
    Image_Button* const buttons[] = {Btn_OK, Btn_Cancel};
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        const QString hint = texts_.Text(kind_.button_hints[i]);
        buttons[i]->setText(texts_.Text(kind_.button_texts[i]));
        buttons[i]->setAccessibleDescription(hint);
        buttons[i]->Set_Hint(kind_.button_hint_shown[i] ? hint : QString());
    }
    editor_->Apply_Texts();
    exchange_->Apply_Texts();
    status_->Apply_Texts();
}

bool Frame_Table_Window::Reset_For_Opening() {
    // The cell the user left is kept for the same configuration only: one
    // newly opened starts at its first cell.
    const QString folder = workspace_.Active_Configuration().Folder;
    const bool same_configuration = folder == shown_folder_;
    shown_folder_ = folder;
    if (!same_configuration) {
        // Names of a DBC file imported for another configuration do not
        // name this one's rows.
        status_->Set_Dbc_Names(nullptr);
    }
    Grid& grid = editor_->Cells();
    const int old_column = same_configuration ? grid.Current_Column() : 0;
    const int old_row = same_configuration ? grid.Current_Row() : 0;

    status_->Set_Byte_Limit(Read_Byte_Limit(workspace_.Active_Configuration().ParGen, kind_.limit_key));
    editor_->Clear();
    const auto loaded = Load_Stamped(workspace_.Active_Configuration().*kind_.document, kind_.load);
    if (!loaded) {
        row_on_show_ = 0;
        dialogs_.Error(this, loaded.error().message);
        return false;
    }
    document_read_ = loaded->stamp;
    editor_->Set_Rows(loaded->value);
    loaded_rows_ = editor_->Rows();

    // Reloading the model forgets the current cell; keep the one the user
    // left, or start at the first data cell.
    if (old_column > 0 && old_row > 0) {
        grid.Set_Current_Cell(old_column, old_row);
    } else {
        grid.Set_Current_Cell(1, 1);
    }
    // The row asked for (Set_Row_On_Show) goes before both, once.
    if (row_on_show_ > 0) editor_->Make_Row_Current(row_on_show_);
    row_on_show_ = 0;
    // The offsets follow the limit read above, even when no cell changed.
    status_->Reload_Signals();
    return true;
}

Grid_Rows Frame_Table_Window::Rows() const {
    return editor_->Rows();
}

int Frame_Table_Window::Byte_Limit() const {
    return status_->Byte_Limit();
}

Check_Outcome Frame_Table_Window::Check_Table() const {
    return kind_.check(editor_->Rows(), status_->Byte_Limit(), texts_);
}

void Frame_Table_Window::Accept() {
    if (const Check_Outcome failure = Check_Table()) {
        dialogs_.Error(this, *failure);
        return;
    }
    const Grid_Rows rows = editor_->Rows();

    // The document ends at the first row without its key field; anything
    // typed from there on would be dropped without a word, so ask first.
    const int end = kind_.save_end(rows);
    const Grid& grid = editor_->Cells();
    if (end < grid.Row_Count() - 1 && Any_Row_In_Use(grid, end + 1) &&
        !dialogs_.Ask_Yes_No(this, texts_.Text(kind_.unsaved_rows_text))) {
        return;
    }

    // Saved under the configuration's writer lock, and only over the
    // document this window read: what another program wrote since stays.
    const Configuration_Paths& paths = workspace_.Active_Configuration();
    const QString& path = paths.*kind_.document;
    Busy_Cursor busy;
    const Result<Folder_Lock> lock = Folder_Lock::Take(paths.Folder);
    Status saved = lock ? Check_Unchanged(path, document_read_) : Status(lock.error());
    if (saved) saved = kind_.save(path, rows);
    busy.Release();
    if (!saved) {
        dialogs_.Error(this, Write_Refusal_Message(saved.error(), paths.Folder, path, texts_));
        return;
    }
    accept();
}

void Frame_Table_Window::keyPressEvent(QKeyEvent* event) {
    // Escape only ever cancels a cell edit (the editor takes it first); it
    // never closes the window, which would drop the table without asking.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    if (editor_->Edit_Key(event, false)) {
        event->accept();
        return;
    }
    Modal_Dialog::keyPressEvent(event);
}

void Frame_Table_Window::Cancel() {
    reject();
}

bool Frame_Table_Window::Table_Changed() const {
    return editor_->Rows() != loaded_rows_;
}

void Frame_Table_Window::reject() {
    // Cancel and the close box ask before a changed table is dropped, as
    // Set Communication does.
    editor_->Finish_Cell_Edit();
    if (Table_Changed() && !dialogs_.Ask_Yes_No(this, texts_.Text(common_slot::Leave_Unsaved))) return;
    Modal_Dialog::reject();
}

}  // namespace kt
