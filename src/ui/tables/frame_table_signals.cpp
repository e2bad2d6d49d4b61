// The signals of the frame table windows: the DBC files of the
// configuration's signals folder placed through the rows as typed, named in
// the status line and listed in the offset column's tool tips; the
// Signals… button that lists, adds and removes the files.
#include "core/signals/placed_signals.hpp"
#include "core/texts/text_slots.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "ui/base/window_placement.hpp"
#include "ui/tables/frame_table_model.hpp"
#include "ui/tables/frame_table_window.hpp"
#include "ui/tables/frame_view_model.hpp"
#include "ui/tables/signals_dialog.hpp"

#include <QLabel>

namespace kt {

namespace signals_slot = text_slot::signals_dialog;
namespace {

constexpr int Exchange_Top = 40;
constexpr int Signals_Left = 16 + 3 * (130 + 8);  // after the three exchange buttons
constexpr int Signals_Width = 130;
constexpr int Names_Shown = 4;  // signal names in the status line before "…"

QString Cut_Text(sig::Cut cut, const Text_Table& texts) {
    switch (cut) {
        case sig::Cut::None:
            return {};
        case sig::Cut::Outside_Window:
            return texts.text(signals_slot::Cut_Outside_Window);
        case sig::Cut::Past_Array_End:
            return texts.text(signals_slot::Cut_Past_Array_End);
        case sig::Cut::Longer_Than_Frame:
            return texts.text(signals_slot::Cut_Longer_Than_Frame);
    }
    return {};
}

QString Signal_Tip(const sig::Placed_Signal& s, const Text_Table& texts) {
    switch (s.capture) {
        case sig::Capture::Captured: {
            const QString bytes =
                s.first == s.last ? QString::number(s.first) : QStringLiteral("%1-%2").arg(s.first).arg(s.last);
            return texts.text(signals_slot::Tip_Placed)
                .arg(s.name, bytes, QString::number(s.bits), sig::Plain_Number(s.factor),
                     sig::Plain_Number(s.offset), s.unit)
                .trimmed();
        }
        case sig::Capture::Partly:
            return texts.text(signals_slot::Tip_Partly).arg(s.name, Cut_Text(s.cut, texts));
        case sig::Capture::Not_Captured:
            return texts.text(signals_slot::Tip_Not_Captured).arg(s.name, Cut_Text(s.cut, texts));
    }
    return {};
}

}  // namespace

void Frame_Table_Window::Build_Signals() {
    Add_Buttons({{&Btn_Signals,
                  "Btn_Signals",
                  "info",
                  {Signals_Left, Exchange_Top, Signals_Width, 28},
                  &Frame_Table_Window::Edit_Signals}});
}

void Frame_Table_Window::Apply_Signals_Texts() {
    if (Btn_Signals == nullptr) return;
    Btn_Signals->setText(texts_.text(signals_slot::Button));
    Btn_Signals->setAccessibleDescription(texts_.text(signals_slot::Button_Hint));
    Btn_Signals->Set_Hint(texts_.text(signals_slot::Button_Hint));
    Update_Signals();
}

void Frame_Table_Window::Load_Signal_Files() {
    signal_files_ = std::make_shared<const std::vector<sig::Signal_File>>(
        sig::Load_Signal_Files(workspace_.Active_Configuration().Folder));
}

void Frame_Table_Window::Update_Signals() {
    if (view_model_ == nullptr || model_ == nullptr) return;
    if (signal_files_ == nullptr || signal_files_->empty()) {
        signal_map_ = std::make_shared<const sig::Signal_Map>();
        view_model_->Set_Signal_Tips({}, {});
        return;
    }
    // The rows as typed, at the places the offset column shows.
    j1939::Tables_In_Memory tables;
    kind_.keep_rows(model_->Rows(), tables);
    j1939::Data_Map map;
    if (tables.receive) {
        map.receive = *tables.receive;
        map.input.places = view_model_->Places();
        map.input.array_size = byte_limit_;
    }
    if (tables.transmit) {
        map.transmit = *tables.transmit;
        map.output.places = view_model_->Places();
        map.output.array_size = byte_limit_;
    }
    signal_map_ = std::make_shared<const sig::Signal_Map>(sig::Place_Signals(*signal_files_, map));
    const sig::Array_Kind array = tables.receive ? sig::Array_Kind::Input : sig::Array_Kind::Output;
    std::vector<QString> tips(view_model_->Places().size());
    std::vector<bool> partly(tips.size(), false);
    for (const sig::Placed_Signal& s : signal_map_->array(array)) {
        const auto at = static_cast<std::size_t>(s.row - 1);
        if (at >= tips.size()) continue;
        if (!tips[at].isEmpty()) tips[at] += QLatin1Char('\n');
        tips[at] += Signal_Tip(s, texts_);
        if (s.capture == sig::Capture::Partly) partly[at] = true;
    }
    view_model_->Set_Signal_Tips(std::move(tips), std::move(partly));
}

QString Frame_Table_Window::Signals_Status(int row) const {
    if (signal_map_ == nullptr) return {};
    const sig::Array_Kind array =
        kind_.table == j1939::Table::Receive ? sig::Array_Kind::Input : sig::Array_Kind::Output;
    const std::vector<const sig::Placed_Signal*> found = signal_map_->Of_Row(array, row);
    if (found.empty()) return {};
    QStringList names;
    for (std::size_t i = 0; i < found.size() && i < static_cast<std::size_t>(Names_Shown); ++i) {
        names.append(found[i]->name);
    }
    if (found.size() > static_cast<std::size_t>(Names_Shown)) names.append(QStringLiteral("\u2026"));
    const QString list = names.join(QStringLiteral(", "));
    return found.size() == 1 ? texts_.text(signals_slot::Status_One).arg(list)
                             : texts_.text(signals_slot::Status_Many).arg(found.size()).arg(list);
}

void Frame_Table_Window::Edit_Signals() {
    Finish_Cell_Edit();
    Signals_Dialog dialog(workspace_.Active_Configuration().Folder, texts_, dialogs_, files_, this);
    Center_On_Screen(&dialog);
    dialog.exec();
    if (dialog.Changed()) {
        Load_Signal_Files();
        Update_J1939();
    }
}

void Frame_Table_Window::Keep_Imported_Dbc(const QString& path) {
    const QString folder = workspace_.Active_Configuration().Folder;
    if (path.isEmpty() || folder.isEmpty()) return;
    if (Keep_Dbc_In_Signals(folder, path, texts_, dialogs_, this)) {
        Load_Signal_Files();
        Update_J1939();
    }
}

}  // namespace kt
