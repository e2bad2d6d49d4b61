// The frame window's exchange buttons: the table to and from a CSV file, as
// spreadsheets read and write it, and rows from the J1939 messages of a DBC
// file. An import replaces or extends the rows as one undoable step; nothing
// changes until the file has been read and accepted whole.
#include "core/common/atomic_save.hpp"
#include "core/common/file_guard.hpp"
#include "core/texts/text_slots.hpp"
#include "core/exchange/csv_text.hpp"
#include "core/documents/par_gen.hpp"
#include "core/exchange/frame_csv.hpp"
#include "core/j1939/pgn_catalogue.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "ui/dbc/dbc_import_apply.hpp"
#include "ui/dbc/dbc_import_dialog.hpp"
#include "ui/tables/frame_table_model.hpp"
#include "ui/tables/frame_table_window.hpp"
#include "ui/tables/frame_view_model.hpp"
#include "ui/base/widget_helpers.hpp"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>

#include <algorithm>

namespace kt {

namespace exchange_slot = text_slot::exchange;
namespace dbc_slot = text_slot::dbc_import;
namespace {

// A refusal lists this many problems; the count of the others follows.
constexpr int Problems_Shown = 15;

// The second row of the button panel.
constexpr int Exchange_Top = 40;
constexpr int Exchange_Width = 130;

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

void Frame_Table_Window::Build_Exchange() {
    constexpr int step = Exchange_Width + 8;
    Add_Buttons({
        {&Btn_ImportDbc,
         "Btn_ImportDbc",
         "open",
         {16, Exchange_Top, Exchange_Width, 28},
         &Frame_Table_Window::Import_Dbc},
        {&Btn_Import,
         "Btn_Import",
         "receive",
         {16 + step, Exchange_Top, Exchange_Width, 28},
         &Frame_Table_Window::Import_Table},
        {&Btn_Export,
         "Btn_Export",
         "send",
         {16 + 2 * step, Exchange_Top, Exchange_Width, 28},
         &Frame_Table_Window::Export_Table},
    });
}

void Frame_Table_Window::Apply_Exchange_Texts() {
    const struct {
        Image_Button* button;
        int text;
        int hint;
    } buttons[] = {
        {Btn_Export, exchange_slot::Export, exchange_slot::Export_Hint},
        {Btn_Import, exchange_slot::Import, exchange_slot::Import_Hint},
        {Btn_ImportDbc, dbc_slot::Frame_Window_Button, dbc_slot::Frame_Window_Button_Hint},
    };
    for (const auto& b : buttons) {
        b.button->setText(texts_.text(b.text));
        b.button->setAccessibleDescription(texts_.text(b.hint));
        b.button->Set_Hint(texts_.text(b.hint));
    }
}

QString Frame_Table_Window::Csv_Filter() const {
    return texts_.text(exchange_slot::Csv_Filter) + QStringLiteral(";;") + texts_.text(dbc_slot::File_Filter_All);
}

void Frame_Table_Window::Export_Table() {
    Finish_Cell_Edit();
    const QString name =
        workspace_.Active_Conf_Name().isEmpty() ? QStringLiteral("configuration") : workspace_.Active_Conf_Name();
    const QString suggested =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(name + QLatin1Char('_') + Frame_Side_Name(kind_.side) + QStringLiteral(".csv"));
    QString path = files_.Save_File(this, texts_.text(exchange_slot::Export_Caption), suggested, Csv_Filter());
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    const Grid_Rows rows = Used_Rows(model_->Rows());
    if (const Status saved = Save_File_Atomic(path, Export_Frame_Csv(kind_.side, rows, texts_)); !saved) {
        dialogs_.Error(this, texts_.text(exchange_slot::Export_Failed).arg(saved.error().message));
        return;
    }
    L_Edit_Status->setText(texts_.text(exchange_slot::Exported).arg(rows.size()).arg(QFileInfo(path).fileName()));
}

void Frame_Table_Window::Import_Table() {
    Finish_Cell_Edit();
    const QString path = files_.Open_File(this, texts_.text(exchange_slot::Import_Caption), Csv_Filter());
    if (path.isEmpty()) return;
    const Result<QByteArray> bytes = Read_File_Bounded(path, Csv_File_Limit);
    if (!bytes) {
        dialogs_.Error(this, texts_.text(exchange_slot::Import_Failed).arg(bytes.error().message));
        return;
    }
    // Titles in every shipped language and in the one shown now, which may
    // be the user's own.
    Column_Titles titles = Column_Titles::Shipped(workspace_.Where().Shipped_Language_Dir());
    titles.Add_Language(texts_);
    const Frame_Import imported = Import_Frame_Csv(kind_.side, *bytes, titles, byte_limit_, texts_);
    if (!imported.ok()) {
        QStringList lines{texts_.text(exchange_slot::Import_Refused)};
        const int count = static_cast<int>(imported.problems.size());
        for (int i = 0; i < std::min(count, Problems_Shown); ++i) {
            lines.append(
                Describe_Import_Problem(kind_.side, imported.problems[static_cast<std::size_t>(i)], texts_));
        }
        if (count > Problems_Shown)
            lines.append(texts_.text(exchange_slot::More_Problems).arg(count - Problems_Shown));
        dialogs_.Error(this, lines.join(QLatin1Char('\n')));
        return;
    }
    const QString file = QFileInfo(path).fileName();
    // A file without rows would empty the table: that is asked in so many
    // words, so an empty or title-only file is not taken by accident.
    const QString question =
        imported.rows.empty() ? texts_.text(exchange_slot::Import_Empties).arg(file)
                              : texts_.text(exchange_slot::Replace_Question).arg(imported.rows.size()).arg(file);
    if (!dialogs_.Ask_Yes_No(this, question)) return;
    if (!Replace_Rows(imported.rows, texts_.text(exchange_slot::Import_Step).arg(file))) return;
    L_Edit_Status->setText(texts_.text(exchange_slot::Imported).arg(imported.rows.size()).arg(file));
}

void Frame_Table_Window::Import_Dbc() {
    Finish_Cell_Edit();
    const Dbc_Import_Mode mode =
        kind_.side == Frame_Side::Receive ? Dbc_Import_Mode::Receive : Dbc_Import_Mode::Transmit;
    // Peer-to-peer decides whether a message sent from "any" address can
    // keep it; parameters that can't be read count as off, the strict case.
    const Result<ParGen_Parameters> parameters = Load_ParGen(workspace_.Active_Configuration().ParGen);
    const bool peer_to_peer = parameters && parameters->Can_Peer;
    const std::optional<Dbc_Import_Result> chosen = Run_Dbc_Import(
        mode, files_, dialogs_, texts_, this, [](std::uint32_t pgn) { return j1939::Pgn_Label(pgn); },
        peer_to_peer);
    if (!chosen) return;
    // The choices point into the database; it names the rows' PGNs in the
    // status line as long as the window is open.
    dbc_names_ = chosen->database;
    view_model_->Set_More_Pgn_Names(Dbc_Pgn_Names());

    const Grid_Rows rows = model_->Rows();
    QString status;
    const Grid_Rows after = kind_.side == Frame_Side::Receive
                                ? Rows_With_Dbc(rows, To_Receive_Table(rows), chosen->choices, texts_, status)
                                : Rows_With_Dbc(rows, To_Transmit_Table(rows), chosen->choices, texts_, status);
    Replace_Rows(after, texts_.text(exchange_slot::Dbc_Step));
    L_Edit_Status->setText(status);
    // The file goes into the signals folder too, so the rows' signals are known.
    Keep_Imported_Dbc(chosen->path);
    Update_Row_Names();
}

}  // namespace kt
