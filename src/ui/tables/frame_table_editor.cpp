// The frame window's grid and the changes of its rows: cell editing, the
// row buttons, the undo stack (every change one step with a readable name)
// and the system clipboard, through which cells go out and come in as
// tab-separated text, the way spreadsheets exchange them.
#include "ui/tables/frame_table_editor.hpp"

#include "core/tables/cell_block.hpp"
#include "core/tables/copy_buffer.hpp"
#include "core/tables/row_operations.hpp"
#include "core/texts/text_slots.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "ui/base/ports.hpp"
#include "ui/tables/frame_grid_cell.hpp"
#include "ui/tables/frame_panel_button.hpp"
#include "ui/tables/frame_table_delegate.hpp"
#include "ui/tables/frame_table_model.hpp"
#include "ui/tables/frame_table_undo.hpp"
#include "ui/tables/frame_view_model.hpp"

#include <QClipboard>
#include <QGridLayout>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QUndoStack>

#include <algorithm>
#include <climits>

namespace kt {

namespace edit_slot = text_slot::table_edit;
namespace {

constexpr int Row_Height = 21;
constexpr int Offset_Column_Width = 96;

// The grid control: hands every key press to the editor first.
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

    // A click on the cell that is already current opens its editor after
    // the double-click time, unless a key or a second click comes first.
    // (Qt's own delayed edit would open the editor over an edit a key had
    // just started, and the key would be lost.)
    QTimer click_edit;
    void Edit_Clicked_Cell() {
        if (state() != EditingState && currentIndex().isValid()) edit(currentIndex());
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        click_edit.stop();
        const QModelIndex at = indexAt(event->position().toPoint());
        clicked_current_ = event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier &&
                           at.isValid() && at == currentIndex() && state() != EditingState;
        QTableView::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QTableView::mouseReleaseEvent(event);
        if (clicked_current_ && indexAt(event->position().toPoint()) == currentIndex())
            click_edit.start(QApplication::doubleClickInterval());
        clicked_current_ = false;
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        click_edit.stop();
        QTableView::mouseDoubleClickEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        click_edit.stop();
        // Ctrl+Enter is the window's (OK), not the grid's Enter.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            event->modifiers().testFlag(Qt::ControlModifier)) {
            event->ignore();
            return;
        }
        // Tab walks the cells; Ctrl+Tab and Ctrl+Shift+Tab leave the grid
        // for the window's buttons, as in other controls that keep Tab.
        if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
            event->modifiers().testFlag(Qt::ControlModifier)) {
            const bool back = event->key() == Qt::Key_Backtab || event->modifiers().testFlag(Qt::ShiftModifier);
            QWidget::focusNextPrevChild(!back);
            event->accept();
            return;
        }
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

private:
    bool clicked_current_ = false;
};

// The model and the view's current cell as a Grid.
class View_Grid final : public Grid {
public:
    View_Grid(Frame_Table_Model& model, QTableView& view) : model_(model), view_(view) {}

    int Column_Count() const override { return model_.columnCount(); }
    int Row_Count() const override { return model_.rowCount() + 1; }
    QString Cell(int column, int row) const override { return model_.Cell(column, row); }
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

// Rows about to become the table, as a Grid for the row operations: the
// header, the numbers and the check-box columns are the table's.
class Rows_Grid final : public Grid {
public:
    Rows_Grid(Grid_Rows& rows, const Grid& table) : rows_(rows), table_(table) {}

    int Column_Count() const override { return table_.Column_Count(); }
    int Row_Count() const override { return static_cast<int>(rows_.size()) + 1; }
    QString Cell(int column, int row) const override {
        if (row == 0 || column == 0) return table_.Cell(column, row);
        if (row < 1 || row >= Row_Count() || column < 1) return {};
        return rows_[static_cast<std::size_t>(grid_cell::Model_Row(row))].value(column - 1);
    }
    void Set_Cell(int column, int row, const QString& text) override {
        if (row < 1 || row >= Row_Count() || column < 1 || column >= Column_Count()) return;
        QStringList& cells = rows_[static_cast<std::size_t>(grid_cell::Model_Row(row))];
        if (cells.size() < column) cells.resize(column);
        cells[column - 1] = text;
    }
    bool Is_Check_Box_Column(int column) const override { return table_.Is_Check_Box_Column(column); }
    int Current_Column() const override { return table_.Current_Column(); }
    int Current_Row() const override { return table_.Current_Row(); }
    // The current cell is the view's; a change sets it when it is shown.
    void Set_Current_Cell(int /*column*/, int /*row*/) override {}

private:
    Grid_Rows& rows_;
    const Grid& table_;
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

// Enough for a long session; the oldest steps go first.
constexpr int Undo_Limit = 500;

QKeySequence Undo_Key() {
    return QKeySequence(Qt::CTRL | Qt::Key_Z);
}
QKeySequence Redo_Key() {
    return QKeySequence(Qt::CTRL | Qt::Key_Y);
}
QKeySequence Redo_Key_2() {
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
}

QString With_Key(const QString& hint, const QList<QKeySequence>& keys) {
    QStringList names;
    for (const QKeySequence& key : keys) names.append(key.toString(QKeySequence::NativeText));
    return hint + QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// How each data column takes a pasted text; columns whose cells the model
// marks neither editable nor checkable are never written.
std::vector<Cell_Kind> Column_Kinds(const Frame_Table_Model& model) {
    std::vector<Cell_Kind> kinds;
    for (int c = 1; c < model.columnCount(); ++c) {
        const Qt::ItemFlags flags = model.flags(model.index(0, c));
        if (!(flags & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) {
            kinds.push_back(Cell_Kind::Read_Only);
        } else if (model.column(c).editor == Editor_Kind::Check_Box) {
            kinds.push_back(Cell_Kind::Check_Box);
        } else if (model.column(c).editor == Editor_Kind::List) {
            kinds.push_back(Cell_Kind::Zero_One);
        } else {
            kinds.push_back(Cell_Kind::Text);
        }
    }
    return kinds;
}

// The selected data cells, or the current cell when nothing is selected.
QModelIndexList Selected_Cells(const QTableView& view) {
    QModelIndexList cells = view.selectionModel()->selectedIndexes();
    if (cells.isEmpty() && view.currentIndex().isValid()) cells.append(view.currentIndex());
    cells.erase(std::remove_if(cells.begin(), cells.end(), [](const QModelIndex& i) { return i.column() < 1; }),
                cells.end());
    return cells;
}

}  // namespace

Frame_Table_Editor::Frame_Table_Editor(const Frame_Table_Kind& kind, const Workspace& workspace,
                                       const Text_Table& texts, Copy_Buffer& copy_buffer, Dialogs& dialogs,
                                       QWidget& window)
    : QObject(&window),
      kind_(kind),
      workspace_(workspace),
      texts_(texts),
      copy_buffer_(copy_buffer),
      dialogs_(dialogs),
      window_(window) {
    Build_Grid();
    undo_stack_ = new QUndoStack(this);
    undo_stack_->setUndoLimit(Undo_Limit);
}

Frame_Table_Editor::~Frame_Table_Editor() = default;

void Frame_Table_Editor::Add_Controls(QWidget& panel, QGridLayout& status_lines) {
    constexpr int top = 6;
    const struct {
        Image_Button** button;
        const char* name;
        const char* icon;
        QRect place;
        void (Frame_Table_Editor::*handler)();
    } row_buttons[] = {
        {&Btn_DelRow, "Btn_DelRow", "row_delete", {252, top, 110, 28}, &Frame_Table_Editor::Delete_Rows},
        {&Btn_InsRow, "Btn_InsRow", "row_insert", {370, top, 110, 28}, &Frame_Table_Editor::Insert_Blank_Row},
        {&Btn_CopyRow, "Btn_CopyRow", "row_copy", {488, top, 110, 28}, &Frame_Table_Editor::Copy_Rows},
        {&Btn_PasteRow, "Btn_PasteRow", "row_paste", {606, top, 110, 28}, &Frame_Table_Editor::Paste_Rows},
    };
    for (const auto& b : row_buttons) {
        *b.button = Add_Panel_Button(panel, b.name, b.icon, b.place);
        connect(*b.button, &QPushButton::clicked, this, b.handler);
    }

    Btn_Undo = Add_Panel_Button(panel, "Btn_Undo", "undo", {724, top, 30, 28}, Image_Button::Kind::Picture_Only);
    Btn_Redo = Add_Panel_Button(panel, "Btn_Redo", "redo", {758, top, 30, 28}, Image_Button::Kind::Picture_Only);
    connect(Btn_Undo, &QPushButton::clicked, this, &Frame_Table_Editor::Undo);
    connect(Btn_Redo, &QPushButton::clicked, this, &Frame_Table_Editor::Redo);
    // After a row button the keys go to the grid again, at the cell the
    // button acted on: F2, typing and Space edit there instead of pressing
    // the button once more.
    for (Image_Button* button : {Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow, Btn_Undo, Btn_Redo})
        connect(button, &QPushButton::clicked, this, [this] { sga->setFocus(Qt::OtherFocusReason); });
    Btn_Undo->setEnabled(false);
    Btn_Redo->setEnabled(false);
    connect(undo_stack_, &QUndoStack::canUndoChanged, Btn_Undo, &QWidget::setEnabled);
    connect(undo_stack_, &QUndoStack::canRedoChanged, Btn_Redo, &QWidget::setEnabled);

    L_Edit_Status = new QLabel(&window_);
    L_Edit_Status->setObjectName(QStringLiteral("L_Edit_Status"));
    // The whole width of its line: an import's status can be long.
    L_Edit_Status->setFixedHeight(20);
    L_Edit_Status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    L_Edit_Status->setContentsMargins(0, 0, 16, 0);
    L_Edit_Status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A paste sets its message after its step is pushed; any later step,
    // undo or redo clears it.
    connect(undo_stack_, &QUndoStack::indexChanged, L_Edit_Status, &QLabel::clear);
    status_lines.addWidget(L_Edit_Status, 1, 0, 1, 2);
}

void Frame_Table_Editor::Apply_Texts() {
    // The row buttons: the captions and hints of the window's kind, each
    // hint shown with its key.
    const struct {
        Image_Button* button;
        std::size_t text;
        QKeySequence key;
    } row_keys[] = {
        {Btn_DelRow, 2, QKeySequence(Qt::CTRL | Qt::Key_D)},
        {Btn_InsRow, 3, QKeySequence(Qt::CTRL | Qt::Key_I)},
        {Btn_CopyRow, 4, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
        {Btn_PasteRow, 5, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)},
    };
    for (const auto& k : row_keys) {
        const QString hint = texts_.Text(kind_.button_hints[k.text]);
        k.button->setText(texts_.Text(kind_.button_texts[k.text]));
        k.button->setAccessibleDescription(hint);
        k.button->Set_Hint(hint + QStringLiteral(" (") + k.key.toString(QKeySequence::NativeText) +
                           QLatin1Char(')'));
    }

    Btn_Undo->Set_Hint(With_Key(texts_.Text(edit_slot::Undo_Hint), {Undo_Key()}));
    Btn_Redo->Set_Hint(With_Key(texts_.Text(edit_slot::Redo_Hint), {Redo_Key(), Redo_Key_2()}));
    Btn_Undo->setAccessibleName(texts_.Text(edit_slot::Undo_Hint));
    Btn_Redo->setAccessibleName(texts_.Text(edit_slot::Redo_Hint));
    edit_texts_.edit_cell = texts_.Text(edit_slot::Edit_Cell);
    edit_texts_.delete_row = texts_.Text(edit_slot::Delete_Row);
    edit_texts_.insert_row = texts_.Text(edit_slot::Insert_Row);
    edit_texts_.paste_row = texts_.Text(edit_slot::Paste_Row);
    edit_texts_.paste_cells = texts_.Text(edit_slot::Paste_Cells);
    edit_texts_.empty_cells = texts_.Text(edit_slot::Empty_Cells);
    edit_texts_.pasted = texts_.Text(edit_slot::Pasted);
    edit_texts_.cut = texts_.Text(edit_slot::Cut);
    edit_texts_.refused = texts_.Text(edit_slot::Refused);

    QStringList headers;
    QStringList hints;
    for (std::size_t c = 0; c < kind_.columns.size(); ++c) {
        headers.append(texts_.Text(kind_.columns[c].header_text));
        if (c > 0) hints.append(texts_.Text(kind_.columns[c].hint_text));
    }
    model_->Set_Headers(headers);
    model_->Set_Hints(hints);
}

void Frame_Table_Editor::Clear() {
    row_copied_ = false;
    undo_stack_->clear();
    L_Edit_Status->clear();
    model_->Clear();
}

void Frame_Table_Editor::Set_Rows(const Grid_Rows& rows) {
    model_->Set_Rows(rows);
}

const Grid_Rows& Frame_Table_Editor::Rows() const {
    return model_->Rows();
}

void Frame_Table_Editor::Make_Row_Current(int row) {
    if (model_->rowCount() < 1) return;
    row = std::clamp(row, 1, model_->rowCount());
    // Stay in the column the user was in when it is a data column.
    int column = grid_->Current_Column();
    if (column < 1 || column >= model_->columnCount()) column = 1;
    grid_->Set_Current_Cell(column, row);
    if (window_.isVisible()) {
        sga->scrollTo(sga->currentIndex());
        sga->setFocus();
    }
}

void Frame_Table_Editor::Build_Grid() {
    model_ = new Frame_Table_Model(kind_.columns, this);
    view_model_ = new Frame_View_Model(*model_, kind_, this);
    auto* view = new Frame_Table_View(&window_);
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
                         QAbstractItemView::AnyKeyPressed);
    view->click_edit.setSingleShot(true);
    connect(&view->click_edit, &QTimer::timeout, view, &Frame_Table_View::Edit_Clicked_Cell);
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

    connect(model_, &Frame_Table_Model::Rows_Changed, this, &Frame_Table_Editor::Rows_Changed);

    // The offset column is painted and pointed at with the plain delegate:
    // the table's own editors are for its data columns only.
    const int offsets = view_model_->Offset_Column();
    sga->setItemDelegateForColumn(offsets, new QStyledItemDelegate(sga));
    sga->setColumnWidth(offsets, Offset_Column_Width);

    // The columns widen with the window; a column the user sets keeps its
    // share.
    for (int c = 0; c < header->count(); ++c) column_widths_.push_back(header->sectionSize(c));
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (spreading_ || column < 0 || column >= static_cast<int>(column_widths_.size())) return;
        column_widths_[static_cast<std::size_t>(column)] = std::max(1, static_cast<int>(size / spread_));
    });
    sga->viewport()->installEventFilter(this);
    connect(sga->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &Frame_Table_Editor::Current_Changed);
}

int Frame_Table_Editor::Height_For_Rows(int rows) const {
    return sga->horizontalHeader()->sizeHint().height() + rows * Row_Height + 2 * sga->frameWidth();
}

void Frame_Table_Editor::Spread_Columns() {
    int total = 0;
    for (const int width : column_widths_) total += width;
    const int room = sga->viewport()->width();
    spread_ = total > 0 && room > total ? static_cast<double>(room) / total : 1.0;
    spreading_ = true;
    int used = 0;
    for (std::size_t c = 0; c < column_widths_.size(); ++c) {
        // The last column takes what rounding left over.
        const bool last = c + 1 == column_widths_.size();
        const int width = last && spread_ > 1.0 ? room - used : static_cast<int>(column_widths_[c] * spread_);
        sga->setColumnWidth(static_cast<int>(c), width);
        used += width;
    }
    spreading_ = false;
}

bool Frame_Table_Editor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sga->viewport() && event->type() == QEvent::Resize) Spread_Columns();
    return QObject::eventFilter(watched, event);
}

std::optional<int> Frame_Table_Editor::Current_Data_Row() const {
    const int row = grid_->Current_Row();
    if (row > 0 && row < grid_->Row_Count()) return row;
    return std::nullopt;
}

void Frame_Table_Editor::Delete_Rows() {
    const std::optional<int> current = Current_Data_Row();
    if (!current) return;
    const int row = *current;
    if (dialogs_.Ask_Yes_No(&window_, texts_.Text(kind_.delete_question_text) + QString::number(row))) {
        // The rows below move up; an empty row takes the last place.
        Record(edit_texts_.delete_row.arg(row), [row](Grid_Rows& rows) {
            QStringList empty;
            empty.resize(rows.back().size());
            rows.erase(rows.begin() + grid_cell::Model_Row(row));
            rows.push_back(empty);
        });
    }
}

void Frame_Table_Editor::Insert_Blank_Row() {
    const std::optional<int> current = Current_Data_Row();
    if (!current) return;
    const int row = *current;
    // The shift would push the last row out: when it holds anything, grow
    // the table by one row instead, up to its limit; a full table refuses
    // the insertion.
    const bool grow = model_->Row_Has_Text(model_->rowCount());
    if (grow && model_->rowCount() >= Table_Rows_Max) {
        dialogs_.Error(&window_, texts_.Text(kind_.table_full_text) + QString::number(Table_Rows_Max));
        return;
    }
    Record(edit_texts_.insert_row.arg(row), [row, grow](Grid_Rows& rows) {
        QStringList empty;
        empty.resize(rows.back().size());
        rows.insert(rows.begin() + grid_cell::Model_Row(row), empty);
        if (!grow) rows.pop_back();
    });
}

void Frame_Table_Editor::Copy_Rows() {
    const std::optional<int> current = Current_Data_Row();
    if (!current) return;
    const int row = *current;
    Copy_Row(*grid_, row, copy_buffer_);
    row_copied_ = true;
}

void Frame_Table_Editor::Paste_Rows() {
    const std::optional<int> current = Current_Data_Row();
    if (!current) return;
    const int row = *current;
    Window_Prompts prompts(dialogs_, &window_);
    Record(edit_texts_.paste_row.arg(row), [&](Grid_Rows& rows) {
        Rows_Grid grid(rows, *grid_);
        Paste_Row(grid, row, row_copied_, copy_buffer_, texts_, prompts);
    });
}

void Frame_Table_Editor::Finish_Cell_Edit() {
    static_cast<Frame_Table_View*>(sga)->Finish_Edit();
}

bool Frame_Table_Editor::Table_Key_Press(int key) {
    return Jump_On_Enter(*grid_, key, workspace_.Current_Settings().enable_jump_field_tables);
}

void Frame_Table_Editor::Cell_Double_Clicked(int row, int column) {
    if (Auto_Size_On_Double_Click(row, workspace_.Current_Settings().double_click_auto_size)) {
        sga->resizeColumnToContents(column);
    }
}

QString Frame_Table_Editor::Cell_Hint(int row, int column) const {
    if (row == 0 && column == view_model_->Offset_Column())
        return view_model_->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
    return model_->Grid_Hint(row, column);
}

void Frame_Table_Editor::Record(const QString& name, const std::function<void(Grid_Rows& rows)>& change) {
    // The change works on a copy of the row list, whose rows stay shared
    // with the table's until written; the table then takes it as one change.
    const QPoint cell(grid_->Current_Column(), grid_->Current_Row());
    Grid_Rows after = model_->Rows();
    change(after);
    if (after == model_->Rows()) return;
    undo_stack_->push(Table_Change(*model_, *grid_, name, model_->Rows(), std::move(after), cell));
}

bool Frame_Table_Editor::Cell_Edit_Request(int column, int grid_row, const QString& text) {
    if (column < 1 || column >= model_->columnCount() || grid_row < 1 || grid_row > model_->rowCount())
        return false;
    const QString before = model_->Cell(column, grid_row);
    if (before == text) return true;
    const QString header = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().simplified();
    undo_stack_->push(Cell_Change(*model_, *grid_, edit_texts_.edit_cell.arg(header).arg(grid_row), column,
                                  grid_row, before, text));
    return true;
}

bool Frame_Table_Editor::Replace_Rows(const Grid_Rows& rows, const QString& undo_name) {
    if (rows.size() > std::size_t{Table_Rows_Max}) return false;
    Finish_Cell_Edit();
    Grid_Rows after = model_->Normalised(rows);
    if (after == model_->Rows()) return true;
    const QPoint cell(grid_->Current_Column(), grid_->Current_Row());
    undo_stack_->push(Table_Change(*model_, *grid_, undo_name, model_->Rows(), std::move(after), cell));
    return true;
}

void Frame_Table_Editor::Undo() {
    Finish_Cell_Edit();
    undo_stack_->undo();
}

void Frame_Table_Editor::Redo() {
    Finish_Cell_Edit();
    undo_stack_->redo();
}

bool Frame_Table_Editor::Edit_Key(QKeyEvent* event, bool from_grid) {
    const QKeyCombination key = event->keyCombination();
    const Qt::KeyboardModifiers mods = key.keyboardModifiers() & ~Qt::KeypadModifier;
    const auto is = [&](Qt::KeyboardModifiers m, Qt::Key k) { return mods == m && key.key() == k; };

    void (Frame_Table_Editor::*action)() = nullptr;
    if (is(Qt::ControlModifier, Qt::Key_Z)) {
        action = &Frame_Table_Editor::Undo;
    } else if (is(Qt::ControlModifier, Qt::Key_Y) || is(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)) {
        action = &Frame_Table_Editor::Redo;
    } else if (is(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_C)) {
        action = &Frame_Table_Editor::Copy_Rows;
    } else if (is(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_V)) {
        action = &Frame_Table_Editor::Paste_Rows;
    } else if (is(Qt::ControlModifier, Qt::Key_I)) {
        action = &Frame_Table_Editor::Insert_Blank_Row;
    } else if (is(Qt::ControlModifier, Qt::Key_D)) {
        action = &Frame_Table_Editor::Delete_Rows;
    } else if (event->matches(QKeySequence::Copy)) {
        action = &Frame_Table_Editor::Copy_Selection;
    } else if (event->matches(QKeySequence::Paste)) {
        action = &Frame_Table_Editor::Paste_Clipboard;
    } else if (from_grid && sga->indexWidget(sga->currentIndex()) == nullptr &&
               (is(Qt::NoModifier, Qt::Key_Delete) || is(Qt::NoModifier, Qt::Key_Backspace))) {
        action = &Frame_Table_Editor::Clear_Selection;
    }
    if (action == nullptr) return false;
    Finish_Cell_Edit();
    (this->*action)();
    return true;
}

QString Frame_Table_Editor::Selection_Text() const {
    const QModelIndexList cells = Selected_Cells(*sga);
    if (cells.isEmpty()) return {};
    int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
    for (const QModelIndex& i : cells) {
        top = std::min(top, i.row());
        bottom = std::max(bottom, i.row());
        left = std::min(left, i.column());
        right = std::max(right, i.column());
    }
    Cell_Block block(static_cast<std::size_t>(bottom - top + 1));
    for (QStringList& line : block) line.resize(right - left + 1);
    for (const QModelIndex& i : cells) {
        block[static_cast<std::size_t>(i.row() - top)][i.column() - left] =
            model_->Cell(i.column(), grid_cell::Grid_Row(i));
    }
    return Format_Tsv(block);
}

void Frame_Table_Editor::Copy_Selection() {
    const QModelIndexList cells = Selected_Cells(*sga);
    if (cells.isEmpty()) return;
    QGuiApplication::clipboard()->setText(Selection_Text());
}

void Frame_Table_Editor::Paste_Clipboard() {
    Paste_Text(QGuiApplication::clipboard()->text());
}

void Frame_Table_Editor::Paste_Text(const QString& text) {
    const Cell_Block block = Parse_Tsv(text);
    const int row = grid_->Current_Row();
    if (block.empty() || row < 1) return;
    // The number column is never written: a paste there starts in the
    // first data column.
    const int column = std::max(grid_->Current_Column(), 1);
    Grid_Rows rows = model_->Rows();
    const Paste_Count count =
        Paste_Cells(rows, grid_cell::Model_Row(row), column - 1, block, Column_Kinds(*model_), Table_Rows_Max);
    Replace_Rows(rows, edit_texts_.paste_cells.arg(row));
    grid_->Set_Current_Cell(column, row);
    Show_Paste_Status(count.written, count.cut, count.refused);
}

void Frame_Table_Editor::Show_Paste_Status(int pasted, int cut, int refused) {
    QStringList parts{edit_texts_.pasted.arg(pasted)};
    if (cut > 0) parts.append(edit_texts_.cut.arg(cut));
    if (refused > 0) parts.append(edit_texts_.refused.arg(refused));
    L_Edit_Status->setText(parts.join(QStringLiteral("; ")));
}

void Frame_Table_Editor::Show_Status(const QString& text) {
    L_Edit_Status->setText(text);
}

void Frame_Table_Editor::Clear_Selection() {
    const QModelIndexList cells = Selected_Cells(*sga);
    const std::vector<Cell_Kind> kinds = Column_Kinds(*model_);
    Grid_Rows rows = model_->Rows();
    int emptied = 0;
    for (const QModelIndex& i : cells) {
        if (kinds[static_cast<std::size_t>(i.column() - 1)] == Cell_Kind::Read_Only) continue;
        QString& cell = rows[static_cast<std::size_t>(i.row())][i.column() - 1];
        if (cell.isEmpty()) continue;
        cell.clear();
        ++emptied;
    }
    if (emptied == 0) return;
    const int column = grid_->Current_Column();
    const int row = grid_->Current_Row();
    Replace_Rows(rows, edit_texts_.empty_cells.arg(emptied));
    if (column > 0 && row > 0) grid_->Set_Current_Cell(column, row);
}

}  // namespace kt
