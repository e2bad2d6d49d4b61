#include "ui/tables/frame_grid_cell.hpp"
#include "core/texts/text_slots.hpp"
#include "ui/tables/frame_table_window.hpp"

#include "core/documents/byte_limit.hpp"
#include "core/j1939/array_offsets.hpp"
#include "core/tables/copy_buffer.hpp"
#include "core/tables/row_operations.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "ui/base/busy_cursor.hpp"
#include "ui/base/ports.hpp"
#include "ui/base/write_refusal.hpp"
#include "ui/base/window_look.hpp"
#include "ui/base/window_placement.hpp"
#include "ui/tables/frame_table_delegate.hpp"
#include "ui/tables/frame_table_model.hpp"
#include "ui/tables/frame_view_model.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QTableView>
#include <QUndoStack>
#include <QVBoxLayout>

#include <functional>

namespace kt {

namespace common_slot = text_slot::common;
namespace frames_slot = text_slot::frame_tables;
namespace {

// Wide enough for the data columns with the offset column, and the buttons.
constexpr int Client_Width = 940;
constexpr int Client_Height = 391;  // the grid's room, with two button rows
constexpr int Row_Height = 21;
constexpr int Status_Height = 20;

// Tahoma, with the usual sans-serif faces where it isn't installed.
QFont Table_Font() {
    QFont font = Window_Font(11);
    QStringList families = font.families();
    families.prepend(QStringLiteral("Tahoma"));
    font.setFamilies(families);
    return font;
}

// The grid control: hands every key press to the window first.
class Frame_Table_View final : public QTableView {
public:
    using QTableView::QTableView;
    std::function<bool(int key)> key_press;
    std::function<bool(QKeyEvent* event)> edit_key;

    // Writes the open editor's text into its cell and closes it.
    void Finish_Edit() {
        if (state() != EditingState) return;
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Undo, redo, the clipboard, the row buttons' keys and Delete or
        // Backspace on a selection (it empties the cells, list cells
        // included); an open editor has had the keys it uses already.
        if (edit_key && edit_key(event)) {
            event->accept();
            return;
        }
        int key = 0;
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            key = Enter_Key;
        } else if (!event->text().isEmpty()) {
            key = event->text().at(0).unicode();
        }
        if (key_press && key_press(key)) {
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }
};

// The model and the view's current cell as a Grid.
class View_Grid final : public Grid {
public:
    View_Grid(Frame_Table_Model& model, QTableView& view) : model_(model), view_(view) {}

    int Column_Count() const override { return model_.columnCount(); }
    int Row_Count() const override { return model_.rowCount() + 1; }
    QString cell(int column, int row) const override { return model_.Cell(column, row); }
    void Set_Cell(int column, int row, const QString& text) override { model_.Set_Cell(column, row, text); }
    bool Is_Check_Box_Column(int column) const override {
        return column > 0 && column < Column_Count() && model_.column(column).editor == Editor_Kind::Check_Box;
    }
    int Current_Column() const override {
        const QModelIndex current = view_.currentIndex();
        return current.isValid() ? current.column() : 0;
    }
    int Current_Row() const override {
        const QModelIndex current = view_.currentIndex();
        return current.isValid() ? grid_cell::Grid_Row(current) : 0;
    }
    void Set_Current_Cell(int column, int row) override {
        // The view shows the table through its own model (with the offset
        // column), whose indexes it takes.
        const QModelIndex target = grid_cell::Index(*view_.model(), column, row);
        if (!target.isValid()) return;
        view_.setCurrentIndex(target);
        // A hidden view has no size yet to scroll against.
        if (view_.isVisible()) view_.scrollTo(target);
    }

private:
    Frame_Table_Model& model_;
    QTableView& view_;
};

// The row operations' message boxes go to the window's dialogs.
class Window_Prompts final : public Row_Prompts {
public:
    Window_Prompts(Dialogs& dialogs, QWidget* parent) : dialogs_(dialogs), parent_(parent) {}
    bool Ask_Yes_No(const QString& text) override { return dialogs_.Ask_Yes_No(parent_, text); }
    void Show_Error(const QString& text) override { dialogs_.Error(parent_, text); }

private:
    Dialogs& dialogs_;
    QWidget* parent_;
};

}  // namespace

Frame_Table_Window::Frame_Table_Window(const Frame_Table_Kind& kind, Workspace& workspace,
                                       const Text_Table& texts, Copy_Buffer& copy_buffer, Dialogs& dialogs,
                                       File_Chooser& files, QWidget* parent)
    : Modal_Dialog(parent),
      kind_(kind),
      workspace_(workspace),
      texts_(texts),
      copy_buffer_(copy_buffer),
      dialogs_(dialogs),
      files_(files) {
    setObjectName(QString::fromLatin1(kind_.object_name));
    Apply_Window_Look(this);
    setFont(Table_Font());
    Set_Resizable_Client_Size(this, Client_Width, Client_Height);

    P_Title = new Title_Area(this);
    P_Title->setFixedHeight(Title_Area::Height);

    Build_Grid();

    // The status lines: bytes used at the left, the current row's names
    // after them; below, at the right, what the last paste did.
    auto* status = new QWidget(this);
    status->setObjectName(QStringLiteral("P_Status"));
    status->setFixedHeight(2 * Status_Height);
    L_Bytes_Used = new QLabel(status);
    L_Bytes_Used->setObjectName(QStringLiteral("L_Bytes_Used"));
    L_Bytes_Used->setContentsMargins(16, 0, 16, 0);
    L_Row_Names = new QLabel(status);
    L_Row_Names->setObjectName(QStringLiteral("L_Row_Names"));
    L_Row_Names->setContentsMargins(0, 0, 16, 0);
    // Takes the room the bytes leave; a long name never widens the window.
    L_Row_Names->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* status_layout = new QGridLayout(status);
    status_layout->setContentsMargins(0, 0, 0, 0);
    status_layout->setSpacing(0);
    status_layout->addWidget(L_Bytes_Used, 0, 0);
    status_layout->addWidget(L_Row_Names, 0, 1);
    status_layout->setColumnStretch(1, 1);

    Build_Buttons();
    Build_Undo();
    status_layout->addWidget(L_Edit_Status, 1, 0, 1, 2);
    Build_J1939_Parts();
    Build_Exchange();
    Build_Signals();
    Build_Survey();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(P_Title);
    layout->addWidget(sga, 1);
    layout->addWidget(status);
    layout->addWidget(P_Button);

    Apply_Texts();
    Update_Bytes_Used();
}

Frame_Table_Window::~Frame_Table_Window() = default;

void Frame_Table_Window::Build_Grid() {
    model_ = new Frame_Table_Model(kind_.columns, this);
    view_model_ = new Frame_View_Model(*model_, kind_, this);
    auto* view = new Frame_Table_View(this);
    sga = view;
    sga->setObjectName(QStringLiteral("sga"));
    sga->setModel(view_model_);
    delegate_ = new Frame_Table_Delegate(*model_, sga);
    sga->setItemDelegate(delegate_);
    grid_ = std::make_unique<View_Grid>(*model_, *sga);

    sga->setShowGrid(true);
    sga->setGridStyle(Qt::SolidLine);
    sga->setSelectionMode(QAbstractItemView::ExtendedSelection);
    sga->setSelectionBehavior(QAbstractItemView::SelectItems);
    sga->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    sga->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sga->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sga->setWordWrap(false);
    sga->setCornerButtonEnabled(false);
    sga->verticalHeader()->hide();
    sga->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sga->verticalHeader()->setDefaultSectionSize(Row_Height);
    sga->verticalHeader()->setMinimumSectionSize(Row_Height);

    QHeaderView* header = sga->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->setHighlightSections(false);
    header->setSectionsClickable(true);
    header->setMinimumSectionSize(8);
    for (int c = 0; c < model_->columnCount(); ++c) sga->setColumnWidth(c, model_->column(c).width);

    // A header click selects nothing and leaves the current cell where it
    // is, so the row buttons keep acting on the row the user was in.
    disconnect(header, &QHeaderView::sectionPressed, sga, nullptr);
    disconnect(header, &QHeaderView::sectionEntered, sga, nullptr);

    // A double click on a header cell, its dividing line included, follows
    // the auto-size setting instead of the view's own fitting.
    disconnect(header, &QHeaderView::sectionHandleDoubleClicked, sga, nullptr);
    connect(header, &QHeaderView::sectionHandleDoubleClicked, this,
            [this](int column) { Cell_Double_Clicked(0, column); });
    connect(header, &QHeaderView::sectionDoubleClicked, this,
            [this](int column) { Cell_Double_Clicked(0, column); });
    connect(sga, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        Cell_Double_Clicked(grid_cell::Grid_Row(index), index.column());
    });

    view->key_press = [this](int key) { return Table_Key_Press(key); };
    view->edit_key = [this](QKeyEvent* event) { return Edit_Key(event, true); };
    model_->edit_request = [this](int column, int grid_row, const QString& text) {
        return Cell_Edit_Request(column, grid_row, text);
    };
    delegate_->enter_pressed = [this] { return Table_Key_Press(Enter_Key); };

    connect(model_, &QAbstractItemModel::dataChanged, this, [this] {
        Update_Bytes_Used();
        Update_J1939();
    });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        Update_Bytes_Used();
        Update_J1939();
    });
}

void Frame_Table_Window::Build_Buttons() {
    P_Button = Make_Button_Panel(this);
    // Two rows: the table's own buttons, then the exchange with files.
    P_Button->setFixedHeight(2 * Button_Panel_Height - 6);
    P_Button->setFont(Window_Font(11));

    constexpr int top = 6;
    Add_Buttons({
        {&Btn_OK, "Btn_OK", "ok", {16, top, 110, 28}, &Frame_Table_Window::Accept},
        {&Btn_Cancel, "Btn_Cancel", "cancel", {134, top, 110, 28}, &Frame_Table_Window::Cancel},
        {&Btn_DelRow, "Btn_DelRow", "row_delete", {252, top, 110, 28}, &Frame_Table_Window::Delete_Rows},
        {&Btn_InsRow, "Btn_InsRow", "row_insert", {370, top, 110, 28}, &Frame_Table_Window::Insert_Blank_Row},
        {&Btn_CopyRow, "Btn_CopyRow", "row_copy", {488, top, 110, 28}, &Frame_Table_Window::Copy_Rows},
        {&Btn_PasteRow, "Btn_PasteRow", "row_paste", {606, top, 110, 28}, &Frame_Table_Window::Paste_Rows},
    });
}

void Frame_Table_Window::Add_Buttons(std::initializer_list<Panel_Button> buttons, Image_Button::Kind kind) {
    for (const Panel_Button& b : buttons) {
        auto* button = new Image_Button(P_Button, QString::fromLatin1(b.icon), kind);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setFont(Window_Font(11));
        Place(button, b.place.left(), b.place.top(), b.place.width(), b.place.height());
        connect(button, &QPushButton::clicked, this, b.handler);
        *b.button = button;
    }
}

void Frame_Table_Window::Apply_Texts() {
    setWindowTitle(texts_.text(kind_.caption_text));
    P_Title->Set_Description(texts_.text(kind_.description_text));

    Image_Button* const buttons[] = {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow};
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        const QString hint = texts_.text(kind_.button_hints[i]);
        buttons[i]->setText(texts_.text(kind_.button_texts[i]));
        // Every hint is kept with its button; only some windows show them
        // as tool tips.
        buttons[i]->setAccessibleDescription(hint);
        buttons[i]->Set_Hint(kind_.button_hint_shown[i] ? hint : QString());
    }
    // The row buttons always show their hint with their key.
    const struct {
        Image_Button* button;
        std::size_t hint;
        QKeySequence key;
    } row_keys[] = {
        {Btn_DelRow, 2, QKeySequence(Qt::CTRL | Qt::Key_D)},
        {Btn_InsRow, 3, QKeySequence(Qt::CTRL | Qt::Key_I)},
        {Btn_CopyRow, 4, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
        {Btn_PasteRow, 5, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)},
    };
    for (const auto& k : row_keys) {
        k.button->Set_Hint(texts_.text(kind_.button_hints[k.hint]) + QStringLiteral(" (") +
                           k.key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
    }
    Apply_Undo_Texts();
    Apply_Exchange_Texts();
    Apply_Signals_Texts();
    Apply_Survey_Texts();

    QStringList headers;
    QStringList hints;
    for (std::size_t c = 0; c < kind_.columns.size(); ++c) {
        headers.append(texts_.text(kind_.columns[c].header_text));
        if (c > 0) hints.append(texts_.text(kind_.columns[c].hint_text));
    }
    model_->Set_Headers(headers);
    model_->Set_Hints(hints);
    // Kept with the other texts: the status line stays in the window's
    // language when the language changes later.
    bytes_used_caption_ = texts_.text(kind_.bytes_used_text);
    bytes_used_texts_ = {texts_.text(frames_slot::Rows_Counted), texts_.text(frames_slot::Rows_Counted_To_End),
                         texts_.text(frames_slot::First_Row_Ends)};
    Update_Bytes_Used();
    Set_J1939_Texts();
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
        dbc_names_.reset();
        view_model_->Set_More_Pgn_Names({});
    }
    const int old_column = same_configuration ? grid_->Current_Column() : 0;
    const int old_row = same_configuration ? grid_->Current_Row() : 0;

    byte_limit_ = Read_Byte_Limit(workspace_.Active_Configuration().ParGen, kind_.limit_key);
    Do_Copy = false;
    undo_stack_->clear();
    L_Edit_Status->clear();
    model_->Clear();
    const auto loaded = Load_Stamped(workspace_.Active_Configuration().*kind_.document, kind_.load);
    if (!loaded) {
        row_on_show_ = 0;
        dialogs_.Error(this, loaded.error().message);
        return false;
    }
    document_read_ = loaded->stamp;
    model_->Set_Rows(loaded->value);
    loaded_rows_ = model_->Rows();

    // Reloading the model forgets the current cell; keep the one the user
    // left, or start at the first data cell.
    if (old_column > 0 && old_row > 0) {
        grid_->Set_Current_Cell(old_column, old_row);
    } else {
        grid_->Set_Current_Cell(1, 1);
    }
    // The row asked for (Set_Row_On_Show) goes before both, once.
    if (row_on_show_ > 0) Make_Row_Current(row_on_show_);
    row_on_show_ = 0;
    Load_Signal_Files();
    // The offsets follow the limit read above, even when no cell changed.
    Update_J1939();
    return true;
}

Grid_Rows Frame_Table_Window::Rows() const {
    return model_->Rows();
}

Check_Outcome Frame_Table_Window::Check_Table() const {
    return kind_.check(model_->Rows(), byte_limit_, texts_);
}

void Frame_Table_Window::Accept() {
    if (const Check_Outcome failure = Check_Table()) {
        dialogs_.Error(this, *failure);
        return;
    }
    const Grid_Rows rows = model_->Rows();

    // The document ends at the first row without its key field; anything
    // typed from there on would be dropped without a word, so ask first.
    const int end = kind_.save_end(rows);
    if (end < model_->rowCount() && Any_Row_In_Use(*grid_, end + 1) &&
        !dialogs_.Ask_Yes_No(this, texts_.text(kind_.unsaved_rows_text))) {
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
    if (Edit_Key(event, false)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Frame_Table_Window::Cancel() {
    reject();
}

bool Frame_Table_Window::Table_Changed() const {
    return model_->Rows() != loaded_rows_;
}

void Frame_Table_Window::reject() {
    // Cancel and the close box ask before a changed table is dropped, as
    // Set Communication does.
    Finish_Cell_Edit();
    if (Table_Changed() && !dialogs_.Ask_Yes_No(this, texts_.text(common_slot::Leave_Unsaved))) return;
    Modal_Dialog::reject();
}

std::optional<int> Frame_Table_Window::Current_Data_Row() const {
    const int row = grid_->Current_Row();
    if (row > 0 && row < grid_->Row_Count()) return row;
    return std::nullopt;
}

void Frame_Table_Window::Delete_Rows() {
    const std::optional<int> current = Current_Data_Row();
    if (!current) return;
    const int row = *current;
    if (dialogs_.Ask_Yes_No(this, texts_.text(kind_.delete_question_text) + QString::number(row))) {
        Record(edit_texts_.delete_row.arg(row), [this, row] { Delete_Row(row, *grid_); });
    }
}

void Frame_Table_Window::Insert_Blank_Row() {
    const std::optional<int> current = Current_Data_Row();
    if (!current) return;
    const int row = *current;
    // The shift would push the last row out: when it holds anything, grow
    // the table by one row instead, up to its limit; a full table refuses
    // the insertion.
    if (model_->Row_Has_Text(model_->rowCount()) && model_->rowCount() >= Table_Rows_Max) {
        dialogs_.Error(this, texts_.text(kind_.table_full_text) + QString::number(Table_Rows_Max));
        return;
    }
    Record(edit_texts_.insert_row.arg(row), [this, row] {
        if (model_->Row_Has_Text(model_->rowCount())) model_->Append_Row();
        Insert_Row(row, *grid_);
    });
}

void Frame_Table_Window::Copy_Rows() {
    const std::optional<int> current = Current_Data_Row();
    if (!current) return;
    const int row = *current;
    Copy_Row(*grid_, row, copy_buffer_);
    Do_Copy = true;
}

void Frame_Table_Window::Paste_Rows() {
    const std::optional<int> current = Current_Data_Row();
    if (!current) return;
    const int row = *current;
    Window_Prompts prompts(dialogs_, this);
    Record(edit_texts_.paste_row.arg(row),
           [&] { Paste_Row(*grid_, row, Do_Copy, copy_buffer_, texts_, prompts); });
}

void Frame_Table_Window::Finish_Cell_Edit() {
    static_cast<Frame_Table_View*>(sga)->Finish_Edit();
}

bool Frame_Table_Window::Table_Key_Press(int key) {
    return Jump_On_Enter(*grid_, key, workspace_.Current_Settings().enable_jump_field_tables);
}

void Frame_Table_Window::Cell_Double_Clicked(int row, int column) {
    if (Auto_Size_On_Double_Click(row, workspace_.Current_Settings().double_click_auto_size)) {
        sga->resizeColumnToContents(column);
    }
}

QString Frame_Table_Window::Cell_Hint(int row, int column) const {
    if (row == 0 && column == view_model_->Offset_Column())
        return view_model_->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
    return model_->Grid_Hint(row, column);
}

void Frame_Table_Window::Update_Bytes_Used() {
    if (L_Bytes_Used == nullptr || model_ == nullptr || grid_ == nullptr) return;
    // The count is the offset column's placement: the bytes up to the end of
    // the last row placed, every row before the table's end counted as the
    // image places it. It says which rows it counts and, when text follows,
    // the row without a PGN that ends the table there.
    const std::vector<j1939::Row_Place> places = kind_.places(model_->Rows(), byte_limit_);
    const std::uint32_t used = places.empty() ? 0u : places.back().first + places.back().bytes.advance;
    QString text =
        bytes_used_caption_ + QString::number(used) + QStringLiteral(" / ") + QString::number(byte_limit_);
    const int placed = static_cast<int>(places.size());
    const bool text_after = placed < model_->rowCount() && Any_Row_In_Use(*grid_, placed + 1);
    if (text_after) {
        text += QStringLiteral("  ") + (placed > 0 ? bytes_used_texts_.counted_to_end.arg(placed).arg(placed + 1)
                                                   : bytes_used_texts_.first_row_ends);
    } else if (placed > 0) {
        text += QStringLiteral("  ") + bytes_used_texts_.counted.arg(placed);
    }
    L_Bytes_Used->setText(text);
}

}  // namespace kt
