// Frame windows hold every row of their document, from 62 up to 512, and
// their OK saves nothing that the compile would refuse.
#include "core/documents/receive_table.hpp"
#include "core/documents/transmit_table.hpp"
#include "core/tables/copy_buffer.hpp"
#include "core/tables/grid.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "support/fake_dialogs.hpp"
#include "frame_window_fixture.hpp"
#include "support/screenshot.hpp"
#include "ui/tables/frame_table_window.hpp"

#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kt;
using namespace kt::test;

namespace {

// Column of the mnemonic cell in the editor grid: 10 in a transmit table, 8 in a receive one; the
// tests read it to find the "m<n>" texts that Document_Of puts in the rows.
int Mnemonic_Column(bool transmit) {
    return transmit ? 10 : 8;
}

}  // namespace

// QtTest pairs each slot ending in "_data" with the slot of the same name without it, and runs
// that slot once for each row the data slot adds.
class Test_Frame_Table_Rows : public QObject {
    Q_OBJECT

private slots:
    void the_window_shows_every_row_of_its_document_data();
    void the_window_shows_every_row_of_its_document();
    void insert_row_grows_the_table_instead_of_dropping_the_last_row_data();
    void insert_row_grows_the_table_instead_of_dropping_the_last_row();
    void ok_refuses_a_transmit_row_the_compile_would_refuse();
    void screenshots_of_a_full_table();
};

// A receive document of 30 rows still shows 62 grid rows, so 62 is the floor of the grid; above it
// the grid shows exactly as many rows as the document holds, up to 496.
void Test_Frame_Table_Rows::the_window_shows_every_row_of_its_document_data() {
    QTest::addColumn<bool>("transmit");
    QTest::addColumn<int>("rows");   // in the document
    QTest::addColumn<int>("shown");  // rows of the grid
    QTest::newRow("receive, 30 rows") << false << 30 << 62;
    QTest::newRow("receive, 100 rows") << false << 100 << 100;
    QTest::newRow("receive, 496 rows") << false << 496 << 496;
    QTest::newRow("transmit, 62 rows") << true << 62 << 62;
    QTest::newRow("transmit, 300 rows") << true << 300 << 300;
    QTest::newRow("transmit, 496 rows") << true << 496 << 496;
}

void Test_Frame_Table_Rows::the_window_shows_every_row_of_its_document() {
    QFETCH(bool, transmit);
    QFETCH(int, rows);
    QFETCH(int, shown);

    Setup s;
    const QByteArray document = Document_Of(transmit, rows);
    Write(s.Document(transmit), document);
    auto w = s.Window(transmit);
    QVERIFY(w->Reset_For_Opening());
    QCOMPARE(Child<QTableView>(w.get(), "sga")->model()->rowCount(), shown);
    // The editor's cells count one row more than the view's model, and column 0 of row r holds the
    // number r, so the last shown row reads its own count.
    QCOMPARE(w->Editor().Cells().Row_Count(), shown + 1);
    QCOMPARE(w->Editor().Cells().Cell(0, shown), QString::number(shown));
    // The last row of the document carries the mnemonic "m<rows>", which proves that no row was
    // cut off on loading.
    QCOMPARE(w->Editor().Cells().Cell(Mnemonic_Column(transmit), rows), QStringLiteral("m%1").arg(rows));

    // OK checks and saves every row: unchanged, the same bytes come back.
    w->Accept();
    QVERIFY2(s.dialogs.shown.empty(), qPrintable(s.dialogs.Texts().join('|')));
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(Read_File(s.Document(transmit)), document);

    // Every row counts against the limit: one byte more in the last row
    // overruns 496 when the table has 496 rows.
    w->Editor().Cells().Set_Cell(transmit ? 5 : 6, rows, QStringLiteral("2"));
    // Column 6 in a receive table and column 5 in a transmit table are set to 2 in the last row.
    w->Accept();
    if (rows >= 496) {
        // The expected error is the table's text followed by the limit "496"; with fewer rows the
        // same edit raises no error.
        QCOMPARE(s.dialogs.Errors(), QStringList({s.T(transmit ? 1622 : 1521) + "496"}));
    } else {
        QVERIFY(s.dialogs.Errors().isEmpty());
    }
}

// 511 rows is one below Table_Rows_Max, so the first insert fills the table and the second must be
// refused.
void Test_Frame_Table_Rows::insert_row_grows_the_table_instead_of_dropping_the_last_row_data() {
    QTest::addColumn<bool>("transmit");
    QTest::addColumn<int>("rows");
    QTest::newRow("receive, 62 rows") << false << 62;
    QTest::newRow("transmit, 62 rows") << true << 62;
    QTest::newRow("receive, 511 rows") << false << 511;
    QTest::newRow("transmit, 511 rows") << true << 511;
}

void Test_Frame_Table_Rows::insert_row_grows_the_table_instead_of_dropping_the_last_row() {
    QFETCH(bool, transmit);
    QFETCH(int, rows);

    Setup s;
    Write(s.Document(transmit), Document_Of(transmit, rows));
    auto w = s.Window(transmit);
    QVERIFY(w->Reset_For_Opening());
    const int m = Mnemonic_Column(transmit);

    // The last row holds data: Insert Row adds a row and loses nothing.
    w->Editor().Cells().Set_Current_Cell(1, 2);
    // Set_Current_Cell takes the column first, then the row; inserting at row 2 leaves row 2
    // blank, moves every later row down by one and renumbers column 0.
    w->Editor().Insert_Blank_Row();
    QCOMPARE(Child<QTableView>(w.get(), "sga")->model()->rowCount(), rows + 1);
    QCOMPARE(w->Editor().Cells().Cell(m, 2), QString());
    QCOMPARE(w->Editor().Cells().Cell(m, 3), QStringLiteral("m2"));
    QCOMPARE(w->Editor().Cells().Cell(m, rows + 1), QStringLiteral("m%1").arg(rows));
    QCOMPARE(w->Editor().Cells().Cell(0, rows + 1), QString::number(rows + 1));

    // Full at 512 rows with data in the last one: refused with a message,
    // and nothing moves.
    if (rows + 1 == Table_Rows_Max) {
        // Only the 511-row case gets here: after the first insert the table holds 512 rows with
        // data in the last one.
        const Grid_Rows before = w->Rows();
        w->Editor().Cells().Set_Current_Cell(1, 1);
        w->Editor().Insert_Blank_Row();
        QCOMPARE(s.dialogs.Errors(), QStringList({s.T(transmit ? 1659 : 1559) + "512"}));
        // The refused insert must leave every cell as it was, compared against the copy taken
        // before the insert.
        QVERIFY(w->Rows() == before);
        QCOMPARE(Child<QTableView>(w.get(), "sga")->model()->rowCount(), Table_Rows_Max);
    } else {
        // A table whose last row is empty only shifts.
        for (int c = 1; c < w->Editor().Cells().Column_Count(); ++c)
            w->Editor().Cells().Set_Cell(c, rows + 1, QString());
        w->Editor().Cells().Set_Current_Cell(1, 1);
        // The emptied last row is dropped, so the count stays rows + 1. With 62 rows, row 63 held
        // m62 and was cleared; after this insert it holds m61, and m1 moves to row 2.
        w->Editor().Insert_Blank_Row();
        QCOMPARE(Child<QTableView>(w.get(), "sga")->model()->rowCount(), rows + 1);
        QCOMPARE(w->Editor().Cells().Cell(m, 2), QStringLiteral("m1"));
        QCOMPARE(w->Editor().Cells().Cell(m, rows + 1), QStringLiteral("m%1").arg(rows - 1));
    }
}

void Test_Frame_Table_Rows::ok_refuses_a_transmit_row_the_compile_would_refuse() {
    // row2 fills columns 1 to 10 of row 2; text is the id of the message that follows "row 2" in
    // the error.
    const struct {
        QStringList row2;
        int text;
    } cases[] = {
        {{"6", "", "", "", "", "", "", "", "", ""}, 1650},             // Priority, no PGN
        {{"6", "x", "65280", "1", "8", "N", "N", "N", "", ""}, 1651},  // Data Page not a number
    };
    for (const auto& c : cases) {
        Setup s;
        auto w = s.Window(true);
        QVERIFY(w->Reset_For_Opening());
        // Row 1 is a complete row, so only row 2 can be the cause of the refusal.
        const QStringList out1{"6", "0", "65280", "128", "8", "N", "Y", "Y", "100", "out1"};
        for (int col = 0; col < out1.size(); ++col) w->Editor().Cells().Set_Cell(col + 1, 1, out1[col]);
        for (int col = 0; col < c.row2.size(); ++col) w->Editor().Cells().Set_Cell(col + 1, 2, c.row2[col]);
        w->Accept();
        QCOMPARE(s.dialogs.Errors(), QStringList({s.T(1616) + "2" + s.T(c.text)}));
        // A refused OK writes no transmit document and does not close the window as accepted.
        QVERIFY(!QFile::exists(s.workspace.Active_Configuration().Send_Frame));
        QVERIFY(w->result() != int(QDialog::Accepted));
    }
}

void Test_Frame_Table_Rows::screenshots_of_a_full_table() {
    for (const char* language : {"English", "Deutsch"}) {
        Setup s;
        // Each language loads its own .lng file into a fresh Setup, so the texts of one run do not
        // carry over into the next.
        QVERIFY(s.texts.Load_Lng_File(QStringLiteral(KT_SOURCE_DIR "/LANGUAGE/%1.lng").arg(language)));
        Write(s.workspace.Active_Configuration().Send_Frame, Document_Of(true, Table_Rows_Max));
        auto w = s.Window(true);
        QVERIFY(w->Reset_For_Opening());
        w->show();
        w->Editor().Cells().Set_Current_Cell(1, Table_Rows_Max);
        // The insert is made at the last of the 512 rows, and the screenshot is taken with the
        // refusal message already given.
        w->Editor().Insert_Blank_Row();  // full: refused with a message
        QCOMPARE(s.dialogs.Errors().size(), 1);
        QVERIFY(test::Save_Screenshot(w.get(), QStringLiteral("transmit_j1939_512_rows_%1").arg(language)));
    }
}

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(Test_Frame_Table_Rows)
#include "test_frame_table_rows.moc"
