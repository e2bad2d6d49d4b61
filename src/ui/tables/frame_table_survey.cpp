// The receive window's survey button: a CAN trace surveyed in its own
// window, whose selected lines become receive rows at the first free rows,
// as one undoable step.
#include "core/documents/par_gen.hpp"
#include "core/exchange/frame_columns.hpp"
#include "core/common/int_text.hpp"
#include "core/survey/survey_rows.hpp"
#include "core/texts/text_slots.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "ui/survey/survey_window.hpp"
#include "ui/tables/frame_table_model.hpp"
#include "ui/tables/frame_table_window.hpp"

#include <QLabel>

namespace kt {

namespace survey_slot = text_slot::survey_window;
namespace replay_slot = text_slot::replay;
namespace {

// After the three exchange buttons and the signals button.
constexpr int Survey_Left = 16 + 4 * 138;
constexpr int Survey_Top = 40;
constexpr int Survey_Width = 160;

}  // namespace

void Frame_Table_Window::Build_Survey() {
    if (kind_.side != Frame_Side::Receive) return;
    Add_Buttons({{&Btn_Survey,
                  "Btn_Survey",
                  "report",
                  {Survey_Left, Survey_Top, Survey_Width, 28},
                  &Frame_Table_Window::Survey_Trace}});
}

void Frame_Table_Window::Apply_Survey_Texts() {
    if (Btn_Survey == nullptr) return;
    Btn_Survey->setText(texts_.text(survey_slot::Button));
    Btn_Survey->setAccessibleDescription(texts_.text(survey_slot::Button_Hint));
    Btn_Survey->Set_Hint(texts_.text(survey_slot::Button_Hint));
    if (survey_window_ != nullptr) survey_window_->Apply_Texts();
}

void Frame_Table_Window::Update_Survey_Rules() {
    if (survey_window_ == nullptr) return;
    // The device's address and peer-to-peer decide what a row takes; a
    // parameter document that can't be read takes nothing addressed.
    const Result<ParGen_Parameters> par = Load_ParGen(workspace_.Active_Configuration().ParGen);
    int device = -1;
    bool peer = false;
    if (par) {
        const std::optional<std::int32_t> id = Try_Str_To_Int(par->J1939_ID);
        if (id && *id >= 0 && *id <= 254) device = *id;
        peer = par->Can_Peer;
    }
    survey_window_->Set_Rules(survey::Rules_Of_Table(To_Receive_Table(model_->Rows()), peer), device);
}

bool Frame_Table_Window::Add_Survey_Rows(const std::vector<const survey::Survey_Group*>& groups) {
    Finish_Cell_Edit();
    const Grid_Rows rows = model_->Rows();
    const survey::Added_Rows added = survey::Add_Survey_Rows(To_Receive_Table(rows), groups, byte_limit_);
    switch (added.refusal) {
        case survey::Add_Refusal::Table_Full:
            dialogs_.Error(survey_window_ != nullptr ? static_cast<QWidget*>(survey_window_) : this,
                           texts_.text(survey_slot::Table_Full)
                               .arg(groups.size())
                               .arg(added.free_rows)
                               .arg(added.first_row + 1));
            return false;
        case survey::Add_Refusal::Input_Full:
            dialogs_.Error(survey_window_ != nullptr ? static_cast<QWidget*>(survey_window_) : this,
                           texts_.text(survey_slot::Input_Full).arg(added.bytes_after).arg(byte_limit_));
            return false;
        case survey::Add_Refusal::None:
            break;
    }
    Grid_Rows after = To_Frame_Rows(added.rows);
    if (after.size() < rows.size()) after.resize(rows.size());
    if (!Replace_Rows(after, texts_.text(survey_slot::Undo_Step))) return false;
    L_Edit_Status->setText(texts_.text(survey_slot::Added).arg(added.added).arg(added.first_row + 1));
    Update_Row_Names();
    Update_Survey_Rules();
    return true;
}

Survey_Window* Frame_Table_Window::Open_Survey(const QString& trace_path) {
    if (survey_window_ == nullptr) {
        survey_window_ = new Survey_Window(
            texts_, dialogs_,
            [this](const std::vector<const survey::Survey_Group*>& groups) { return Add_Survey_Rows(groups); },
            this);
    }
    Update_Survey_Rules();
    survey_window_->Start(trace_path);
    return survey_window_;
}

void Frame_Table_Window::Survey_Trace() {
    Finish_Cell_Edit();
    const QString filter = texts_.text(replay_slot::Trace_Filter) + QStringLiteral(" (*.log *.txt *.asc);;") +
                           texts_.text(replay_slot::All_Files) + QStringLiteral(" (*)");
    const QString path = files_.Open_File(this, texts_.text(survey_slot::Choose), filter);
    if (path.isEmpty()) return;
    Open_Survey(path)->exec();
}

}  // namespace kt
