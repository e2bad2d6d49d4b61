// Frame windows edit like a spreadsheet: every change is one undoable step,
// cells go to and come from the system clipboard as tab-separated text, and
// the row buttons have keys.
#include "core/tables/copy_buffer.hpp"
#include "core/tables/grid.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "support/fake_dialogs.hpp"
#include "frame_window_fixture.hpp"
#include "support/screenshot.hpp"
#include "ui/tables/frame_table_kind.hpp"
#include "ui/tables/frame_table_window.hpp"
#include "ui/tables/frame_view_model.hpp"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>

using namespace kt;
using namespace kt::test;

namespace {

// The bytes the table's document would hold with these rows.
QByteArray Saved(bool transmit, const Grid_Rows& rows, const QString& path) {
    // Picks the table kind that matches the window, saves the rows through that kind's own writer
    // and reads the file back, so a test can compare exactly what a save would produce with the
    // bytes a document started as.
    const Frame_Table_Kind& kind = transmit ? Transmit_Kind() : Receive_Kind();
    // A failed save returns a fixed marker instead of the file, so a comparison with document
    // bytes fails visibly rather than matching whatever an earlier save left at the same path.
    if (!kind.save(path, rows)) return "(not saved)";
    return Read_File(path);
}

// Moves the editor's current cell to the top-left corner first, then replaces the view's selection
// with the rectangle from (left, top) to (right, bottom), all in grid columns and grid rows as
// Type uses them.
void Select(Frame_Table_Window& w, int left, int top, int right, int bottom) {
    QAbstractItemModel* model = Child<QTableView>(&w, "sga")->model();
    w.Editor().Cells().Set_Current_Cell(left, top);
    Child<QTableView>(&w, "sga")->selectionModel()->select(
        QItemSelection(grid_cell::Index(*model, left, top), grid_cell::Index(*model, right, bottom)),
        QItemSelectionModel::ClearAndSelect);
}

// Data columns of each editor kind, as the windows lay them out.
int Data_Page_Column(bool transmit) {
    // Transmit rows begin with a Priority column, so every transmit column sits to the right of
    // its receive counterpart: Data Page is 1 on receive and 2 on transmit, matching the attribute
    // order the fixture writes.
    return transmit ? 2 : 1;
}
int Pgn_Column(bool transmit) {
    // PGN follows Data Page on both kinds: grid column 2 on receive, 3 on transmit.
    return transmit ? 3 : 2;
}
int Check_Box_Column(bool transmit) {
    // The first check box column: TP (column 4) on receive and On_Request (column 6) on transmit,
    // which copies as "N" in the clipboard test.
    return transmit ? 6 : 4;
}
int Mnemonic_Column(bool transmit) {
    // Mnemonic is the last data column: 8 of 8 on receive and 10 of 10 on transmit. In a row's
    // string list it sits at index column - 1, because the list has no number column.
    return transmit ? 10 : 8;
}

// Returns a value that suits the column's editor: Y or N for check boxes, "0" or "1" for list
// columns, or an entry from the pool for text. The pool holds empty, numeric, spaced and
// tab-containing texts, so some edits are rejected or change nothing.
QString Random_Text(QRandomGenerator& rng, Editor_Kind kind) {
    static const char* const texts[] = {"", "0", "1", "65280", "x y", "m\tt", "Y", "N"};
    switch (kind) {
        case Editor_Kind::Check_Box:
            // bounded(2) yields 0 or 1, so each of the two answers is equally likely.
            return rng.bounded(2) ? QStringLiteral("Y") : QStringLiteral("N");
        case Editor_Kind::List:
            return QString::number(rng.bounded(2));
        case Editor_Kind::Text:
            break;
    }
    // Text columns fall out of the switch and land here; bounded(size) gives 0 to 7, so any entry
    // of the pool can come up.
    return QString::fromLatin1(texts[rng.bounded(int(std::size(texts)))]);
}

}  // namespace

// Qt Test runs each private slot as one test; a slot ending in _data supplies rows that the slot
// of the same name reads with QFETCH.
class Test_Frame_Table_Editing : public QObject {
    Q_OBJECT

private slots:
    void random_edits_undo_to_the_first_table_and_redo_to_the_last_data();
    void random_edits_undo_to_the_first_table_and_redo_to_the_last();
    void undo_brings_back_a_deleted_last_row_and_a_grown_table();
    void replace_rows_is_one_step_and_refuses_too_many_rows();
    void every_change_is_one_change_of_the_table_and_its_offsets_follow();
    void the_stack_starts_empty_each_time_the_window_is_shown();
    void clipboard_texts_paste_from_the_current_cell_data();
    void clipboard_texts_paste_from_the_current_cell();
    void copy_puts_the_selection_on_the_clipboard();
    void keys_undo_redo_copy_paste_and_row_buttons();
    void typing_f2_and_space_edit_cells();
    void screenshots_with_the_undo_buttons();
};

// Three fixed seeds for each window kind give six rows, and a fixed seed makes a failing run
// repeatable.
void Test_Frame_Table_Editing::random_edits_undo_to_the_first_table_and_redo_to_the_last_data() {
    QTest::addColumn<bool>("transmit");
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {1u, 2u, 3u}) {
        QTest::addRow("receive, seed %u", seed) << false << seed;
        QTest::addRow("transmit, seed %u", seed) << true << seed;
    }
}

// Runs 80 random edits while recording the table after every step that changed it, keyed by the
// undo index. It then undoes everything, checking each state and the original file bytes, and
// redoes everything, checking each state and the final bytes.
void Test_Frame_Table_Editing::random_edits_undo_to_the_first_table_and_redo_to_the_last() {
    QFETCH(bool, transmit);
    QFETCH(quint32, seed);
    Setup s;
    // Forty one-byte rows; saving the freshly loaded table must give these exact bytes, so later
    // byte comparisons measure only the edits.
    const QByteArray first = Document_Of(transmit, 40);
    Write(s.Document(transmit), first);
    auto w = s.Window(transmit);
    QVERIFY(w->Reset_For_Opening());
    const QString scratch = s.dir.filePath(QStringLiteral("scratch.xml"));
    QCOMPARE(Saved(transmit, w->Rows(), scratch), first);
    const Frame_Table_Kind& kind = transmit ? Transmit_Kind() : Receive_Kind();
    // The column count includes number column 0, so data columns run from 1 to n - 1.
    const int n = w->Editor().Cells().Column_Count();

    QRandomGenerator rng(seed);
    // Maps each undo index to the table it must show; index 0 is the table as loaded.
    std::map<int, Grid_Rows> states{{0, w->Rows()}};
    QStringList steps;
    for (int step = 0; step < 80; ++step) {
        // Grid rows 1 to Row_Count() - 1 are data rows. bounded(rows) returns 0 to rows - 1, so
        // row lands in 1..rows.
        const int rows = w->Editor().Cells().Row_Count() - 1;
        const int row = 1 + rng.bounded(rows);
        // Column 0 is skipped: it only numbers the rows, as the paste test shows with Cell(0, 3)
        // reading "3".
        const int column = 1 + rng.bounded(n - 1);
        w->Editor().Cells().Set_Current_Cell(column, row);
        const Grid_Rows before = w->Rows();
        const int index = w->Editor().Undo_Stack().index();
        // Eight outcomes. Typing takes two of them, so it is twice as likely as each other
        // operation, and default catches 7 for a whole-table replace.
        switch (rng.bounded(8)) {
            case 0:
            case 1:
                Type(*w, column, row, Random_Text(rng, kind.columns[std::size_t(column)].editor));
                break;
            case 2:
                // The fake dialogs answer queued questions in order. Delete asks first, as the key
                // test shows, and the true answer lets it go ahead.
                s.dialogs.answers.push_back(true);
                w->Editor().Delete_Rows();
                break;
            case 3:
                w->Editor().Insert_Blank_Row();
                break;
            case 4:
                w->Editor().Copy_Rows();
                w->Editor().Cells().Set_Current_Cell(1, 1 + rng.bounded(rows));
                // The overwrite question gets a random answer. A "no" leaves the table unchanged,
                // which exercises the rule that such a paste must not add a step.
                s.dialogs.answers.push_back(rng.bounded(2) == 1);
                w->Editor().Paste_Rows();
                break;
            case 5: {
                QStringList lines;
                // One to three lines of one to four cells, joined with tabs and CR LF and ending
                // in a line end, as spreadsheets put them on the clipboard. The pool's "m\tt" goes
                // in unquoted, so it splits into two cells.
                for (int l = 0, count = 1 + rng.bounded(3); l < count; ++l) {
                    QStringList cells;
                    for (int c = 0, width = 1 + rng.bounded(4); c < width; ++c)
                        cells.append(Random_Text(rng, Editor_Kind::Text));
                    lines.append(cells.join('\t'));
                }
                w->Editor().Paste_Text(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
                break;
            }
            case 6:
                // Selects up to three more columns and four more rows, clipped at the last data
                // column and the last row. Example: with n = 9 and column 7, the right edge is
                // min(8, 9) = 8.
                Select(*w, column, row, std::min(n - 1, column + 2), std::min(rows, row + 3));
                w->Editor().Clear_Selection();
                break;
            default: {
                // Replaces the table with 62 to 81 rows, each holding one "0" or "1" cell. The
                // replace test shows that short rows are padded to the full width.
                Grid_Rows replaced(std::size_t(62 + rng.bounded(20)));
                for (QStringList& r : replaced) r.append(Random_Text(rng, Editor_Kind::List));
                w->Editor().Replace_Rows(replaced, QStringLiteral("Import"));
                break;
            }
        }
        // Every change is one step, and a step changes the table.
        const bool changed = w->Rows() != before;
        // An edit that leaves the table as it was (the same text again, a declined paste, emptying
        // cells that are already empty) must not touch the stack. An edit that changes it must add
        // exactly one step.
        QCOMPARE(w->Editor().Undo_Stack().index(), index + (changed ? 1 : 0));
        // Count equal to index means nothing is left to redo during editing, so the recorded keys
        // form an unbroken run from 0 to the current index.
        QCOMPARE(w->Editor().Undo_Stack().count(), w->Editor().Undo_Stack().index());
        if (changed) {
            // The state is stored under the new index, and the step's text is collected for the
            // failure message printed below.
            states[w->Editor().Undo_Stack().index()] = w->Rows();
            steps.append(w->Editor().Undo_Stack().undoText());
        }
    }
    // Requiring more than 30 steps shows that the seed really exercised the stack; on failure the
    // step names are printed joined by "|".
    QVERIFY2(w->Editor().Undo_Stack().count() > 30, qPrintable(steps.join('|')));
    const Grid_Rows last = w->Rows();
    // The final bytes are taken before any undo, so the end of the redo pass can be checked byte
    // for byte.
    const QByteArray last_bytes = Saved(transmit, last, scratch);

    while (w->Editor().Undo_Stack().canUndo()) {
        w->Editor().Undo();
        // Every index reached by undo was recorded during editing; operator[] on a missing key
        // would insert an empty table, and this check would then fail.
        QVERIFY(w->Rows() == states[w->Editor().Undo_Stack().index()]);
    }
    // Undoing every step must give back the document's exact bytes, not just equal rows.
    QCOMPARE(Saved(transmit, w->Rows(), scratch), first);
    while (w->Editor().Undo_Stack().canRedo()) {
        w->Editor().Redo();
        QVERIFY(w->Rows() == states[w->Editor().Undo_Stack().index()]);
    }
    QVERIFY(w->Rows() == last);
    QCOMPARE(Saved(transmit, w->Rows(), scratch), last_bytes);
}

// Covers the two ends of a full 62-row table: deleting its last row and inserting into it. In both
// cases undo restores the rows and returns the current row.
void Test_Frame_Table_Editing::undo_brings_back_a_deleted_last_row_and_a_grown_table() {
    for (bool transmit : {false, true}) {
        Setup s;
        Write(s.Document(transmit), Document_Of(transmit, 62));
        auto w = s.Window(transmit);
        QVERIFY(w->Reset_For_Opening());
        const Grid_Rows first = w->Rows();
        const int m = Mnemonic_Column(transmit);

        // Row 62 is the last of the 62 rows written; column 3 is only where the cursor stands.
        w->Editor().Cells().Set_Current_Cell(3, 62);
        s.dialogs.answers.push_back(true);
        w->Editor().Delete_Rows();
        // After the deletion, row 62 reads empty, since nothing followed it to move up.
        QCOMPARE(w->Editor().Cells().Cell(m, 62), QString());
        QCOMPARE(w->Editor().Undo_Stack().undoText(), QStringLiteral("Delete row 62"));
        w->Editor().Undo();
        QCOMPARE(w->Editor().Cells().Cell(m, 62), QStringLiteral("m62"));
        QVERIFY(w->Rows() == first);
        // Undo also returns the current row to the deleted row, 62.
        QCOMPARE(w->Editor().Cells().Current_Row(), 62);

        // Insert Row grew the table to 63 rows; undo takes the row away.
        w->Editor().Cells().Set_Current_Cell(1, 5);
        // All 62 rows are in use, so inserting at row 5 pushes m62 down to a new row 63.
        w->Editor().Insert_Blank_Row();
        QCOMPARE(Child<QTableView>(w.get(), "sga")->model()->rowCount(), 63);
        QCOMPARE(w->Editor().Undo_Stack().undoText(), QStringLiteral("Insert row 5"));
        w->Editor().Undo();
        QCOMPARE(Child<QTableView>(w.get(), "sga")->model()->rowCount(), 62);
        QVERIFY(w->Rows() == first);
        // Undo of the insertion shrinks the grid back to 62 rows and puts the current row back at
        // 5.
        QCOMPARE(w->Editor().Cells().Current_Row(), 5);
        w->Editor().Redo();
        // Redo inserts again, and the former last row's mnemonic reappears in row 63.
        QCOMPARE(w->Editor().Cells().Cell(m, 63), QStringLiteral("m62"));
    }
}

void Test_Frame_Table_Editing::replace_rows_is_one_step_and_refuses_too_many_rows() {
    Setup s;
    auto w = s.Window(false);
    // No document is written here, so the window starts from the workspace's defaults; the paste
    // test shows that this start is 62 rows of 8 empty cells.
    QVERIFY(w->Reset_For_Opening());
    const Grid_Rows first = w->Rows();
    // A hundred rows, each with one value for each of the 8 receive data columns.
    Grid_Rows imported(100, QStringList{"0", "65265", "0", "N", "0", "8", "N", "imported"});
    QVERIFY(w->Editor().Replace_Rows(imported, QStringLiteral("Import CSV file")));
    QCOMPARE(w->Editor().Undo_Stack().count(), 1);
    QCOMPARE(w->Editor().Undo_Stack().undoText(), QStringLiteral("Import CSV file"));
    QCOMPARE(Child<QTableView>(w.get(), "sga")->model()->rowCount(), 100);
    // Column 8 is the receive mnemonic and row 100 the last imported row.
    QCOMPARE(w->Editor().Cells().Cell(8, 100), QStringLiteral("imported"));
    // A short row is padded to the table's width.
    QVERIFY(w->Editor().Replace_Rows({{"1"}}, QStringLiteral("Import DBC file")));
    // A one-cell row is padded to 8 cells, and the grid still shows 62 rows although only one was
    // given.
    QCOMPARE(w->Rows().front(), QStringList({"1", "", "", "", "", "", "", ""}));
    QCOMPARE(Child<QTableView>(w.get(), "sga")->model()->rowCount(), 62);
    // Two undos go back through both replacements to the first table.
    w->Editor().Undo();
    w->Editor().Undo();
    QVERIFY(w->Rows() == first);

    // Table_Rows_Max + 1 rows are refused. Replace_Rows returns false, adds no step and leaves the
    // rows as they were; the index is 0 because both imports were undone.
    QVERIFY(!w->Editor().Replace_Rows(Grid_Rows(Table_Rows_Max + 1, QStringList{"1"}), QStringLiteral("Import")));
    QCOMPARE(w->Editor().Undo_Stack().index(), 0);
    QVERIFY(w->Rows() == first);
}

// Checks, for each kind of change, that the table model sends one or two notices, that
// Rows_Changed fires exactly once, and that the offset column and the bytes-used label match the
// places computed afresh from the current rows.
void Test_Frame_Table_Editing::every_change_is_one_change_of_the_table_and_its_offsets_follow() {
    for (bool transmit : {false, true}) {
        Setup s;
        // Three hundred one-byte rows, so the table starts full of rows in use.
        Write(s.Document(transmit), Document_Of(transmit, 300));
        auto w = s.Window(transmit);
        QVERIFY(w->Reset_For_Opening());
        const Frame_Table_Kind& kind = transmit ? Transmit_Kind() : Receive_Kind();
        const int m = Mnemonic_Column(transmit);
        QTableView* view = Child<QTableView>(w.get(), "sga");
        // The notices are counted on the model under the view's proxy, because that is the model
        // that holds the rows.
        const QAbstractItemModel* table = qobject_cast<QAbstractProxyModel*>(view->model())->sourceModel();

        // What the view and the status are told of a change.
        int notices = 0;
        // One counter shared by all four signal kinds, so a step that sends both a reset and a
        // data change counts twice.
        const auto count = [&notices] { ++notices; };
        connect(table, &QAbstractItemModel::dataChanged, count);
        connect(table, &QAbstractItemModel::rowsInserted, count);
        connect(table, &QAbstractItemModel::rowsRemoved, count);
        connect(table, &QAbstractItemModel::modelReset, count);
        // The spy counts Rows_Changed emissions, which are expected once per step.
        QSignalSpy changes(&w->Editor(), &Frame_Table_Editor::Rows_Changed);

        // The whole table with new mnemonics, as a spreadsheet block.
        QStringList block;
        // Builds a 300-line block that repeats every row with its mnemonic changed to p<row>. The
        // block uses index m - 1 because a row's list has no number column.
        for (int r = 1; r <= 300; ++r) {
            QStringList cells = w->Rows()[std::size_t(r - 1)];
            cells[m - 1] = QStringLiteral("p%1").arg(r);
            block.append(cells.join('\t'));
        }
        const Grid_Rows loaded = w->Rows();
        Grid_Rows before_paste;
        Grid_Rows pasted;
        // The steps run in order, and each one works on what the previous steps left: the two undo
        // steps take back the deletion and the insertion made just before them.
        const struct {
            const char* what;
            std::function<void()> change;
        } steps[] = {
            {"insert row 150 into a table whose last row is in use: it grows",
             [&] {
                 w->Editor().Cells().Set_Current_Cell(1, 150);
                 w->Editor().Insert_Blank_Row();
                 // Inserting at 150 with all 300 rows in use grows the table to 301. The old row
                 // 150 moves to 151, and column 0 numbers the new last row 301.
                 QCOMPARE(table->rowCount(), 301);
                 QCOMPARE(w->Editor().Cells().Cell(m, 151), QStringLiteral("m150"));
                 QCOMPARE(w->Editor().Cells().Cell(0, 301), QStringLiteral("301"));
             }},
            {"delete row 2",
             [&] {
                 w->Editor().Cells().Set_Current_Cell(1, 2);
                 s.dialogs.answers.push_back(true);
                 w->Editor().Delete_Rows();
                 QCOMPARE(w->Editor().Cells().Cell(m, 2), QStringLiteral("m3"));
                 // Deleting row 2 moves m3 up into row 2 and leaves row 301's mnemonic empty.
                 QCOMPARE(w->Editor().Cells().Cell(m, 301), QString());
             }},
            {"undo the deletion", [&] { w->Editor().Undo(); }},
            {"undo the insertion: the table shrinks",
             [&] {
                 w->Editor().Undo();
                 QCOMPARE(table->rowCount(), 300);
                 // Two undos bring back the loaded table and its 300 rows.
                 QVERIFY(w->Rows() == loaded);
             }},
            {"paste a block over every row",
             [&] {
                 before_paste = w->Rows();
                 w->Editor().Cells().Set_Current_Cell(1, 1);
                 // Pasted from cell (1, 1) with no trailing line end, the block covers all 300
                 // rows in one step.
                 w->Editor().Paste_Text(block.join(QStringLiteral("\r\n")));
                 QCOMPARE(w->Editor().Cells().Cell(m, 300), QStringLiteral("p300"));
                 pasted = w->Rows();
             }},
            {"one undo restores the whole paste",
             [&] {
                 w->Editor().Undo();
                 QVERIFY(w->Rows() == before_paste);
             }},
            {"redo pastes it again",
             [&] {
                 w->Editor().Redo();
                 QVERIFY(w->Rows() == pasted);
             }},
            {"empty a selection",
             [&] {
                 Select(*w, m, 10, m, 20);
                 w->Editor().Clear_Selection();
                 // Rows 10 to 20 of the mnemonic column are emptied; row 15 is checked as a row
                 // inside the range.
                 QCOMPARE(w->Editor().Cells().Cell(m, 15), QString());
             }},
            {"replace the table with 70 rows",
             [&] {
                 const Grid_Rows rows = w->Rows();
                 // Keeps only the first 70 rows, so the table shrinks from 300.
                 w->Editor().Replace_Rows(Grid_Rows(rows.begin(), rows.begin() + 70), QStringLiteral("Import"));
                 QCOMPARE(table->rowCount(), 70);
             }},
            {"type a cell: the table ends at row 5", [&] { Type(*w, Pgn_Column(transmit), 5, QString()); }},
        };
        for (const auto& step : steps) {
            notices = 0;
            changes.clear();
            step.change();
            // One notification of the view (rows at the end, then one range
            // of cells) and the derived state computed once.
            QVERIFY2(notices >= 1 && notices <= 2, step.what);
            // Rows_Changed, which the derived state follows, must fire exactly once per step.
            QVERIFY2(changes.count() == 1, step.what);

            // The offset column and the bytes used are those of the rows now.
            const std::vector<j1939::Row_Place> places = kind.places(w->Rows(), w->Byte_Limit());
            const Frame_View_Model& shown = w->Editor().View_Model();
            // Grid rows past the last place must show an empty offset.
            for (int r = 1; r <= shown.rowCount(); ++r) {
                const QString expected =
                    r <= int(places.size()) ? places[std::size_t(r - 1)].Range_Text() : QString();
                QVERIFY2(
                    shown.data(grid_cell::Index(shown, shown.Offset_Column(), r), Qt::DisplayRole).toString() ==
                        expected,
                    qPrintable(QStringLiteral("%1, row %2").arg(QLatin1String(step.what)).arg(r)));
            }
            // Bytes used is the last place's start plus its advance. With four one-byte rows from
            // byte 0 this gives 3 + 1 = 4, the figure checked after the loop.
            const std::uint32_t used = places.empty() ? 0u : places.back().first + places.back().bytes.advance;
            const QString bytes_used = Child<QLabel>(w.get(), "L_Bytes_Used")->text();
            // The label must begin with the kind's bytes-used text, the computed number and " /
            // 496".
            QVERIFY2(bytes_used.startsWith(s.T(kind.bytes_used_text) + QString::number(used) + " / 496"),
                     qPrintable(QLatin1String(step.what) + QStringLiteral(": ") + bytes_used));
        }
        // Rows of one byte each, up to the row that ends the table.
        QCOMPARE(w->Editor().View_Model().Places().size(), std::size_t(4));
        QVERIFY(Child<QLabel>(w.get(), "L_Bytes_Used")->text().startsWith(s.T(kind.bytes_used_text) + "4 / 496"));
    }
}

void Test_Frame_Table_Editing::the_stack_starts_empty_each_time_the_window_is_shown() {
    Setup s;
    auto w = s.Window(true);
    QVERIFY(w->Reset_For_Opening());
    // A freshly opened window has an empty stack, so neither button is enabled.
    QVERIFY(!Child<Image_Button>(w.get(), "Btn_Undo")->isEnabled());
    QVERIFY(!Child<Image_Button>(w.get(), "Btn_Redo")->isEnabled());
    Type(*w, 3, 1, QStringLiteral("65280"));
    Type(*w, 3, 1, QStringLiteral("65280"));  // the same text again is no step
    QCOMPARE(w->Editor().Undo_Stack().count(), 1);
    // A typed edit's step names the column's heading and the grid row.
    QCOMPARE(w->Editor().Undo_Stack().undoText(), QStringLiteral("Edit PGN in row 1"));
    QVERIFY(Child<Image_Button>(w.get(), "Btn_Undo")->isEnabled());
    Child<Image_Button>(w.get(), "Btn_Undo")->click();
    // Clicking the Undo button undoes like Undo(), and the PGN cell returns to empty.
    QCOMPARE(w->Editor().Cells().Cell(3, 1), QString());
    QVERIFY(Child<Image_Button>(w.get(), "Btn_Redo")->isEnabled());
    Child<Image_Button>(w.get(), "Btn_Redo")->click();
    QCOMPARE(w->Editor().Cells().Cell(3, 1), QStringLiteral("65280"));

    // Cancel keeps its meaning: the next showing reads the document and
    // has nothing to undo.
    s.dialogs.answers = {true};
    // Cancel gets one true answer queued. Reopening reads the document again, so the typed PGN is
    // gone and the stack starts empty.
    w->Cancel();
    QVERIFY(w->Reset_For_Opening());
    QCOMPARE(w->Editor().Undo_Stack().count(), 0);
    QVERIFY(!Child<Image_Button>(w.get(), "Btn_Undo")->isEnabled());
    QCOMPARE(w->Editor().Cells().Cell(3, 1), QString());
}

// Five receive paste cases. Each gives the clipboard text, the starting grid column in at.x(), the
// data cells expected in rows 3 and 4 afterwards, and the status line.
void Test_Frame_Table_Editing::clipboard_texts_paste_from_the_current_cell_data() {
    // Receive columns: 1 Data Page, 2 PGN, 3 SA, 4 TP (check box),
    // 5 Start Byte, 6 N Byte, 7 Cancel Data (check box), 8 Mnemonic.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("at");          // current cell
    QTest::addColumn<QStringList>("row_3");  // data cells of row 3 afterwards
    QTest::addColumn<QStringList>("row_4");
    QTest::addColumn<QString>("status");
    // QStringList(8) holds eight empty strings, one for each receive data column.
    const QStringList empty(8);
    // Quotes are removed and doubled quotes become one. A trailing line end adds no row. In the TP
    // check box, "x" is stored as "Y" and "0" as "N", and all 8 cells count as pasted.
    QTest::newRow("spreadsheet: CR LF, trailing line end, quoted cells")
        << QStringLiteral("1\t65280\t\"1\"\tx\r\n0\t\"a \"\"b\"\"\"\t\t0\r\n") << QPoint(1, 3)
        << QStringList{"1", "65280", "1", "Y", "", "", "", ""}
        << QStringList{"0", "a \"b\"", "", "N", "", "", "", ""} << QStringLiteral("Pasted: 8");
    // A single cell ending in a bare LF fills PGN in row 3 and leaves row 4 untouched.
    QTest::newRow("one cell") << QStringLiteral("65265\n") << QPoint(2, 3)
                              << QStringList{"", "65265", "", "", "", "", "", ""} << empty
                              << QStringLiteral("Pasted: 1");
    // Starting at column 7, only columns 7 and 8 remain, so each line loses two cells: 4 are cut.
    // "a" and "d" are rejected by the check box, "Y" and "e" go into the mnemonic column, and 2 +
    // 4 + 2 accounts for all 8 cells.
    QTest::newRow("more columns than fit")
        << QStringLiteral("a\tY\tb\tc\r\nd\te\tf\tg") << QPoint(7, 3)
        << QStringList{"", "", "", "", "", "", "", "Y"} << QStringList{"", "", "", "", "", "", "", "e"}
        << QStringLiteral(
               "Pasted: 2; cut at the table's edge: 4; "
               "not valid for the column: 2");
    // A paste started on the number column begins at Data Page, so "1" and "2" land in columns 1
    // and 2.
    QTest::newRow("from the number column")
        << QStringLiteral("1\t2") << QPoint(0, 3) << QStringList{"1", "2", "", "", "", "", "", ""} << empty
        << QStringLiteral("Pasted: 2");
    // "5" is rejected for Data Page, the empty cells count as pasted, "1" becomes "Y" and "n"
    // becomes "N": 8 cells, 1 invalid, 7 pasted.
    QTest::newRow("check boxes and Data Page")
        << QStringLiteral("5\t\t\t1\r\n1\t\t\tn") << QPoint(1, 3) << QStringList{"", "", "", "Y", "", "", "", ""}
        << QStringList{"1", "", "", "N", "", "", "", ""}
        << QStringLiteral("Pasted: 7; not valid for the column: 1");
}

void Test_Frame_Table_Editing::clipboard_texts_paste_from_the_current_cell() {
    QFETCH(QString, text);
    QFETCH(QPoint, at);
    QFETCH(QStringList, row_3);
    QFETCH(QStringList, row_4);
    QFETCH(QString, status);
    Setup s;
    auto w = s.Window(false);
    QVERIFY(w->Reset_For_Opening());
    // The text goes through the system clipboard and reaches the window only by Ctrl+V on the
    // view.
    QApplication::clipboard()->setText(text);
    Child<QTableView>(w.get(), "sga")
        ->setCurrentIndex(Child<QTableView>(w.get(), "sga")->model()->index(2, at.x()));
    QTest::keyClick(Child<QTableView>(w.get(), "sga"), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w->Rows()[2], row_3);
    QCOMPARE(w->Rows()[3], row_4);
    // The paste must not write into the number column, which still reads 3.
    QCOMPARE(w->Editor().Cells().Cell(0, 3), QStringLiteral("3"));
    QCOMPARE(Child<QLabel>(w.get(), "L_Edit_Status")->text(), status);
    QCOMPARE(w->Editor().Undo_Stack().count(), 1);
    QCOMPARE(w->Editor().Undo_Stack().undoText(), QStringLiteral("Paste cells from row 3"));
    w->Editor().Undo();
    // One undo returns the window to its 62 empty rows and clears the status line.
    QVERIFY(w->Rows() == Grid_Rows(62, QStringList(8)));
    QCOMPARE(Child<QLabel>(w.get(), "L_Edit_Status")->text(), QString());
}

void Test_Frame_Table_Editing::copy_puts_the_selection_on_the_clipboard() {
    Setup s;
    Write(s.Document(true), Document_Of(true, 5));
    auto w = s.Window(true);
    QVERIFY(w->Reset_For_Opening());
    // The text contains a tab, so copying this cell must quote it.
    Type(*w, 10, 2, QStringLiteral("two\twords"));

    // A rectangle: Data Page to the check boxes of rows 2 and 3.
    Select(*w, 2, 2, 6, 3);
    // Columns 2 to 6 of rows 2 and 3: cells separated by tabs, and an LF after every line,
    // including the last one.
    QTest::keyClick(Child<QTableView>(w.get(), "sga"), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("0\t65280\t1\t1\tN\n0\t65280\t1\t1\tN\n"));

    // One cell: as it is, no line end.
    Select(*w, 10, 2, 10, 2);
    QTest::keyClick(Child<QTableView>(w.get(), "sga"), Qt::Key_C, Qt::ControlModifier);
    // A single cell is copied as it is, with no line end, and quoted because it holds a tab.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("\"two\twords\""));

    // Whole rows copied and pasted lower down give the same rows.
    Select(*w, 1, 1, 10, 2);
    // Copies all 10 data columns of rows 1 and 2. Pasting at model row 9 (grid row 10) writes 20
    // cells. The quoted tab text comes back as one cell, so the pasted rows equal the copied ones.
    QTest::keyClick(Child<QTableView>(w.get(), "sga"), Qt::Key_C, Qt::ControlModifier);
    Child<QTableView>(w.get(), "sga")->setCurrentIndex(Child<QTableView>(w.get(), "sga")->model()->index(9, 1));
    QTest::keyClick(Child<QTableView>(w.get(), "sga"), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w->Rows()[9], w->Rows()[0]);
    QCOMPARE(w->Rows()[10], w->Rows()[1]);
    QCOMPARE(Child<QLabel>(w.get(), "L_Edit_Status")->text(), QStringLiteral("Pasted: 20"));

    // Delete on a selection empties its cells, in one step.
    const int steps = w->Editor().Undo_Stack().count();
    // Three columns by five rows is the 15 cells named in the step text; Priority in column 1
    // keeps its "6".
    Select(*w, 2, 1, 4, 5);
    QTest::keyClick(Child<QTableView>(w.get(), "sga"), Qt::Key_Delete);
    for (int r = 1; r <= 5; ++r) {
        for (int c = 2; c <= 4; ++c) QCOMPARE(w->Editor().Cells().Cell(c, r), QString());
        QCOMPARE(w->Editor().Cells().Cell(1, r), QStringLiteral("6"));
    }
    QCOMPARE(w->Editor().Undo_Stack().count(), steps + 1);
    QCOMPARE(w->Editor().Undo_Stack().undoText(), QStringLiteral("Empty cells (15)"));
    // Ctrl+Z on the view undoes the emptying, and PGN 65280 returns in row 5.
    QTest::keyClick(Child<QTableView>(w.get(), "sga"), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w->Editor().Cells().Cell(3, 5), QStringLiteral("65280"));
}

void Test_Frame_Table_Editing::keys_undo_redo_copy_paste_and_row_buttons() {
    Setup s;
    Write(s.Document(false), Document_Of(false, 4));
    auto w = s.Window(false);
    QVERIFY(w->Reset_For_Opening());
    QTableView* view = Child<QTableView>(w.get(), "sga");
    const int m = Mnemonic_Column(false);

    // Ctrl+D deletes the current row after the question.
    w->Editor().Cells().Set_Current_Cell(2, 2);
    s.dialogs.answers.push_back(true);
    // The question is text 1522 followed by the row number, and the queued true answer lets the
    // delete go ahead.
    QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(s.dialogs.Questions(), QStringList({s.T(1522) + "2"}));
    QCOMPARE(w->Editor().Cells().Cell(m, 2), QStringLiteral("m3"));
    // Ctrl+Z, then Ctrl+Shift+Z and Ctrl+Y redo.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w->Editor().Cells().Cell(m, 2), QStringLiteral("m2"));
    // Ctrl+Shift+Z redoes the deletion.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w->Editor().Cells().Cell(m, 2), QStringLiteral("m3"));
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    // The deletion is undone again and then redone with Ctrl+Y.
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(w->Editor().Cells().Cell(m, 2), QStringLiteral("m3"));

    // Ctrl+I inserts; Ctrl+Shift+C and Ctrl+Shift+V copy and paste a row
    // with the window's buffer, asking before a row in use is overwritten.
    w->Editor().Cells().Set_Current_Cell(1, 1);
    QTest::keyClick(view, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(w->Editor().Cells().Cell(m, 1), QString());
    QCOMPARE(w->Editor().Cells().Cell(m, 2), QStringLiteral("m1"));
    w->Editor().Cells().Set_Current_Cell(1, 2);
    // Ctrl+Shift+C puts row 2 into the copy buffer held by Setup, not onto the system clipboard.
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(s.copy_buffer.Copied_Row().value(m - 1), QStringLiteral("m1"));
    w->Editor().Cells().Set_Current_Cell(1, 1);
    // Row 1 is blank, so the paste asks nothing and writes m1 there as one step.
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w->Editor().Cells().Cell(m, 1), QStringLiteral("m1"));
    QCOMPARE(w->Editor().Undo_Stack().undoText(), QStringLiteral("Paste row 1"));
    w->Editor().Cells().Set_Current_Cell(1, 3);
    // Row 3 is in use, so question 1800 is asked. The false answer keeps m3 and adds no step, and
    // the undo text is still the earlier paste's.
    s.dialogs.answers.push_back(false);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(s.dialogs.Questions().last(), s.T(1800));
    QCOMPARE(w->Editor().Cells().Cell(m, 3), QStringLiteral("m3"));
    QCOMPARE(w->Editor().Undo_Stack().undoText(), QStringLiteral("Paste row 1"));

    // The keys work from the buttons too, and every row button names its key.
    Child<Image_Button>(w.get(), "Btn_OK")->setFocus();
    // The shortcut still undoes while the OK button has focus, taking back the row paste into row
    // 1.
    QTest::keyClick(Child<Image_Button>(w.get(), "Btn_OK"), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w->Editor().Cells().Cell(m, 1), QString());
    // Each row button's tool tip is its language text followed by its key in parentheses.
    QCOMPARE(Child<Image_Button>(w.get(), "Btn_DelRow")->toolTip(), s.T(1531) + " (Ctrl+D)");
    QCOMPARE(Child<Image_Button>(w.get(), "Btn_InsRow")->toolTip(), s.T(1532) + " (Ctrl+I)");
    QCOMPARE(Child<Image_Button>(w.get(), "Btn_CopyRow")->toolTip(), s.T(1533) + " (Ctrl+Shift+C)");
    QCOMPARE(Child<Image_Button>(w.get(), "Btn_PasteRow")->toolTip(), s.T(1534) + " (Ctrl+Shift+V)");
    QCOMPARE(Child<Image_Button>(w.get(), "Btn_Undo")->toolTip(), s.T(1870) + " (Ctrl+Z)");
    QCOMPARE(Child<Image_Button>(w.get(), "Btn_Redo")->toolTip(), s.T(1871) + " (Ctrl+Y, Ctrl+Shift+Z)");
}

void Test_Frame_Table_Editing::typing_f2_and_space_edit_cells() {
    for (bool transmit : {false, true}) {
        Setup s;
        auto w = s.Window(transmit);
        QVERIFY(w->Reset_For_Opening());
        // The window is shown and exposed, because the key-started editors below open only on a
        // visible view.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTableView* view = Child<QTableView>(w.get(), "sga");
        view->setFocus();
        const int pgn = Pgn_Column(transmit);

        // Typing starts an edit with the typed character.
        w->Editor().Cells().Set_Current_Cell(pgn, 3);
        // Typing "6" opens a line editor that already holds the 6; the rest is typed into it and
        // Return commits.
        QTest::keyClick(view, Qt::Key_6, Qt::NoModifier);
        auto* editor = view->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        QTest::keyClicks(editor, QStringLiteral("5280"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Waits until the editor has gone, since it closes after the commit rather than at once.
        QTRY_VERIFY(view->findChild<QLineEdit*>() == nullptr);
        QCOMPARE(w->Editor().Cells().Cell(pgn, 3), QStringLiteral("65280"));
        QCOMPARE(w->Editor().Undo_Stack().undoText(), QStringLiteral("Edit PGN in row 3"));

        // F2 opens the editor on the cell's text.
        w->Editor().Cells().Set_Current_Cell(pgn, 3);
        QTest::keyClick(view, Qt::Key_F2);
        editor = view->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        QCOMPARE(editor->text(), QStringLiteral("65280"));
        // Escape closes the editor without changing the cell or adding a step.
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(view->findChild<QLineEdit*>() == nullptr);
        // Escape ends only the edit, and the window stays visible.
        QVERIFY(w->isVisible());

        // Space toggles a check box, one step each.
        const int box = Check_Box_Column(transmit);
        w->Editor().Cells().Set_Current_Cell(box, 4);
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(w->Editor().Cells().Cell(box, 4), QStringLiteral("Y"));
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(w->Editor().Cells().Cell(box, 4), QStringLiteral("N"));
        // Three steps: the typed PGN and the two toggles, since F2 followed by Escape added none.
        QCOMPARE(w->Editor().Undo_Stack().count(), 3);
        w->Editor().Undo();
        QCOMPARE(w->Editor().Cells().Cell(box, 4), QStringLiteral("Y"));

        // A Data Page choice is a step of its own too.
        Type(*w, Data_Page_Column(transmit), 5, QStringLiteral("1"));
        QCOMPARE(w->Editor().Undo_Stack().undoText(), QStringLiteral("Edit Data Page in row 5"));
        w->hide();
    }
}

void Test_Frame_Table_Editing::screenshots_with_the_undo_buttons() {
    for (const char* language : {"English", "Deutsch"}) {
        for (bool transmit : {false, true}) {
            Setup s;
            // Loads the language file from the source tree, so the screenshots show real
            // translated texts.
            QVERIFY(s.texts.Load_Lng_File(QStringLiteral(KT_SOURCE_DIR "/LANGUAGE/%1.lng").arg(language)));
            Write(s.Document(transmit), Document_Of(transmit, 8));
            auto w = s.Window(transmit);
            QVERIFY(w->Reset_For_Opening());
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            // Pastes a 2 by 3 block starting one column before the mnemonic, in rows 7 and 8 of
            // the 8 rows written, giving one step: Undo is enabled and Redo is not.
            w->Editor().Cells().Set_Current_Cell(Mnemonic_Column(transmit) - 1, 7);
            w->Editor().Paste_Text(QStringLiteral("1\t2\t3\r\n4\t5\t6\r\n"));
            QVERIFY(Child<Image_Button>(w.get(), "Btn_Undo")->isEnabled());
            QVERIFY(!Child<Image_Button>(w.get(), "Btn_Redo")->isEnabled());
            // The longest status line fits its place.
            w->Editor().Show_Paste_Status(9999, 9999, 9999);
            const QLabel* status = Child<QLabel>(w.get(), "L_Edit_Status");
            const int room = status->contentsRect().width();
            QVERIFY2(status->fontMetrics().horizontalAdvance(status->text()) <= room, qPrintable(status->text()));
            // Each screenshot is named by window kind and language.
            QVERIFY(test::Save_Screenshot(
                w.get(), QStringLiteral("%1_j1939_editing_%2").arg(transmit ? "transmit" : "receive", language)));
        }
    }
}

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(Test_Frame_Table_Editing)
#include "test_frame_table_editing.moc"
