// The frame window's undo stack: every change of the table is one step with
// a readable name, the undo and redo buttons, and the editing keys.
#include "core/tables/grid.hpp"
#include "core/texts/text_slots.hpp"
#include "core/texts/text_table.hpp"
#include "ui/tables/frame_table_model.hpp"
#include "ui/tables/frame_table_undo.hpp"
#include "ui/tables/frame_table_window.hpp"
#include "ui/base/widget_helpers.hpp"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QTableView>
#include <QUndoStack>

namespace kt {

namespace edit_slot = text_slot::table_edit;
namespace {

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

}  // namespace

void Frame_Table_Window::Build_Undo() {
    undo_stack_ = new QUndoStack(this);
    undo_stack_->setUndoLimit(Undo_Limit);

    Add_Buttons({{&Btn_Undo, "Btn_Undo", "undo", {724, 6, 30, 28}, &Frame_Table_Window::Undo},
                 {&Btn_Redo, "Btn_Redo", "redo", {758, 6, 30, 28}, &Frame_Table_Window::Redo}},
                Image_Button::Kind::Picture_Only);
    Btn_Undo->setEnabled(false);
    Btn_Redo->setEnabled(false);
    connect(undo_stack_, &QUndoStack::canUndoChanged, Btn_Undo, &QWidget::setEnabled);
    connect(undo_stack_, &QUndoStack::canRedoChanged, Btn_Redo, &QWidget::setEnabled);

    L_Edit_Status = new QLabel(this);
    L_Edit_Status->setObjectName(QStringLiteral("L_Edit_Status"));
    // The whole width of its line: an import's status can be long.
    L_Edit_Status->setFixedHeight(20);
    L_Edit_Status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    L_Edit_Status->setContentsMargins(0, 0, 16, 0);
    L_Edit_Status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A paste sets its message after its step is pushed; any later step,
    // undo or redo clears it.
    connect(undo_stack_, &QUndoStack::indexChanged, L_Edit_Status, &QLabel::clear);
}

void Frame_Table_Window::Apply_Undo_Texts() {
    Btn_Undo->Set_Hint(With_Key(texts_.text(edit_slot::Undo_Hint), {Undo_Key()}));
    Btn_Redo->Set_Hint(With_Key(texts_.text(edit_slot::Redo_Hint), {Redo_Key(), Redo_Key_2()}));
    Btn_Undo->setAccessibleName(texts_.text(edit_slot::Undo_Hint));
    Btn_Redo->setAccessibleName(texts_.text(edit_slot::Redo_Hint));
    edit_texts_.edit_cell = texts_.text(edit_slot::Edit_Cell);
    edit_texts_.delete_row = texts_.text(edit_slot::Delete_Row);
    edit_texts_.insert_row = texts_.text(edit_slot::Insert_Row);
    edit_texts_.paste_row = texts_.text(edit_slot::Paste_Row);
    edit_texts_.paste_cells = texts_.text(edit_slot::Paste_Cells);
    edit_texts_.empty_cells = texts_.text(edit_slot::Empty_Cells);
    edit_texts_.pasted = texts_.text(edit_slot::Pasted);
    edit_texts_.cut = texts_.text(edit_slot::Cut);
    edit_texts_.refused = texts_.text(edit_slot::Refused);
}

void Frame_Table_Window::Record(const QString& name, const std::function<void()>& change) {
    const QPoint cell(grid_->Current_Column(), grid_->Current_Row());
    const Grid_Rows before = model_->Rows();
    change();
    Grid_Rows after = model_->Rows();
    if (after == before) return;
    undo_stack_->push(Table_Change(*model_, *grid_, name, before, std::move(after), cell, true));
}

bool Frame_Table_Window::Cell_Edit_Request(int column, int grid_row, const QString& text) {
    if (column < 1 || column >= model_->columnCount() || grid_row < 1 || grid_row > model_->rowCount())
        return false;
    const QString before = model_->Cell(column, grid_row);
    if (before == text) return true;
    const QString header = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().simplified();
    undo_stack_->push(Cell_Change(*model_, *grid_, edit_texts_.edit_cell.arg(header).arg(grid_row), column,
                                  grid_row, before, text));
    return true;
}

bool Frame_Table_Window::Replace_Rows(const Grid_Rows& rows, const QString& undo_name) {
    if (rows.size() > std::size_t{Table_Rows_Max}) return false;
    Finish_Cell_Edit();
    const Grid_Rows before = model_->Rows();
    Grid_Rows after = model_->Normalised(rows);
    if (after == before) return true;
    const QPoint cell(grid_->Current_Column(), grid_->Current_Row());
    undo_stack_->push(Table_Change(*model_, *grid_, undo_name, before, std::move(after), cell, false));
    return true;
}

void Frame_Table_Window::Undo() {
    Finish_Cell_Edit();
    undo_stack_->undo();
}

void Frame_Table_Window::Redo() {
    Finish_Cell_Edit();
    undo_stack_->redo();
}

bool Frame_Table_Window::Edit_Key(QKeyEvent* event, bool from_grid) {
    const QKeyCombination key = event->keyCombination();
    const Qt::KeyboardModifiers mods = key.keyboardModifiers() & ~Qt::KeypadModifier;
    const auto is = [&](Qt::KeyboardModifiers m, Qt::Key k) { return mods == m && key.key() == k; };

    void (Frame_Table_Window::*action)() = nullptr;
    if (is(Qt::ControlModifier, Qt::Key_Z)) {
        action = &Frame_Table_Window::Undo;
    } else if (is(Qt::ControlModifier, Qt::Key_Y) || is(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)) {
        action = &Frame_Table_Window::Redo;
    } else if (is(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_C)) {
        action = &Frame_Table_Window::Copy_Rows;
    } else if (is(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_V)) {
        action = &Frame_Table_Window::Paste_Rows;
    } else if (is(Qt::ControlModifier, Qt::Key_I)) {
        action = &Frame_Table_Window::Insert_Blank_Row;
    } else if (is(Qt::ControlModifier, Qt::Key_D)) {
        action = &Frame_Table_Window::Delete_Rows;
    } else if (event->matches(QKeySequence::Copy)) {
        action = &Frame_Table_Window::Copy_Selection;
    } else if (event->matches(QKeySequence::Paste)) {
        action = &Frame_Table_Window::Paste_Clipboard;
    } else if (from_grid && sga->indexWidget(sga->currentIndex()) == nullptr &&
               (is(Qt::NoModifier, Qt::Key_Delete) || is(Qt::NoModifier, Qt::Key_Backspace))) {
        action = &Frame_Table_Window::Clear_Selection;
    }
    if (action == nullptr) return false;
    Finish_Cell_Edit();
    (this->*action)();
    return true;
}

}  // namespace kt
