// The J1939 aids of the frame windows: the array bytes each row fills, the
// names of the current row's PGN, source address and signals in the status
// line, the signals of the configuration's DBC files placed through the rows
// as typed, and the Data Map drawn live from the rows being edited.
#include "ui/tables/frame_j1939_status.hpp"

#include "core/dbc/dbc_database.hpp"
#include "core/signals/placed_signals.hpp"
#include "core/tables/grid.hpp"
#include "core/tables/row_operations.hpp"
#include "core/texts/text_slots.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "ui/datamap/data_map_window.hpp"
#include "ui/tables/frame_panel_button.hpp"
#include "ui/tables/frame_row_names.hpp"
#include "ui/tables/frame_table_editor.hpp"
#include "ui/tables/frame_view_model.hpp"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

namespace kt {

namespace frames_slot = text_slot::frame_tables;
namespace signals_slot = text_slot::signals_dialog;
namespace {

constexpr int Map_Button_Width = 130;
constexpr int Names_Shown = 4;  // signal names in the status line before "…"

QString Cut_Text(sig::Cut cut, const Text_Table& texts) {
    switch (cut) {
        case sig::Cut::None:
            return {};
        case sig::Cut::Outside_Window:
            return texts.Text(signals_slot::Cut_Outside_Window);
        case sig::Cut::Past_Array_End:
            return texts.Text(signals_slot::Cut_Past_Array_End);
        case sig::Cut::Longer_Than_Frame:
            return texts.Text(signals_slot::Cut_Longer_Than_Frame);
    }
    return {};
}

QString Signal_Tip(const sig::Placed_Signal& s, const Text_Table& texts) {
    switch (s.capture) {
        case sig::Capture::Captured: {
            const QString bytes =
                s.first == s.last ? QString::number(s.first) : QStringLiteral("%1-%2").arg(s.first).arg(s.last);
            return texts.Text(signals_slot::Tip_Placed)
                .arg(s.name, bytes, QString::number(s.bits), sig::Plain_Number(s.factor),
                     sig::Plain_Number(s.offset), s.unit)
                .trimmed();
        }
        case sig::Capture::Partly:
            return texts.Text(signals_slot::Tip_Partly).arg(s.name, Cut_Text(s.cut, texts));
        case sig::Capture::Not_Captured:
            return texts.Text(signals_slot::Tip_Not_Captured).arg(s.name, Cut_Text(s.cut, texts));
    }
    return {};
}

}  // namespace

Frame_J1939_Status::Frame_J1939_Status(const Frame_Table_Kind& kind, Workspace& workspace,
                                       const Text_Table& texts, File_Chooser& files, Frame_Table_Editor& editor,
                                       QDialog& window, QWidget& panel, QGridLayout& status_lines)
    : QObject(&window),
      kind_(kind),
      workspace_(workspace),
      texts_(texts),
      files_(files),
      editor_(editor),
      window_(window) {
    // Bytes used at the left, the current row's names after them.
    L_Bytes_Used = new QLabel(status_lines.parentWidget());
    L_Bytes_Used->setObjectName(QStringLiteral("L_Bytes_Used"));
    L_Bytes_Used->setContentsMargins(16, 0, 16, 0);
    L_Row_Names = new QLabel(status_lines.parentWidget());
    L_Row_Names->setObjectName(QStringLiteral("L_Row_Names"));
    L_Row_Names->setContentsMargins(0, 0, 16, 0);
    // Takes the room the bytes leave; a long name never widens the window.
    L_Row_Names->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status_lines.addWidget(L_Bytes_Used, 0, 0);
    status_lines.addWidget(L_Row_Names, 0, 1);

    // Set apart at the right: it opens a view, it changes no row.
    Btn_DataMap = Add_Panel_Button(panel, "Btn_DataMap", "datamap", {-1, 6, Map_Button_Width, 28});
    connect(Btn_DataMap, &QPushButton::clicked, this, &Frame_J1939_Status::Open_Data_Map);

    // A burst of changes (cells typed or set one after another) redraws an
    // open map once, when the events of the burst are done.
    map_redraw_ = new QTimer(this);
    map_redraw_->setSingleShot(true);
    map_redraw_->setInterval(0);
    connect(map_redraw_, &QTimer::timeout, this, [this] {
        if (map_window_ != nullptr && map_window_->isVisible()) map_window_->Reset_For_Opening();
    });

    connect(&editor_, &Frame_Table_Editor::Rows_Changed, this, &Frame_J1939_Status::Update);
    connect(&editor_, &Frame_Table_Editor::Current_Changed, this, &Frame_J1939_Status::Update_Row_Names);
}

Frame_J1939_Status::~Frame_J1939_Status() = default;

void Frame_J1939_Status::Apply_Texts() {
    // Kept with the other texts: the status line stays in the window's
    // language when the language changes later.
    bytes_used_caption_ = texts_.Text(kind_.bytes_used_text);
    bytes_used_texts_ = {texts_.Text(frames_slot::Rows_Counted), texts_.Text(frames_slot::Rows_Counted_To_End),
                         texts_.Text(frames_slot::First_Row_Ends)};
    editor_.View_Model().Set_Offset_Texts(texts_.Text(kind_.offset_header_text),
                                          texts_.Text(kind_.offset_hint_text),
                                          texts_.Text(kind_.offset_misfit_text));
    Set_Panel_Button_Texts(*Btn_DataMap, texts_.Text(kind_.map_button_text), texts_.Text(kind_.map_button_hint));
    // The bytes-used line, the signal tips and the row names in the new words.
    Update();
    if (map_window_ != nullptr) map_window_->Apply_Texts();
}

void Frame_J1939_Status::Set_Byte_Limit(int bytes) {
    byte_limit_ = bytes;
}

void Frame_J1939_Status::Set_Dbc_Names(std::shared_ptr<const dbc::Database> database) {
    dbc_names_ = std::move(database);
    editor_.View_Model().Set_More_Pgn_Names(Dbc_Pgn_Names());
}

void Frame_J1939_Status::Reload_Signals() {
    signal_files_ = std::make_shared<const std::vector<sig::Signal_File>>(
        sig::Load_Signal_Files(workspace_.Active_Configuration().Folder));
    Update();
}

void Frame_J1939_Status::Update() {
    // Once per change of the table: the rows are read where the table holds
    // them and placed once; the offset column, the bytes used and the
    // signals all follow from these places.
    std::vector<j1939::Row_Place> places = kind_.places(editor_.Rows(), byte_limit_);
    Update_Bytes_Used(places);
    editor_.View_Model().Set_Places(std::move(places));
    Update_Signals();
    Update_Row_Names();
    if (map_window_ != nullptr && map_window_->isVisible()) map_redraw_->start();
}

void Frame_J1939_Status::Update_Row_Names() {
    if (L_Row_Names == nullptr) return;
    const Grid& grid = editor_.Cells();
    const int row = grid.Current_Row();
    if (row < 1 || row >= grid.Row_Count()) {
        L_Row_Names->clear();
        return;
    }
    QStringList cells;
    for (int c = 1; c < grid.Column_Count(); ++c) cells.append(grid.Cell(c, row));
    QString names = Row_Names_Text(
        kind_, cells,
        {texts_.Text(kind_.pgn_text), texts_.Text(kind_.sa_text), texts_.Text(frames_slot::Pgn_Out_Of_Range)},
        Dbc_Pgn_Names());
    if (const QString signal_names = Signals_Status(row); !signal_names.isEmpty()) {
        names += (names.isEmpty() ? QString() : QStringLiteral("  |  ")) + signal_names;
    }
    L_Row_Names->setText(names);
}

j1939::Pgn_Names Frame_J1939_Status::Dbc_Pgn_Names() const {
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

void Frame_J1939_Status::Update_Signals() {
    Frame_View_Model& view_model = editor_.View_Model();
    if (signal_files_ == nullptr || signal_files_->empty()) {
        signal_map_ = std::make_shared<const sig::Signal_Map>();
        view_model.Set_Signal_Tips({}, {});
        return;
    }
    // The rows as typed, at the places the offset column shows.
    j1939::Tables_In_Memory tables;
    kind_.keep_rows(editor_.Rows(), tables);
    j1939::Data_Map map;
    if (tables.receive) {
        map.receive = *tables.receive;
        map.input.places = view_model.Places();
        map.input.array_size = byte_limit_;
    }
    if (tables.transmit) {
        map.transmit = *tables.transmit;
        map.output.places = view_model.Places();
        map.output.array_size = byte_limit_;
    }
    signal_map_ = std::make_shared<const sig::Signal_Map>(sig::Place_Signals(*signal_files_, map));
    const sig::Array_Kind array = tables.receive ? sig::Array_Kind::Input : sig::Array_Kind::Output;
    std::vector<QString> tips(view_model.Places().size());
    std::vector<bool> partly(tips.size(), false);
    for (const sig::Placed_Signal& s : signal_map_->Array(array)) {
        const auto at = static_cast<std::size_t>(s.row - 1);
        if (at >= tips.size()) continue;
        if (!tips[at].isEmpty()) tips[at] += QLatin1Char('\n');
        tips[at] += Signal_Tip(s, texts_);
        if (s.capture == sig::Capture::Partly) partly[at] = true;
    }
    view_model.Set_Signal_Tips(std::move(tips), std::move(partly));
}

QString Frame_J1939_Status::Signals_Status(int row) const {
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
    return found.size() == 1 ? texts_.Text(signals_slot::Status_One).arg(list)
                             : texts_.Text(signals_slot::Status_Many).arg(found.size()).arg(list);
}

void Frame_J1939_Status::Update_Bytes_Used(const std::vector<j1939::Row_Place>& places) {
    const Grid& grid = editor_.Cells();
    // The count is the offset column's placement: the bytes up to the end of
    // the last row placed, every row before the table's end counted as the
    // image places it. It says which rows it counts and, when text follows,
    // the row without a PGN that ends the table there.
    const std::uint32_t used = places.empty() ? 0u : places.back().first + places.back().bytes.advance;
    QString text =
        bytes_used_caption_ + QString::number(used) + QStringLiteral(" / ") + QString::number(byte_limit_);
    const int placed = static_cast<int>(places.size());
    const bool text_after = placed < grid.Row_Count() - 1 && Any_Row_In_Use(grid, placed + 1);
    if (text_after) {
        text += QStringLiteral("  ") + (placed > 0 ? bytes_used_texts_.counted_to_end.arg(placed).arg(placed + 1)
                                                   : bytes_used_texts_.first_row_ends);
    } else if (placed > 0) {
        text += QStringLiteral("  ") + bytes_used_texts_.counted.arg(placed);
    }
    L_Bytes_Used->setText(text);
}

void Frame_J1939_Status::Open_Data_Map() {
    if (map_window_ == nullptr) {
        map_window_ = new Data_Map_Window(workspace_, texts_, files_, &window_);
        // The rows of this window as typed stand in for its document; the
        // other table and the parameters come from the documents.
        map_window_->Source = [this] {
            j1939::Tables_In_Memory tables;
            kind_.keep_rows(editor_.Rows(), tables);
            j1939::Data_Map map = j1939::Load_Data_Map(workspace_.Active_Configuration(), texts_, tables);
            map.more_pgn_names = Dbc_Pgn_Names();
            return map;
        };
        // A block of this table makes its row current here; the other
        // table's rows are edited in their own window.
        map_window_->Open_Row = [this](j1939::Table table, int row) {
            if (table != kind_.table) return;
            editor_.Make_Row_Current(row);
            window_.activateWindow();
        };
        // The map shows this window's rows: it goes when the window does.
        connect(&window_, &QDialog::finished, map_window_, &QDialog::hide);
    }
    map_window_->Reset_For_Opening();
    map_window_->Show_Modeless();
}

}  // namespace kt
