#include "ui/tables/frame_table_undo.hpp"

#include "core/tables/grid.hpp"
#include "ui/tables/frame_table_model.hpp"

#include <functional>
#include <utility>

namespace kt {
namespace {

// A step that puts the table in its state before (undo) or after (redo)
// the change; the push's first redo() runs `on_push` instead when there is
// one.
class Frame_Table_Step final : public QUndoCommand {
public:
    using Show = std::function<void(bool before)>;

    Frame_Table_Step(const QString& name, Show show, std::function<void()> on_push)
        : QUndoCommand(name), show_(std::move(show)), on_push_(std::move(on_push)) {}

    void undo() override { show_(true); }
    void redo() override {
        if (on_push_) {
            std::exchange(on_push_, nullptr)();
            return;
        }
        show_(false);
    }

private:
    Show show_;
    std::function<void()> on_push_;
};

}  // namespace

QUndoCommand* Table_Change(Frame_Table_Model& model, Grid& grid, const QString& name, Grid_Rows before,
                           Grid_Rows after, QPoint cell) {
    auto show = [&model, &grid, before = std::move(before), after = std::move(after), cell](bool undo) {
        model.Apply_Rows(undo ? before : after);
        grid.Set_Current_Cell(cell.x(), cell.y());
    };
    return new Frame_Table_Step(name, std::move(show), nullptr);
}

QUndoCommand* Cell_Change(Frame_Table_Model& model, Grid& grid, const QString& name, int column, int grid_row,
                          QString before, QString after) {
    auto on_push = [&model, column, grid_row, after] { model.Set_Cell(column, grid_row, after); };
    auto show = [&model, &grid, column, grid_row, before = std::move(before),
                 after = std::move(after)](bool undo) {
        model.Set_Cell(column, grid_row, undo ? before : after);
        grid.Set_Current_Cell(column, grid_row);
    };
    return new Frame_Table_Step(name, std::move(show), std::move(on_push));
}

}  // namespace kt
