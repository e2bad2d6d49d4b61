// The frame window's exchange buttons: the table to and from a CSV file, as
// spreadsheets read and write it, rows from the J1939 messages of a DBC file
// or from a CAN trace's survey, and the DBC files of the signals folder. An
// import replaces or extends the rows as one undoable step; nothing changes
// until the file has been read and accepted whole.
#include "ui/tables/frame_table_exchange.hpp"

#include "core/common/atomic_save.hpp"
#include "core/common/file_guard.hpp"
#include "core/common/int_text.hpp"
#include "core/documents/par_gen.hpp"
#include "core/exchange/csv_text.hpp"
#include "core/exchange/frame_columns.hpp"
#include "core/exchange/frame_csv.hpp"
#include "core/j1939/pgn_catalogue.hpp"
#include "core/survey/survey_rows.hpp"
#include "core/texts/text_slots.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "ui/base/ports.hpp"
#include "ui/base/window_placement.hpp"
#include "ui/dbc/dbc_import_apply.hpp"
#include "ui/dbc/dbc_import_dialog.hpp"
#include "ui/survey/survey_window.hpp"
#include "ui/tables/frame_j1939_status.hpp"
#include "ui/tables/frame_panel_button.hpp"
#include "ui/tables/frame_table_editor.hpp"
#include "ui/tables/signals_dialog.hpp"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace kt {

namespace exchange_slot = text_slot::exchange;
namespace dbc_slot = text_slot::dbc_import;
namespace signals_slot = text_slot::signals_dialog;
namespace survey_slot = text_slot::survey_window;
namespace replay_slot = text_slot::replay;
namespace {

// A refusal lists this many problems; the count of the others follows.
constexpr int Problems_Shown = 15;

// The second row of the button panel: the three exchange buttons, Signals…
// and Survey trace, side by side.
constexpr int Top = 40;
constexpr int Button_Width = 130;
constexpr int Step = Button_Width + 8;
constexpr int Survey_Width = 160;

// The rows up to the last one with any text: what a file should hold.
Grid_Rows Used_Rows(Grid_Rows rows) {
    while (!rows.empty() && std::all_of(rows.back().cbegin(), rows.back().cend(),
                                        [](const QString& cell) { return cell.isEmpty(); }))
        rows.pop_back();
    return rows;
}

// The rows after a DBC import into a table of `rows`, and the line saying
// what it did.
template <typename Table>
Grid_Rows Rows_With_Dbc(const Grid_Rows& rows, Table table, const std::vector<dbc::Import_Choice>& choices,
                        const Text_Table& texts, QString& status) {
    const Dbc_Applied<Table> applied = Apply_Dbc_Import(table, choices, texts);
    status = applied.status;
    Grid_Rows after = To_Frame_Rows(applied.rows);
    // The empty rows after the last row in use stay, so the table keeps its
    // length.
    if (after.size() < rows.size()) after.resize(rows.size());
    return after;
}

}  // namespace

Frame_Table_Exchange::Frame_Table_Exchange(const Frame_Table_Kind& kind, Workspace& workspace,
                                           const Text_Table& texts, Dialogs& dialogs, File_Chooser& files,
                                           Frame_Table_Editor& editor, Frame_J1939_Status& status,
                                           QWidget& window, QWidget& panel)
    : QObject(&window),
      kind_(kind),
      workspace_(workspace),
      texts_(texts),
      dialogs_(dialogs),
      files_(files),
      editor_(editor),
      status_(status),
      window_(window) {
    const struct {
        Image_Button** button;
        const char* name;
        const char* icon;
        int left, width;
        void (Frame_Table_Exchange::*handler)();
    } buttons[] = {
        {&Btn_ImportDbc, "Btn_ImportDbc", "open", 16, Button_Width, &Frame_Table_Exchange::Import_Dbc},
        {&Btn_Import, "Btn_Import", "receive", 16 + Step, Button_Width, &Frame_Table_Exchange::Import_Table},
        {&Btn_Export, "Btn_Export", "send", 16 + 2 * Step, Button_Width, &Frame_Table_Exchange::Export_Table},
        {&Btn_Signals, "Btn_Signals", "info", 16 + 3 * Step, Button_Width, &Frame_Table_Exchange::Edit_Signals},
        {&Btn_Survey, "Btn_Survey", "report", 16 + 4 * Step, Survey_Width, &Frame_Table_Exchange::Survey_Trace},
    };
    for (const auto& b : buttons) {
        // The survey takes receive rows only.
        if (b.button == &Btn_Survey && kind_.side != Frame_Side::Receive) continue;
        *b.button = Add_Panel_Button(panel, b.name, b.icon, {b.left, Top, b.width, 28});
        connect(*b.button, &QPushButton::clicked, this, b.handler);
    }
}

Frame_Table_Exchange::~Frame_Table_Exchange() = default;

void Frame_Table_Exchange::Apply_Texts() {
    Set_Panel_Button_Texts(*Btn_Export, texts_.Text(exchange_slot::Export),
                           texts_.Text(exchange_slot::Export_Hint));
    Set_Panel_Button_Texts(*Btn_Import, texts_.Text(exchange_slot::Import),
                           texts_.Text(exchange_slot::Import_Hint));
    Set_Panel_Button_Texts(*Btn_ImportDbc, texts_.Text(dbc_slot::Frame_Window_Button),
                           texts_.Text(dbc_slot::Frame_Window_Button_Hint));
    Set_Panel_Button_Texts(*Btn_Signals, texts_.Text(signals_slot::Button),
                           texts_.Text(signals_slot::Button_Hint));
    if (Btn_Survey != nullptr) {
        Set_Panel_Button_Texts(*Btn_Survey, texts_.Text(survey_slot::Button),
                               texts_.Text(survey_slot::Button_Hint));
    }
    if (survey_window_ != nullptr) survey_window_->Apply_Texts();
}

QString Frame_Table_Exchange::Csv_Filter() const {
    return texts_.Text(exchange_slot::Csv_Filter) + QStringLiteral(";;") + texts_.Text(dbc_slot::File_Filter_All);
}

void Frame_Table_Exchange::Export_Table() {
    editor_.Finish_Cell_Edit();
    const QString name =
        workspace_.Active_Conf_Name().isEmpty() ? QStringLiteral("configuration") : workspace_.Active_Conf_Name();
    const QString suggested =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(name + QLatin1Char('_') + Frame_Side_Name(kind_.side) + QStringLiteral(".csv"));
    QString path =
        files_.Save_File(&window_, texts_.Text(exchange_slot::Export_Caption), suggested, Csv_Filter());
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    const Grid_Rows rows = Used_Rows(editor_.Rows());
    if (const Status saved = Save_File_Atomic(path, Export_Frame_Csv(kind_.side, rows, texts_)); !saved) {
        dialogs_.Error(&window_, texts_.Text(exchange_slot::Export_Failed).arg(saved.error().message));
        return;
    }
    editor_.Show_Status(texts_.Text(exchange_slot::Exported).arg(rows.size()).arg(QFileInfo(path).fileName()));
}

void Frame_Table_Exchange::Import_Table() {
    editor_.Finish_Cell_Edit();
    const QString path = files_.Open_File(&window_, texts_.Text(exchange_slot::Import_Caption), Csv_Filter());
    if (path.isEmpty()) return;
    const Result<QByteArray> bytes = Read_File_Bounded(path, Csv_File_Limit);
    if (!bytes) {
        dialogs_.Error(&window_, texts_.Text(exchange_slot::Import_Failed).arg(bytes.error().message));
        return;
    }
    // Titles in every shipped language and in the one shown now, which may
    // be the user's own. The shipped files are read at the first import only.
    if (shipped_titles_ == nullptr) {
        shipped_titles_ = std::make_unique<const Column_Titles>(
            Column_Titles::Shipped(workspace_.Where().Shipped_Language_Dir()));
    }
    Column_Titles titles = *shipped_titles_;
    titles.Add_Language(texts_);
    const Frame_Import imported = Import_Frame_Csv(kind_.side, *bytes, titles, status_.Byte_Limit(), texts_);
    if (!imported.ok()) {
        QStringList lines{texts_.Text(exchange_slot::Import_Refused)};
        const int count = static_cast<int>(imported.problems.size());
        for (int i = 0; i < std::min(count, Problems_Shown); ++i) {
            lines.append(
                Describe_Import_Problem(kind_.side, imported.problems[static_cast<std::size_t>(i)], texts_));
        }
        if (count > Problems_Shown)
            lines.append(texts_.Text(exchange_slot::More_Problems).arg(count - Problems_Shown));
        dialogs_.Error(&window_, lines.join(QLatin1Char('\n')));
        return;
    }
    const QString file = QFileInfo(path).fileName();
    // A file without rows would empty the table: that is asked in so many
    // words, so an empty or title-only file is not taken by accident.
    const QString question =
        imported.rows.empty() ? texts_.Text(exchange_slot::Import_Empties).arg(file)
                              : texts_.Text(exchange_slot::Replace_Question).arg(imported.rows.size()).arg(file);
    if (!dialogs_.Ask_Yes_No(&window_, question)) return;
    if (!editor_.Replace_Rows(imported.rows, texts_.Text(exchange_slot::Import_Step).arg(file))) return;
    editor_.Show_Status(texts_.Text(exchange_slot::Imported).arg(imported.rows.size()).arg(file));
}

void Frame_Table_Exchange::Import_Dbc() {
    editor_.Finish_Cell_Edit();
    const Dbc_Import_Mode mode =
        kind_.side == Frame_Side::Receive ? Dbc_Import_Mode::Receive : Dbc_Import_Mode::Transmit;
    // Peer-to-peer decides whether a message sent from "any" address can
    // keep it; parameters that can't be read count as off, the strict case.
    const Result<ParGen_Parameters> parameters = Load_ParGen(workspace_.Active_Configuration().ParGen);
    const bool peer_to_peer = parameters && parameters->Can_Peer;
    const std::optional<Dbc_Import_Result> chosen = Run_Dbc_Import(
        mode, files_, dialogs_, texts_, &window_, [](std::uint32_t pgn) { return j1939::Pgn_Label(pgn); },
        peer_to_peer);
    if (!chosen) return;
    // The choices point into the database; it names the rows' PGNs in the
    // status line as long as the window is open.
    status_.Set_Dbc_Names(chosen->database);

    const Grid_Rows rows = editor_.Rows();
    QString status;
    const Grid_Rows after = kind_.side == Frame_Side::Receive
                                ? Rows_With_Dbc(rows, To_Receive_Table(rows), chosen->choices, texts_, status)
                                : Rows_With_Dbc(rows, To_Transmit_Table(rows), chosen->choices, texts_, status);
    editor_.Replace_Rows(after, texts_.Text(exchange_slot::Dbc_Step));
    editor_.Show_Status(status);
    // The file goes into the signals folder too, so the rows' signals are known.
    Keep_Imported_Dbc(chosen->path);
    status_.Update_Row_Names();
}

void Frame_Table_Exchange::Edit_Signals() {
    editor_.Finish_Cell_Edit();
    Signals_Dialog dialog(workspace_.Active_Configuration().Folder, texts_, dialogs_, files_, &window_);
    Fit_And_Place_Beside_Opener(&dialog);
    dialog.exec();
    if (dialog.Changed()) {
        status_.Reload_Signals();
    }
}

void Frame_Table_Exchange::Keep_Imported_Dbc(const QString& path) {
    const QString folder = workspace_.Active_Configuration().Folder;
    if (path.isEmpty() || folder.isEmpty()) return;
    if (Keep_Dbc_In_Signals(folder, path, texts_, dialogs_, &window_)) {
        status_.Reload_Signals();
    }
}

void Frame_Table_Exchange::Update_Survey_Rules() {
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
    survey_window_->Set_Rules(survey::Rules_Of_Table(To_Receive_Table(editor_.Rows()), peer), device);
}

bool Frame_Table_Exchange::Add_Survey_Rows(const std::vector<const survey::Survey_Group*>& groups) {
    editor_.Finish_Cell_Edit();
    const Grid_Rows rows = editor_.Rows();
    const int byte_limit = status_.Byte_Limit();
    const survey::Added_Rows added = survey::Add_Survey_Rows(To_Receive_Table(rows), groups, byte_limit);
    switch (added.refusal) {
        case survey::Add_Refusal::Table_Full:
            dialogs_.Error(survey_window_ != nullptr ? static_cast<QWidget*>(survey_window_) : &window_,
                           texts_.Text(survey_slot::Table_Full)
                               .arg(groups.size())
                               .arg(added.free_rows)
                               .arg(added.first_row + 1));
            return false;
        case survey::Add_Refusal::Input_Full:
            dialogs_.Error(survey_window_ != nullptr ? static_cast<QWidget*>(survey_window_) : &window_,
                           texts_.Text(survey_slot::Input_Full).arg(added.bytes_after).arg(byte_limit));
            return false;
        case survey::Add_Refusal::None:
            break;
    }
    Grid_Rows after = To_Frame_Rows(added.rows);
    if (after.size() < rows.size()) after.resize(rows.size());
    if (!editor_.Replace_Rows(after, texts_.Text(survey_slot::Undo_Step))) return false;
    editor_.Show_Status(texts_.Text(survey_slot::Added).arg(added.added).arg(added.first_row + 1));
    status_.Update_Row_Names();
    Update_Survey_Rules();
    return true;
}

Survey_Window* Frame_Table_Exchange::Open_Survey(const QString& trace_path) {
    if (survey_window_ == nullptr) {
        survey_window_ = new Survey_Window(
            texts_, dialogs_,
            [this](const std::vector<const survey::Survey_Group*>& groups) { return Add_Survey_Rows(groups); },
            &window_);
    }
    Update_Survey_Rules();
    survey_window_->Start(trace_path);
    return survey_window_;
}

void Frame_Table_Exchange::Survey_Trace() {
    editor_.Finish_Cell_Edit();
    const QString filter = texts_.Text(replay_slot::Trace_Filter) + QStringLiteral(" (*.log *.txt *.asc);;") +
                           texts_.Text(replay_slot::All_Files) + QStringLiteral(" (*)");
    const QString path = files_.Open_File(&window_, texts_.Text(survey_slot::Choose), filter);
    if (path.isEmpty()) return;
    Survey_Window* survey = Open_Survey(path);
    Fit_And_Place_Beside_Opener(survey);
    survey->exec();
}

}  // namespace kt
