/*
 * Drives the receive and transmit J1939 frame windows through a Setup fixture that holds the
 * workspace, fake dialogs and text tables. Each test opens a window with Reset_For_Opening and
 * types cells with Type, giving the column before the row, with grid rows counted from 1. It then
 * calls Accept, Cancel or the editor's row actions. Each test checks the cells, the questions and
 * errors the fake dialogs recorded, and the XML written to the configuration's frame files.
 * Message texts are compared through s.T by their ids.
 */
#include "core/documents/receive_table.hpp"
#include "core/documents/transmit_table.hpp"
#include "core/tables/copy_buffer.hpp"
#include "core/tables/grid.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "frame_window_fixture.hpp"
#include "support/fake_dialogs.hpp"
#include "support/screenshot.hpp"
#include "ui/tables/frame_table_window.hpp"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace kt;
using namespace kt::test;

namespace {

// The receive window takes its byte limit from Eth_NumByte_IN and the transmit window from
// Eth_NumByte_OUT; with 100 and 300 the two windows show limits of 100 and 300.
void Write_Limits(Setup& s, int in, int out) {
    Write(s.workspace.Active_Configuration().ParGen,
          QStringLiteral("<ParGen><Eth_NumByte_IN>%1</Eth_NumByte_IN>"
                         "<Eth_NumByte_OUT>%2</Eth_NumByte_OUT></ParGen>")
              .arg(in)
              .arg(out)
              .toUtf8());
}

// Text i goes to column i + 1, because column 0 holds the row number.
void Type_Row(Frame_Table_Window& w, int row, const QStringList& texts) {
    for (int c = 0; c < texts.size(); ++c) Type(w, c + 1, row, texts[c]);
}

// Rows() holds model rows only, so the grid row is mapped through grid_cell::Model_Row before
// indexing.
QStringList Row(Frame_Table_Window& w, int row) {
    return w.Rows()[static_cast<std::size_t>(grid_cell::Model_Row(row))];
}

// Rows in each window's column order: receive has 8 columns ending in the mnemonic and transmit
// has 10. Receive_Long sets TP to Y with 20 bytes, and its mnemonic holds <, & and quotes, which
// must come back unchanged after a save.
const QStringList Receive_Speed{"0", "0xFEF1", "0", "N", "0", "8", "Y", "speed"};
const QStringList Receive_Long{"1", "65280", "3", "Y", "2", "20", "N", "long <tp> & \"x\""};
const QStringList Transmit_Out{"6", "0", "65280", "128", "8", "N", "Y", "Y", "100", "out1"};
const QStringList Transmit_Req{"3", "1", "0x1FFFF", "255", "12", "Y", "N", "N", "", ""};

}  // namespace

namespace {

// The offset column's text of a grid row.
QString Offset_Text(Frame_Table_Window& w, int row) {
    // The view's row index is one less than the grid row, and the offset column is the view's last
    // column.
    const QAbstractItemModel& view = *Child<QTableView>(&w, "sga")->model();
    return view.data(view.index(row - 1, view.columnCount() - 1)).toString();
}

}  // namespace

class Test_Frame_Table_Windows : public QObject {
    Q_OBJECT

private slots:
    void a_new_configuration_opens_empty_and_saves_an_empty_table();
    void ok_saves_what_was_typed_and_reopening_shows_it();
    void cancel_and_reopen_forget_the_edits();
    void another_configuration_opens_at_its_first_cell();
    void a_failing_check_keeps_every_row_and_writes_nothing();
    void rows_after_the_end_are_saved_only_after_a_yes_data();
    void rows_after_the_end_are_saved_only_after_a_yes();
    void an_unreadable_document_is_reported_and_the_window_stays_closed_data();
    void an_unreadable_document_is_reported_and_the_window_stays_closed();
    void a_failed_save_is_reported_and_the_window_stays_open();
    void row_buttons_act_on_the_current_row();
    void paste_follows_this_windows_copy_and_the_shared_buffer();
    void status_line_shows_bytes_against_the_limit();
    void enter_walks_the_cells_only_with_the_setting_on();
    void header_double_click_fits_the_column_only_with_the_setting_on();
    void hints_show_over_header_cells_only();
    void check_box_and_list_cells_store_their_texts();
    void show_modal_runs_the_window_until_ok();
    void screenshots();
};

void Test_Frame_Table_Windows::a_new_configuration_opens_empty_and_saves_an_empty_table() {
    Setup s;
    auto w = s.Receive();
    QVERIFY(w->Reset_For_Opening());
    // With no limits written, the window opens with a limit of 496 and 62 rows; each row is
    // numbered in column 0 and is otherwise blank.
    QCOMPARE(w->Byte_Limit(), 496);
    QCOMPARE(Child<QTableView>(w.get(), "sga")->model()->rowCount(), 62);
    for (int r = 1; r <= 62; ++r) {
        QCOMPARE(w->Editor().Cells().Cell(0, r), QString::number(r));
        QCOMPARE(Row(*w, r), QStringList(8, QString()));
    }
    QVERIFY(!QFile::exists(s.workspace.Active_Configuration().Receive_Frame));  // opening creates nothing

    // Accept writes the file even for an empty table: only the root element and no row, with no
    // dialog shown.
    w->Accept();
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QVERIFY(s.dialogs.shown.empty());
    const QByteArray saved = Read_File(s.workspace.Active_Configuration().Receive_Frame);
    QVERIFY(saved.startsWith("<Receive_J1939"));
    QVERIFY(!saved.contains("<row"));
}

void Test_Frame_Table_Windows::ok_saves_what_was_typed_and_reopening_shows_it() {
    Setup s;
    {
        auto w = s.Receive();
        QVERIFY(w->Reset_For_Opening());
        Type_Row(*w, 1, Receive_Speed);
        Type_Row(*w, 2, Receive_Long);
        w->Accept();
        QVERIFY2(s.dialogs.shown.empty(), qPrintable(s.dialogs.Texts().join('|')));
        QCOMPARE(w->result(), int(QDialog::Accepted));

        const Result<Receive_Table> table = Load_Receive_Table(s.workspace.Active_Configuration().Receive_Frame);
        QVERIFY(table.ok());
        // The PGN text 0xFEF1 is stored exactly as typed, not converted to decimal.
        QCOMPARE(table->at(0), (Receive_Row{"0", "0xFEF1", "0", "N", "0", "8", "Y", "speed"}));
        QCOMPARE(table->at(1).Mnemonic, QStringLiteral("long <tp> & \"x\""));
        QCOMPARE(table->size(), std::size_t{2});

        // The same window object reopens with the saved rows.
        QVERIFY(w->Reset_For_Opening());
        QCOMPARE(Row(*w, 2), Receive_Long);
    }
    {
        auto w = s.Transmit();
        QVERIFY(w->Reset_For_Opening());
        Type_Row(*w, 1, Transmit_Out);
        Type_Row(*w, 2, Transmit_Req);
        w->Accept();
        QVERIFY2(s.dialogs.shown.empty(), qPrintable(s.dialogs.Texts().join('|')));
        QCOMPARE(w->result(), int(QDialog::Accepted));

        const Result<Transmit_Table> table = Load_Transmit_Table(s.workspace.Active_Configuration().Send_Frame);
        QVERIFY(table.ok());
        QCOMPARE(table->at(0), (Transmit_Row{"6", "0", "65280", "128", "8", "N", "Y", "Y", "100", "out1"}));
        // A hexadecimal PGN on the transmit side is likewise saved as typed.
        QCOMPARE(table->at(1).PGN, QStringLiteral("0x1FFFF"));
        QCOMPARE(table->size(), std::size_t{2});

        QVERIFY(w->Reset_For_Opening());
        QCOMPARE(Row(*w, 1), Transmit_Out);
    }
}

void Test_Frame_Table_Windows::cancel_and_reopen_forget_the_edits() {
    Setup s;
    // The transmit file is written with a Receive_J1939 root, and it still loads.
    Write(s.workspace.Active_Configuration().Send_Frame,
          R"(<Receive_J1939><row Priority="6" DataPage="0" PGN="1" SA="2"/></Receive_J1939>)");
    auto w = s.Transmit();
    QVERIFY(w->Reset_For_Opening());
    // A row without TP_NumByte loads with 8, missing check boxes with "N".
    QCOMPARE(Row(*w, 1), QStringList({"6", "0", "1", "2", "8", "N", "N", "N", "", ""}));
    const QByteArray before = Read_File(s.workspace.Active_Configuration().Send_Frame);

    // Three kinds of change: an edited cell, a new row, and the window's copied flag.
    Type(*w, 3, 1, QStringLiteral("999"));
    Type_Row(*w, 5, Transmit_Out);
    w->Editor().Copy_Rows();
    QVERIFY(w->Editor().Row_Copied());
    // A changed table: Cancel and the close box ask Set Communication's
    // question; No keeps the window and every edit.
    const QString question = s.T(474);
    w->show();
    QSignalSpy finished(w.get(), &QDialog::finished);
    // With no answer queued, Cancel and close() both get No; close() returns false, finished does
    // not fire, and the cell keeps 999.
    w->Cancel();
    QVERIFY(!w->close());
    QCOMPARE(s.dialogs.Questions(), QStringList({question, question}));
    QCOMPARE(finished.count(), 0);
    QVERIFY(w->isVisible());
    QCOMPARE(w->Editor().Cells().Cell(3, 1), QStringLiteral("999"));
    // Yes drops them.
    s.dialogs.answers = {true};
    w->Cancel();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(w->result(), int(QDialog::Rejected));
    // Rejecting writes nothing: the file's bytes equal those read before the edits.
    QCOMPARE(Read_File(s.workspace.Active_Configuration().Send_Frame), before);

    // Reopening reloads the file, so row 1's SA is back to 1, row 5 is blank, and the copied flag
    // is cleared.
    QVERIFY(w->Reset_For_Opening());
    QCOMPARE(w->Editor().Cells().Cell(3, 1), QStringLiteral("1"));
    QCOMPARE(Row(*w, 5), QStringList(10, QString()));
    QVERIFY(!w->Editor().Row_Copied());

    // A table as loaded, or edited and undone back to it, closes without a
    // question, by the close box or by Cancel.
    s.dialogs.shown.clear();
    // For the unchanged table, close() succeeds at once, bringing finished to 2. An edit that is
    // undone also counts as unchanged, so Cancel closes without a question and finished reaches 3.
    w->show();
    QVERIFY(w->close());
    w->show();
    Type(*w, 3, 1, QStringLiteral("7"));
    w->Editor().Undo();
    w->Cancel();
    QCOMPARE(finished.count(), 3);
    QVERIFY(s.dialogs.shown.empty());
    QVERIFY(s.dialogs.shown.empty());
}

void Test_Frame_Table_Windows::another_configuration_opens_at_its_first_cell() {
    Setup s;
    auto w = s.Receive();
    QVERIFY(w->Reset_For_Opening());
    // Set_Current_Cell takes the column first: column 3, row 9.
    w->Editor().Cells().Set_Current_Cell(3, 9);
    w->Cancel();
    // The same configuration again: the cell the user left.
    QVERIFY(w->Reset_For_Opening());
    QCOMPARE(w->Editor().Cells().Current_Row(), 9);
    QCOMPARE(w->Editor().Cells().Current_Column(), 3);
    // Another one: its first cell.
    QDir(s.dir.path()).mkpath(QStringLiteral("PROJECTS/Other"));
    // The folder is created first so that the other configuration exists; the window then starts
    // at column 1, row 1.
    s.workspace.Set_Active_Configuration(QStringLiteral("Other"));
    QVERIFY(w->Reset_For_Opening());
    QCOMPARE(w->Editor().Cells().Current_Row(), 1);
    QCOMPARE(w->Editor().Cells().Current_Column(), 1);
    QVERIFY(s.dialogs.shown.empty());
}

void Test_Frame_Table_Windows::a_failing_check_keeps_every_row_and_writes_nothing() {
    Setup s;
    const QByteArray before = R"(<Receive_J1939><row DataPage="0" PGN="1"/></Receive_J1939>)";
    Write(s.workspace.Active_Configuration().Receive_Frame, before);
    auto w = s.Receive();
    QVERIFY(w->Reset_For_Opening());
    // Rows 1..6 are valid, row 7 has SA 256 and fails the check, and rows 8..62 hold only
    // mnemonics in column 8.
    for (int r = 1; r <= 6; ++r) Type_Row(*w, r, Receive_Speed);
    Type_Row(*w, 7, {"0", "100", "256", "N", "", "", "N", "bad SA"});
    for (int r = 8; r <= 62; ++r) Type(*w, 8, r, QStringLiteral("note %1").arg(r));
    // A current cell away from row 7 shows that the failed check moves neither the cursor nor any
    // row.
    w->Editor().Cells().Set_Current_Cell(2, 40);
    const Grid_Rows typed = w->Rows();

    QSignalSpy finished(w.get(), &QDialog::finished);
    w->Accept();
    // The single error is built from two texts around the failing row number, 7.
    QCOMPARE(s.dialogs.Errors(), QStringList({s.T(1515) + "7" + s.T(1518)}));
    QVERIFY(s.dialogs.Questions().isEmpty());
    QCOMPARE(finished.count(), 0);
    QCOMPARE(Read_File(s.workspace.Active_Configuration().Receive_Frame), before);
    QVERIFY(w->Rows() == typed);
    QCOMPARE(w->Editor().Cells().Current_Column(), 2);
    QCOMPARE(w->Editor().Cells().Current_Row(), 40);

    // The transmit check reports its count message with the limit.
    auto t = s.Transmit();
    QVERIFY(t->Reset_For_Opening());
    // A TP_NumByte of 497 against the default limit of 496: the error names row 1 and the limit,
    // and no transmit file is created.
    Type_Row(*t, 1, {"6", "0", "1", "2", "497", "N", "N", "N", "", ""});
    t->Accept();
    QCOMPARE(s.dialogs.Errors().last(), s.T(1616) + "1" + s.T(1621) + "496");
    QVERIFY(!QFile::exists(s.workspace.Active_Configuration().Send_Frame));
}

void Test_Frame_Table_Windows::rows_after_the_end_are_saved_only_after_a_yes_data() {
    // In each case row 1 is typed valid, then one cell is typed after the row that ends the table.
    // asks says whether Accept must ask before dropping that cell. Blank text, or only a check box
    // set to Y, counts as nothing to lose.
    QTest::addColumn<bool>("transmit");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("later_row");  // row typed after the ending row
    QTest::addColumn<int>("later_column");
    QTest::addColumn<QString>("later_text");
    QTest::addColumn<bool>("asks");

    // Receive: row 2 has no PGN and ends the table.
    QTest::newRow("receive, text later, Yes") << false << true << 5 << 8 << "lost?" << true;
    QTest::newRow("receive, text later, No") << false << false << 5 << 2 << "200" << true;
    QTest::newRow("receive, text in the ending row, No") << false << false << 2 << 8 << "m" << true;
    QTest::newRow("receive, only blanks later") << false << false << 9 << 8 << "  " << false;
    QTest::newRow("receive, only a check box later") << false << false << 9 << 4 << "Y" << false;
    // Transmit: row 2 has no Priority and ends the saved table.
    QTest::newRow("transmit, text later, Yes") << true << true << 62 << 1 << "7" << true;
    QTest::newRow("transmit, text later, No") << true << false << 3 << 10 << "x" << true;
    QTest::newRow("transmit, only a check box later") << true << false << 3 << 8 << "Y" << false;
}

void Test_Frame_Table_Windows::rows_after_the_end_are_saved_only_after_a_yes() {
    QFETCH(bool, transmit);
    QFETCH(bool, answer);
    QFETCH(int, later_row);
    QFETCH(int, later_column);
    QFETCH(QString, later_text);
    QFETCH(bool, asks);

    Setup s;
    std::unique_ptr<Frame_Table_Window> w;
    if (transmit) {
        w = s.Transmit();
    } else {
        w = s.Receive();
    }
    QVERIFY(w->Reset_For_Opening());
    Type_Row(*w, 1, transmit ? Transmit_Out : Receive_Speed);
    Type(*w, later_column, later_row, later_text);
    const Grid_Rows typed = w->Rows();
    // The answer is queued before Accept; cases that do not ask leave it unused.
    s.dialogs.answers = {answer};

    w->Accept();
    QVERIFY(s.dialogs.Errors().isEmpty());
    const QString path = transmit ? s.workspace.Active_Configuration().Send_Frame
                                  : s.workspace.Active_Configuration().Receive_Frame;
    // The question's text id depends on the window: 1644 for transmit, 1543 for receive; it is
    // asked at most once.
    QCOMPARE(s.dialogs.Questions(), asks ? QStringList({s.T(transmit ? 1644 : 1543)}) : QStringList());
    QVERIFY(!s.T(transmit ? 1644 : 1543).trimmed().isEmpty());

    // No rejects the window; nothing is written and the typed rows stay as they were.
    if (asks && !answer) {
        QCOMPARE(w->result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(path));
        QVERIFY(w->Rows() == typed);
        return;
    }
    QCOMPARE(w->result(), int(QDialog::Accepted));
    const QByteArray saved = Read_File(path);
    // Otherwise the file holds row 1 only, whatever was typed after the end.
    QCOMPARE(saved.count("<row "), 1);
}

void Test_Frame_Table_Windows::an_unreadable_document_is_reported_and_the_window_stays_closed_data() {
    QTest::addColumn<bool>("transmit");
    QTest::newRow("receive") << false;
    QTest::newRow("transmit") << true;
}

void Test_Frame_Table_Windows::an_unreadable_document_is_reported_and_the_window_stays_closed() {
    QFETCH(bool, transmit);
    Setup s;
    const QString path = transmit ? s.workspace.Active_Configuration().Send_Frame
                                  : s.workspace.Active_Configuration().Receive_Frame;
    // The row element is not closed, so the XML cannot be parsed.
    Write(path, "<Receive_J1939><row PGN=\"1\"></Receive_J1939>");
    std::unique_ptr<Frame_Table_Window> w;
    if (transmit) {
        w = s.Transmit();
    } else {
        w = s.Receive();
    }
    // Show_Modal reports one error and returns Rejected without showing the window; the file is
    // left byte for byte.
    QCOMPARE(w->Show_Modal(), int(QDialog::Rejected));
    QVERIFY(!w->isVisible());
    QCOMPARE(s.dialogs.Errors().size(), 1);
    QVERIFY(!s.dialogs.Errors().first().isEmpty());
    QCOMPARE(Read_File(path), QByteArray("<Receive_J1939><row PGN=\"1\"></Receive_J1939>"));
}

void Test_Frame_Table_Windows::a_failed_save_is_reported_and_the_window_stays_open() {
    Setup s;
    // The active configuration's folder does not exist, so writing the frame file fails on Accept.
    s.workspace.Set_Active_Configuration(QStringLiteral("missing"));  // a folder that does not exist
    auto w = s.Receive();
    QVERIFY(w->Reset_For_Opening());
    Type_Row(*w, 1, Receive_Speed);
    QSignalSpy finished(w.get(), &QDialog::finished);
    w->Accept();
    QCOMPARE(s.dialogs.Errors().size(), 1);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(Row(*w, 1), Receive_Speed);
}

void Test_Frame_Table_Windows::row_buttons_act_on_the_current_row() {
    Setup s;
    auto w = s.Receive();
    QVERIFY(w->Reset_For_Opening());
    // Each row gets its own mnemonic, m1..m62, in column 8, so that shifts of rows can be traced.
    for (int r = 1; r <= 62; ++r) Type(*w, 8, r, QStringLiteral("m%1").arg(r));

    // Delete asks with the row number; No keeps everything.
    w->Editor().Cells().Set_Current_Cell(3, 5);
    // The first Delete gets No and the second gets Yes; both questions name row 5.
    s.dialogs.answers = {false, true};
    w->Editor().Delete_Rows();
    QCOMPARE(w->Editor().Cells().Cell(8, 5), QStringLiteral("m5"));
    w->Editor().Delete_Rows();
    QCOMPARE(s.dialogs.Questions(), QStringList({s.T(1522) + "5", s.T(1522) + "5"}));
    // After row 5 is deleted, each later row moves up one: row 5 shows m6, row 61 shows m62, and
    // row 62 is blank.
    QCOMPARE(w->Editor().Cells().Cell(8, 5), QStringLiteral("m6"));
    QCOMPARE(w->Editor().Cells().Cell(8, 61), QStringLiteral("m62"));
    QCOMPARE(w->Editor().Cells().Cell(8, 62), QString());

    // Insert asks nothing; the last row's text is lost.
    w->Editor().Cells().Set_Current_Cell(1, 2);
    // Inserting at row 2 pushes the rows below down one and drops the last row. Row 62 was blank
    // after the delete, so m62 moves from row 61 to row 62. Column 0 keeps numbering 1..62.
    w->Editor().Insert_Blank_Row();
    QCOMPARE(w->Editor().Cells().Cell(8, 2), QString());
    QCOMPARE(w->Editor().Cells().Cell(8, 3), QStringLiteral("m2"));
    QCOMPARE(w->Editor().Cells().Cell(8, 62), QStringLiteral("m62"));
    QCOMPARE(s.dialogs.Questions().size(), 2);
    for (int r = 1; r <= 62; ++r) QCOMPARE(w->Editor().Cells().Cell(0, r), QString::number(r));
}

void Test_Frame_Table_Windows::paste_follows_this_windows_copy_and_the_shared_buffer() {
    Setup s;
    auto receive = s.Receive();
    auto transmit = s.Transmit();
    QVERIFY(receive->Reset_For_Opening());
    QVERIFY(transmit->Reset_For_Opening());
    Type_Row(*receive, 2, Receive_Long);
    Type_Row(*transmit, 1, Transmit_Out);

    // Copy in the receive window, paste in the transmit window: no copy there.
    receive->Editor().Cells().Set_Current_Cell(1, 2);
    receive->Editor().Copy_Rows();
    transmit->Editor().Cells().Set_Current_Cell(1, 4);
    transmit->Editor().Paste_Rows();
    // The transmit window has not copied anything itself, so its paste is refused with error 1802
    // even though the shared buffer holds a row.
    QCOMPARE(s.dialogs.Errors(), QStringList({s.T(1802)}));

    // Paste into an empty row asks nothing; again over the same row asks 1800.
    receive->Editor().Cells().Set_Current_Cell(1, 10);
    // Row 10 is empty, so the paste fills it without a question; the second paste over it asks
    // 1800, and Yes lets it through.
    receive->Editor().Paste_Rows();
    QCOMPARE(Row(*receive, 10), Receive_Long);
    s.dialogs.answers = {true};
    receive->Editor().Paste_Rows();
    QCOMPARE(s.dialogs.Questions(), QStringList({s.T(1800)}));

    // The transmit window copies, then the receive window replaces the
    // buffer with a row of another width: the transmit paste is refused.
    transmit->Editor().Cells().Set_Current_Cell(2, 1);
    transmit->Editor().Copy_Rows();
    // The shared buffer now holds an 8-column receive row, which the 10-column transmit window
    // refuses with 1801, leaving its row 1 unchanged.
    receive->Editor().Copy_Rows();
    transmit->Editor().Paste_Rows();
    QCOMPARE(s.dialogs.Errors().last(), s.T(1801));
    QCOMPARE(Row(*transmit, 1), Transmit_Out);

    // Reopening clears the window's copied flag.
    QVERIFY(receive->Reset_For_Opening());
    receive->Editor().Paste_Rows();
    QCOMPARE(s.dialogs.Errors().last(), s.T(1802));
}

void Test_Frame_Table_Windows::status_line_shows_bytes_against_the_limit() {
    Setup s;
    Write_Limits(s, 100, 300);
    auto w = s.Receive();
    QVERIFY(w->Reset_For_Opening());
    QCOMPARE(w->Byte_Limit(), 100);
    QCOMPARE(Child<QLabel>(w.get(), "L_Bytes_Used")->text(), s.T(1544) + "0 / 100");
    Type_Row(*w, 1, Receive_Speed);  // 8 bytes
    Type_Row(*w, 2, Receive_Long);   // 20 bytes by transport protocol
    // Row 1 takes 8 bytes and row 2 takes 20 through the transport protocol: 8 + 20 = 28 of 100.
    QCOMPARE(Child<QLabel>(w.get(), "L_Bytes_Used")->text(), s.T(1544) + "28 / 100  (rows 1 to 2)");
    // A row the check refuses (SA 300) is still placed by the offset column,
    // and counted: one placement for both.
    Type(*w, 3, 1, QStringLiteral("300"));
    // SA 300 on row 1 leaves the count at 28, and row 2 is still placed at bytes 8..27, after row
    // 1's bytes 0..7.
    QCOMPARE(Child<QLabel>(w.get(), "L_Bytes_Used")->text(), s.T(1544) + "28 / 100  (rows 1 to 2)");
    QCOMPARE(Offset_Text(*w, 2), QStringLiteral("8..27"));
    Type(*w, 3, 1, QStringLiteral("0"));
    // The count says where and why it stops: the row without a PGN.
    Type(*w, 2, 2, QString());
    // Clearing row 2's PGN stops the count after row 1's 8 bytes, and row 2 loses its offset.
    QCOMPARE(Child<QLabel>(w.get(), "L_Bytes_Used")->text(),
             s.T(1544) + "8 / 100  (rows 1 to 1; row 2 has no PGN and ends the table)");
    QCOMPARE(Offset_Text(*w, 2), QString());
    Type(*w, 2, 1, QString());  // row 1 now ends the table
    QCOMPARE(Child<QLabel>(w.get(), "L_Bytes_Used")->text(),
             s.T(1544) + "0 / 100  (row 1 has no PGN and ends the table)");

    auto t = s.Transmit();
    QVERIFY(t->Reset_For_Opening());
    QCOMPARE(t->Byte_Limit(), 300);
    Type_Row(*t, 1, Transmit_Out);
    Type_Row(*t, 2, Transmit_Req);
    // On the transmit side, 8 + 12 = 20 bytes against the OUT limit of 300.
    QCOMPARE(Child<QLabel>(t.get(), "L_Bytes_Used")->text(), s.T(1645) + "20 / 300  (rows 1 to 2)");

    // A new limit applies from the next opening.
    Write_Limits(s, 400, 16);
    // The OUT limit of 16 is read when the window reopens; the same 20 bytes now exceed it, and
    // Accept reports 1622 with the limit.
    QVERIFY(t->Reset_For_Opening());
    Type_Row(*t, 1, Transmit_Out);
    Type_Row(*t, 2, Transmit_Req);
    t->Accept();
    QCOMPARE(s.dialogs.Errors(), QStringList({s.T(1622) + "16"}));
}

void Test_Frame_Table_Windows::enter_walks_the_cells_only_with_the_setting_on() {
    Setup s;
    auto w = s.Receive();
    QVERIFY(w->Reset_For_Opening());
    w->show();
    QTableView* view = Child<QTableView>(w.get(), "sga");
    const auto current = [&] {
        return QPoint(w->Editor().Cells().Current_Column(), w->Editor().Cells().Current_Row());
    };

    w->Editor().Cells().Set_Current_Cell(8, 4);
    // With enable_jump_field_tables off, Return leaves the current cell where it is.
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(current(), QPoint(8, 4));

    // The setting is read at the key press.
    Settings settings = s.workspace.Current_Settings();
    settings.enable_jump_field_tables = true;
    s.workspace.Set_Settings(settings);
    QTest::keyClick(view, Qt::Key_Return);
    // From the last column, Return wraps to column 1 of the next row; from row 62, Enter wraps to
    // row 1.
    QCOMPARE(current(), QPoint(1, 5));
    w->Editor().Cells().Set_Current_Cell(8, 62);
    QTest::keyClick(view, Qt::Key_Enter);
    QCOMPARE(current(), QPoint(1, 1));

    // Enter inside a cell editor keeps the typed text and moves on.
    w->Editor().Cells().Set_Current_Cell(2, 3);
    // Opens the cell's line editor; Return commits the typed text and moves one column right, to
    // (3, 3).
    view->edit(view->currentIndex());
    auto* editor = view->findChild<QLineEdit*>();
    QVERIFY(editor != nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("0xFEF1"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(w->Editor().Cells().Cell(2, 3), QStringLiteral("0xFEF1"));
    QCOMPARE(current(), QPoint(3, 3));
}

void Test_Frame_Table_Windows::header_double_click_fits_the_column_only_with_the_setting_on() {
    Setup s;
    auto w = s.Transmit();
    QVERIFY(w->Reset_For_Opening());
    w->show();
    Type(*w, 10, 7, QStringLiteral("a rather long description of this frame, longer than the column"));
    QHeaderView* header = Child<QTableView>(w.get(), "sga")->horizontalHeader();
    // The columns' own widths, or wider where the window has room.
    const int width = Child<QTableView>(w.get(), "sga")->columnWidth(10);
    QVERIFY(width >= 115);
    QVERIFY(Child<QTableView>(w.get(), "sga")->columnWidth(0) >= 40);
    const int neighbour = Child<QTableView>(w.get(), "sga")->columnWidth(9);

    // A point 30 pixels into header section 10, halfway down the header.
    const QPoint header_cell(header->sectionViewportPosition(10) + 30, header->height() / 2);
    // With double_click_auto_size off, a header double-click leaves the width alone.
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, header_cell);
    QCOMPARE(Child<QTableView>(w.get(), "sga")->columnWidth(10), width);

    Settings settings = s.workspace.Current_Settings();
    settings.double_click_auto_size = true;
    s.workspace.Set_Settings(settings);
    // A double-click on a data cell does not fit the column, even with the setting on.
    w->Editor().Cell_Double_Clicked(7, 10);  // a data cell
    QCOMPARE(Child<QTableView>(w.get(), "sga")->columnWidth(10), width);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, header_cell);
    const QFontMetrics metrics(Child<QTableView>(w.get(), "sga")->font());
    // The header double-click fits column 10 to at least the width of its text and leaves column 9
    // as it was.
    QVERIFY(Child<QTableView>(w.get(), "sga")->columnWidth(10) >=
            metrics.horizontalAdvance(w->Editor().Cells().Cell(10, 7)));
    QCOMPARE(Child<QTableView>(w.get(), "sga")->columnWidth(9), neighbour);
}

void Test_Frame_Table_Windows::hints_show_over_header_cells_only() {
    Setup s;
    auto w = s.Receive();
    // Cell_Hint takes the row first; only row 0, the header, has hints, and the number column 0
    // has none.
    QCOMPARE(w->Editor().Cell_Hint(0, 2), s.T(1536));
    QCOMPARE(w->Editor().Cell_Hint(0, 8), s.T(1542));
    QCOMPARE(w->Editor().Cell_Hint(1, 2), QString());
    QCOMPARE(w->Editor().Cell_Hint(0, 0), QString());
    QAbstractItemModel* model = Child<QTableView>(w.get(), "sga")->model();
    // The model gives the same hint as the tool tip of header section 2; data cells give no tool
    // tip.
    QCOMPARE(model->headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(), s.T(1536));
    QVERIFY(!model->data(model->index(0, 2), Qt::ToolTipRole).isValid());
    QCOMPARE(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), s.T(1508));

    // Receive shows only the Copy and Paste hints; transmit all of them.
    QVERIFY(Child<Image_Button>(w.get(), "Btn_OK")->toolTip().isEmpty());
    QCOMPARE(Child<Image_Button>(w.get(), "Btn_CopyRow")->toolTip(), s.T(1533) + " (Ctrl+Shift+C)");
    auto t = s.Transmit();
    QCOMPARE(Child<Image_Button>(t.get(), "Btn_OK")->toolTip(), s.T(1628));
    QCOMPARE(t->Editor().Cell_Hint(0, 1), s.T(1634));
    QCOMPARE(t->Editor().Cell_Hint(0, 10), s.T(1643));
}

void Test_Frame_Table_Windows::check_box_and_list_cells_store_their_texts() {
    Setup s;
    auto w = s.Receive();
    QVERIFY(w->Reset_For_Opening());
    w->show();
    QTableView* view = Child<QTableView>(w.get(), "sga");
    // Model row 0 is grid row 1, and column 4 is the TP check box.
    const QModelIndex tp = view->model()->index(0, 4);  // row 1, Transport Protocol
    const QPoint centre = view->visualRect(tp).center();

    QCOMPARE(w->Editor().Cells().Cell(4, 1), QString());
    // Each click toggles the stored text: empty becomes Y and Y becomes N; Space toggles it as
    // well.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(w->Editor().Cells().Cell(4, 1), QStringLiteral("Y"));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(w->Editor().Cells().Cell(4, 1), QStringLiteral("N"));
    view->setCurrentIndex(tp);
    QTest::keyClick(view, Qt::Key_Space);
    QCOMPARE(w->Editor().Cells().Cell(4, 1), QStringLiteral("Y"));

    // The data page is picked from "0" and "1".
    const QModelIndex page = view->model()->index(0, 1);
    view->setCurrentIndex(page);
    view->edit(page);
    auto* list = view->findChild<QComboBox*>();
    QVERIFY(list != nullptr);
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->itemText(0), QStringLiteral("0"));
    QCOMPARE(list->itemText(1), QStringLiteral("1"));
    // The list starts with no item selected because the cell is empty.
    QCOMPARE(list->currentIndex(), -1);
    list->setCurrentIndex(1);
    view->setCurrentIndex(view->model()->index(0, 2));  // leaving the cell commits
    QCOMPARE(w->Editor().Cells().Cell(1, 1), QStringLiteral("1"));
}

void Test_Frame_Table_Windows::show_modal_runs_the_window_until_ok() {
    Setup s;
    Write(s.workspace.Active_Configuration().Receive_Frame,
          R"(<Receive_J1939><row DataPage="0" PGN="7" SA="1"/></Receive_J1939>)");
    auto w = s.Receive();
    // singleShot with 0 fires once Show_Modal's event loop is running, so the window is visible;
    // clicking OK ends the loop with Accepted.
    QTimer::singleShot(0, w.get(), [&] {
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), s.T(1500));
        Type(*w, 8, 1, QStringLiteral("via exec"));
        Child<Image_Button>(w.get(), "Btn_OK")->click();
    });
    QCOMPARE(w->Show_Modal(), int(QDialog::Accepted));
    const Result<Receive_Table> table = Load_Receive_Table(s.workspace.Active_Configuration().Receive_Frame);
    QVERIFY(table.ok());
    QCOMPARE(table->at(0).Mnemonic, QStringLiteral("via exec"));
    // The document's row had no TP attribute, and it is saved as N.
    QCOMPARE(table->at(0).TP, QStringLiteral("N"));
}

void Test_Frame_Table_Windows::screenshots() {
    Setup s;
    // Both limits are set to 496, so the status lines in the images show that limit.
    Write_Limits(s, 496, 496);
    auto r = s.Receive();
    QVERIFY(r->Reset_For_Opening());
    Type_Row(*r, 1, Receive_Speed);
    Type_Row(*r, 2, Receive_Long);
    Type_Row(*r, 3, {"0", "0xFEEE", "0", "N", "", "", "N", "engine temperature"});
    r->show();
    r->Editor().Cells().Set_Current_Cell(2, 3);
    QVERIFY(test::Save_Screenshot(r.get(), QStringLiteral("receive_j1939_frames")));

    auto t = s.Transmit();
    QVERIFY(t->Reset_For_Opening());
    Type_Row(*t, 1, Transmit_Out);
    Type_Row(*t, 2, Transmit_Req);
    Type_Row(*t, 3, {"6", "0", "0xFF10", "128", "16", "N", "Y", "N", "", "status block"});
    t->show();
    t->Editor().Cells().Set_Current_Cell(3, 2);
    QVERIFY(test::Save_Screenshot(t.get(), QStringLiteral("transmit_j1939_frames")));
}

QTEST_MAIN(Test_Frame_Table_Windows)
#include "test_frame_table_windows.moc"
