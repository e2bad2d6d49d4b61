// The J1939 aids of the frame windows on the shipped example: the offset
// column against the compiled frame image, the names in the status line
// and the PGN tool tip, and the Data Map drawn live from the rows as typed.
#include "core/compiler/compile.hpp"
#include "core/compiler/le_writer.hpp"
#include "core/j1939/pgn_catalogue.hpp"
#include "core/j1939/source_addresses.hpp"
#include "core/tables/copy_buffer.hpp"
#include "core/tables/grid.hpp"
#include "frame_window_fixture.hpp"
#include "support/ui_fixture.hpp"
#include "support/screenshot.hpp"
#include "ui/datamap/data_map_window.hpp"
#include "render/map_picture.hpp"
#include "ui/main/main_window.hpp"
#include "ui/tables/frame_grid_cell.hpp"
#include "ui/tables/frame_view_model.hpp"
#include "ui/tables/frame_table_window.hpp"

#include <QBrush>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QTableView>
#include <QtTest>

using namespace kt;
using namespace kt::test;

namespace {

constexpr int Record = 32;
constexpr int Transmit_Half = 16384;

QVariant Offset_Cell(Frame_Table_Window& w, int row, int role = Qt::DisplayRole) {
    const Frame_View_Model& view = w.Editor().View_Model();
    return view.data(grid_cell::Index(view, view.Offset_Column(), row), role);
}

// Every row of the window's offset column against the compiled image of
// the configuration: "Data_Offset..Data_Offset+Num_Byte-1" for each record
// the image holds, nothing after the table's end.
void Expect_Offsets_Match_Image(Frame_Table_Window& w, const QString& conf_dir, bool transmit, int rows) {
    const Result<Compiled_Images> images = Compile_Configuration(Configuration_Paths(conf_dir));
    QVERIFY2(images.ok(), qPrintable(images.ok() ? QString() : images.error().message));
    const int half = transmit ? Transmit_Half : 0;
    for (int r = 1; r <= Child<QTableView>(&w, "sga")->model()->rowCount(); ++r) {
        QString expected;
        if (r <= rows) {
            const int at = half + (r - 1) * Record;
            const int offset = Get_U16(images->bank2, at + 12);
            const int count = Get_U16(images->bank2, at + 16);
            QVERIFY(count > 0);
            expected = QStringLiteral("%1..%2").arg(offset).arg(offset + count - 1);
        }
        QCOMPARE(Offset_Cell(w, r).toString(), expected);
    }
}

QColor Background(Frame_Table_Window& w, int row) {
    return Offset_Cell(w, row, Qt::BackgroundRole).value<QBrush>().color();
}

void Double_Click_Block(Data_Map_Window& map, j1939::Table table, int row) {
    const QPoint at = Child<Data_Map_View>(&map, "I_Map")->Picture()->Block_Rect(table, row).center();
    Child<QScrollArea>(&map, "SB_Map")->ensureVisible(at.x(), at.y());
    QTest::mouseDClick(Child<Data_Map_View>(&map, "I_Map"), Qt::LeftButton, {}, at);
}

}  // namespace

class Test_Frame_Table_J1939 : public QObject {
    Q_OBJECT

private slots:
    void offset_column_equals_the_image_after_load_and_after_an_edit();
    void rows_past_the_array_are_marked_and_the_column_is_never_data();
    void status_line_and_tooltip_name_the_current_row();
    void live_map_follows_the_edits_and_its_double_click_selects_the_row();
    void main_window_map_opens_the_frame_window_at_the_row();
    void screenshots();
};

void Test_Frame_Table_J1939::offset_column_equals_the_image_after_load_and_after_an_edit() {
    Ui_Fixture f;
    f.Open_Example();
    const QString conf = f.workspace.Active_Configuration().Folder;
    Copy_Buffer copy_buffer;
    Frame_Table_Window rx(Receive_Kind(), f.workspace, f.texts, copy_buffer, f.dialogs, f.files);
    Frame_Table_Window tx(Transmit_Kind(), f.workspace, f.texts, copy_buffer, f.dialogs, f.files);
    QVERIFY(rx.Reset_For_Opening());
    QVERIFY(tx.Reset_For_Opening());

    // The column sits after the data columns, headed by its own text.
    const Frame_View_Model& view = rx.Editor().View_Model();
    QCOMPARE(view.Offset_Column(), 9);
    QCOMPARE(view.headerData(9, Qt::Horizontal, Qt::DisplayRole).toString(), f.texts.Text(1560));
    QCOMPARE(rx.Editor().Cell_Hint(0, 9), f.texts.Text(1561));
    QCOMPARE(tx.Editor().View_Model().Offset_Column(), 11);
    QCOMPARE(tx.Editor().View_Model().headerData(11, Qt::Horizontal, Qt::DisplayRole).toString(),
             f.texts.Text(1660));
    QCOMPARE(Offset_Cell(rx, 8).toString(), QStringLiteral("56..85"));  // DM1 by transport protocol

    Expect_Offsets_Match_Image(rx, conf, false, 8);
    Expect_Offsets_Match_Image(tx, conf, true, 4);

    // Edits show at once: CCVS1 takes 4 bytes from byte 1, the rows after
    // it move up; the second transmit frame grows to 12 bytes.
    Type(rx, 5, 2, QStringLiteral("1"));
    Type(rx, 6, 2, QStringLiteral("4"));
    QCOMPARE(Offset_Cell(rx, 2).toString(), QStringLiteral("8..11"));
    QCOMPARE(Offset_Cell(rx, 3).toString(), QStringLiteral("12..19"));
    Type(tx, 5, 2, QStringLiteral("12"));
    QCOMPARE(Offset_Cell(tx, 3).toString(), QStringLiteral("20..39"));
    // A ninth receive row, typed with a hexadecimal PGN and nothing else.
    Type(rx, 2, 9, QStringLiteral("0xFEEE"));
    QCOMPARE(Offset_Cell(rx, 9).toString(), QStringLiteral("82..89"));

    // Saved and compiled, the image agrees with what the column showed.
    Type(rx, 1, 9, QStringLiteral("0"));
    Type(rx, 3, 9, QStringLiteral("0"));
    Type(rx, 4, 9, QStringLiteral("N"));
    Type(rx, 7, 9, QStringLiteral("N"));
    const QStringList shown_rx = [&] {
        QStringList texts;
        for (int r = 1; r <= 10; ++r) texts.append(Offset_Cell(rx, r).toString());
        return texts;
    }();
    rx.Accept();
    tx.Accept();
    QVERIFY2(f.dialogs.shown.empty(), qPrintable(f.dialogs.Texts().join('|')));
    QCOMPARE(rx.result(), int(QDialog::Accepted));
    QCOMPARE(tx.result(), int(QDialog::Accepted));
    Expect_Offsets_Match_Image(rx, conf, false, 9);
    Expect_Offsets_Match_Image(tx, conf, true, 4);
    QVERIFY(rx.Reset_For_Opening());
    for (int r = 1; r <= 10; ++r) QCOMPARE(Offset_Cell(rx, r).toString(), shown_rx[r - 1]);
}

void Test_Frame_Table_J1939::rows_past_the_array_are_marked_and_the_column_is_never_data() {
    Ui_Fixture f;
    f.Open_Example();
    Copy_Buffer copy_buffer;
    Frame_Table_Window rx(Receive_Kind(), f.workspace, f.texts, copy_buffer, f.dialogs, f.files);
    QVERIFY(rx.Reset_For_Opening());
    for (int r = 1; r <= 9; ++r) QCOMPARE(Background(rx, r), Frame_View_Model::Offset_Colour);
    QVERIFY(!Offset_Cell(rx, 8, Qt::ToolTipRole).isValid());
    QCOMPARE(Child<QTableView>(&rx, "sga")->model()->flags(Child<QTableView>(&rx, "sga")->model()->index(0, 9)),
             Qt::ItemIsEnabled);
    QVERIFY(!Child<QTableView>(&rx, "sga")
                 ->model()
                 ->setData(Child<QTableView>(&rx, "sga")->model()->index(0, 9), QStringLiteral("1..2"),
                           Qt::EditRole));

    // The limit is read at each opening: with 40 input bytes rows 6 to 8
    // (from byte 40 on) are marked, the others not.
    QFile par(f.workspace.Active_Configuration().ParGen);
    const QByteArray par_text = Read_File(f.workspace.Active_Configuration().ParGen);
    QVERIFY(par.open(QIODevice::WriteOnly | QIODevice::Truncate));
    par.write(QByteArray(par_text).replace("<Eth_NumByte_IN>128<", "<Eth_NumByte_IN>40<"));
    par.close();
    QVERIFY(rx.Reset_For_Opening());
    for (int r = 1; r <= 8; ++r) {
        const bool past = r >= 6;
        QCOMPARE(Background(rx, r), past ? Frame_View_Model::Misfit_Colour : Frame_View_Model::Offset_Colour);
        QCOMPARE(Offset_Cell(rx, r, Qt::ToolTipRole).toString(), past ? f.texts.Text(1562) : QString());
    }
    // Shrinking rows while typing brings the next one back inside.
    Type(rx, 5, 5, QStringLiteral("0"));
    Type(rx, 6, 5, QStringLiteral("2"));
    QCOMPARE(Offset_Cell(rx, 6).toString(), QStringLiteral("34..41"));
    QCOMPARE(Background(rx, 6), Frame_View_Model::Misfit_Colour);
    Type(rx, 5, 4, QStringLiteral("0"));
    Type(rx, 6, 4, QStringLiteral("2"));
    QCOMPARE(Offset_Cell(rx, 6).toString(), QStringLiteral("28..35"));
    QCOMPARE(Background(rx, 6), Frame_View_Model::Offset_Colour);
    QCOMPARE(Background(rx, 7), Frame_View_Model::Misfit_Colour);  // 36..43

    // The rows, Copy Row and the saved document hold the data columns only.
    QCOMPARE(rx.Rows()[0].size(), 8);
    rx.Editor().Cells().Set_Current_Cell(2, 1);
    rx.Editor().Copy_Rows();
    QCOMPARE(copy_buffer.Copied_Row().size(), 8);
    rx.Editor().Cells().Set_Current_Cell(2, 12);
    rx.Editor().Paste_Rows();
    QCOMPARE(rx.Rows()[11], rx.Rows()[0]);
    QCOMPARE(Offset_Cell(rx, 12).toString(), QString());  // after the table's end (row 9 is empty)
    QVERIFY(rx.Check_Table().has_value());                // 66 bytes don't fit in 40
    QVERIFY(par.open(QIODevice::WriteOnly | QIODevice::Truncate));
    par.write(par_text);
    par.close();
    QVERIFY(rx.Reset_For_Opening());
    rx.Accept();
    QCOMPARE(rx.result(), int(QDialog::Accepted));
    const QByteArray saved = Read_File(f.workspace.Active_Configuration().Receive_Frame);
    QVERIFY(saved.contains("PGN=\"61444\""));
    QVERIFY(!saved.contains(".."));
    QCOMPARE(saved.count("<row"), 8);
}

void Test_Frame_Table_J1939::status_line_and_tooltip_name_the_current_row() {
    Ui_Fixture f;
    f.Open_Example();
    Copy_Buffer copy_buffer;
    Frame_Table_Window rx(Receive_Kind(), f.workspace, f.texts, copy_buffer, f.dialogs, f.files);
    QVERIFY(rx.Reset_For_Opening());
    rx.show();
    const QString pgn = f.texts.Text(1565);
    const QString sa = f.texts.Text(1566);
    QCOMPARE(Child<QLabel>(&rx, "L_Row_Names")->text(),
             pgn + " 61444: EEC1 Electronic Engine Controller 1  |  " + sa + " 0: Engine #1");

    // Moving to another row names that row, with the keyboard too.
    rx.Editor().Cells().Set_Current_Cell(3, 7);
    QCOMPARE(Child<QLabel>(&rx, "L_Row_Names")->text(),
             pgn + " 65253: " + j1939::Pgn_Label(65253) + "  |  " + sa + " 0: Engine #1");
    QTest::keyClick(Child<QTableView>(&rx, "sga"), Qt::Key_Down);
    QCOMPARE(rx.Editor().Cells().Current_Row(), 8);
    QVERIFY2(Child<QLabel>(&rx, "L_Row_Names")->text().startsWith(pgn + " 65226: DM1 "),
             qPrintable(Child<QLabel>(&rx, "L_Row_Names")->text()));

    // Typing into the current row renames it; hexadecimal PGNs are numbers
    // too, a missing data page counts as 0 while the row is typed.
    rx.Editor().Cells().Set_Current_Cell(2, 9);
    QCOMPARE(Child<QLabel>(&rx, "L_Row_Names")->text(), QString());
    Type(rx, 2, 9, QStringLiteral("0xFEF1"));
    QCOMPARE(Child<QLabel>(&rx, "L_Row_Names")->text(), pgn + " 65265: " + j1939::Pgn_Label(65265));
    Type(rx, 3, 9, QStringLiteral("249"));
    QCOMPARE(Child<QLabel>(&rx, "L_Row_Names")->text(), pgn + " 65265: " + j1939::Pgn_Label(65265) + "  |  " +
                                                            sa + " 249: " + j1939::Source_Address_Name(249));
    // A PDU1 group is named whatever destination its low byte gives.
    Type(rx, 2, 9, QStringLiteral("59904"));
    QVERIFY(Child<QLabel>(&rx, "L_Row_Names")->text().startsWith(pgn + " 59904: " + j1939::Pgn_Label(59904)));
    QVERIFY(!j1939::Pgn_Label(59904).isEmpty());
    Type(rx, 2, 9, QStringLiteral("0xEA17"));
    QVERIFY(
        Child<QLabel>(&rx, "L_Row_Names")->text().startsWith(pgn + " 59927: " + j1939::Pgn_Label(59904) + "  |"));
    // Numbers without a name show alone; texts that aren't numbers not at all.
    QVERIFY(j1939::Pgn_Label(12345).isEmpty());
    Type(rx, 2, 9, QStringLiteral("12345"));
    Type(rx, 3, 9, QStringLiteral("300"));
    QCOMPARE(Child<QLabel>(&rx, "L_Row_Names")->text(), pgn + " 12345  |  " + sa + " 300");
    Type(rx, 2, 9, QStringLiteral("abc"));
    QCOMPARE(Child<QLabel>(&rx, "L_Row_Names")->text(), sa + " 300");
    // A PGN the table does not take is named as typed and said to be out of
    // range, never wrapped into another group (999999 is 0x3423F in 18 bits).
    const QString out_of_range = f.texts.Text(2220);
    QCOMPARE(out_of_range, QStringLiteral("out of range (%1 to %2)"));
    const struct {
        const char* typed;
        QString shown;
    } outside[] = {
        {"999999", pgn + " 999999: out of range (0x0000 to 0xFFFF)  |  " + sa + " 300"},
        {"65536", pgn + " 65536: out of range (0x0000 to 0xFFFF)  |  " + sa + " 300"},
        {"0x1FEF1", pgn + " 0x1FEF1: out of range (0x0000 to 0xFFFF)  |  " + sa + " 300"},
        {"-1", pgn + " -1: out of range (0x0000 to 0xFFFF)  |  " + sa + " 300"},
    };
    for (const auto& c : outside) {
        Type(rx, 2, 9, QString::fromLatin1(c.typed));
        QCOMPARE(Child<QLabel>(&rx, "L_Row_Names")->text(), c.shown);
        QVERIFY(!Child<QLabel>(&rx, "L_Row_Names")->text().contains(QStringLiteral("213567")));
        QVERIFY(!Child<QTableView>(&rx, "sga")
                     ->model()
                     ->data(Child<QTableView>(&rx, "sga")->model()->index(8, 2), Qt::ToolTipRole)
                     .isValid());
    }
    // The data page is part of the group.
    Type(rx, 1, 9, QStringLiteral("1"));
    Type(rx, 2, 9, QStringLiteral("61444"));
    QVERIFY(Child<QLabel>(&rx, "L_Row_Names")->text().startsWith(pgn + " 126980"));

    // The PGN cell's tool tip is the name; other cells have none.
    QAbstractItemModel* model = Child<QTableView>(&rx, "sga")->model();
    QCOMPARE(model->data(model->index(0, 2), Qt::ToolTipRole).toString(),
             QStringLiteral("EEC1 Electronic Engine Controller 1"));
    QCOMPARE(model->data(model->index(1, 2), Qt::ToolTipRole).toString(), j1939::Pgn_Label(65265));
    QVERIFY(!model->data(model->index(0, 3), Qt::ToolTipRole).isValid());
    QVERIFY(!model->data(model->index(20, 2), Qt::ToolTipRole).isValid());

    // Transmit: the columns lie elsewhere, the names are the same.
    Frame_Table_Window tx(Transmit_Kind(), f.workspace, f.texts, copy_buffer, f.dialogs, f.files);
    QVERIFY(tx.Reset_For_Opening());
    QCOMPARE(Child<QLabel>(&tx, "L_Row_Names")->text(), f.texts.Text(1665) + " 65280: PropB Proprietary B  |  " +
                                                            f.texts.Text(1666) +
                                                            " 37: " + j1939::Source_Address_Name(37));
    QCOMPARE(Child<QTableView>(&tx, "sga")
                 ->model()
                 ->data(Child<QTableView>(&tx, "sga")->model()->index(2, 3), Qt::ToolTipRole)
                 .toString(),
             QStringLiteral("PropB Proprietary B"));
    // The transmit table takes PGNs up to 0x1FFFF.
    tx.Editor().Cells().Set_Current_Cell(3, 9);
    Type(tx, 3, 9, QStringLiteral("0x1FEF1"));
    QVERIFY2(Child<QLabel>(&tx, "L_Row_Names")->text().startsWith(f.texts.Text(1665) + " 130801"),
             qPrintable(Child<QLabel>(&tx, "L_Row_Names")->text()));
    Type(tx, 3, 9, QStringLiteral("131072"));
    QVERIFY2(Child<QLabel>(&tx, "L_Row_Names")
                 ->text()
                 .startsWith(f.texts.Text(1665) + " 131072: out of range (0x00000 to 0x1FFFF)"),
             qPrintable(Child<QLabel>(&tx, "L_Row_Names")->text()));
}

void Test_Frame_Table_J1939::live_map_follows_the_edits_and_its_double_click_selects_the_row() {
    Ui_Fixture f;
    f.Open_Example();
    Copy_Buffer copy_buffer;
    Frame_Table_Window rx(Receive_Kind(), f.workspace, f.texts, copy_buffer, f.dialogs, f.files);
    QVERIFY(rx.Reset_For_Opening());
    rx.show();
    const QByteArray document = Read_File(f.workspace.Active_Configuration().Receive_Frame);

    QCOMPARE(Child<Image_Button>(&rx, "Btn_DataMap")->text(), f.texts.Text(1563));
    QCOMPARE(Child<Image_Button>(&rx, "Btn_DataMap")->toolTip(), f.texts.Text(1564));
    Child<Image_Button>(&rx, "Btn_DataMap")->click();
    Data_Map_Window* map = rx.J1939_Status().Data_Map();
    QVERIFY(map != nullptr);
    QVERIFY(map->isVisible());
    QVERIFY(!map->isModal());
    QCOMPARE(map->Map().input.places.size(), std::size_t{8});
    QCOMPARE(map->Map().output.places.size(), std::size_t{4});  // from the document

    // An edit in the window redraws the map from the rows as typed, with
    // the offsets the column shows; the document stays as it was.
    Type(rx, 5, 2, QStringLiteral("1"));
    Type(rx, 6, 2, QStringLiteral("4"));
    QTRY_COMPARE(map->Map().input.places[2].first, 12u);
    QCOMPARE(map->Map().input.places[2].Range_Text(), Offset_Cell(rx, 3).toString());
    QCOMPARE(Child<Data_Map_View>(map, "I_Map")
                 ->Picture()
                 ->Tooltip(j1939::Table::Receive, 2)
                 .contains(QStringLiteral("8..11")),
             true);
    Type(rx, 2, 9, QStringLiteral("65262"));
    Type(rx, 3, 9, QStringLiteral("0"));
    QTRY_COMPARE(map->Map().input.places.size(), std::size_t{9});
    // The hints read the rows as typed too: row 9 captures what row 3 does.
    Type(rx, 1, 9, QStringLiteral("0"));
    const auto duplicate_of_row_3 = [&] {
        for (const j1939::Hint& h : map->Map().hints) {
            if (h.row == 9 && h.kind == j1939::Hint_Kind::Duplicate_Capture && h.other_row == 3) return true;
        }
        return false;
    };
    QTRY_VERIFY(duplicate_of_row_3());
    QCOMPARE(Read_File(f.workspace.Active_Configuration().Receive_Frame), document);

    // A double click on a block makes its row current in the window.
    Double_Click_Block(*map, j1939::Table::Receive, 6);
    QCOMPARE(rx.Editor().Cells().Current_Row(), 6);
    QVERIFY(Child<QLabel>(&rx, "L_Row_Names")->text().contains(QStringLiteral("65269")));
    Double_Click_Block(*map, j1939::Table::Receive, 9);
    QCOMPARE(rx.Editor().Cells().Current_Row(), 9);
    // A transmit block belongs to the other window: the row stays.
    Double_Click_Block(*map, j1939::Table::Transmit, 2);
    QCOMPARE(rx.Editor().Cells().Current_Row(), 9);

    // The map goes with the window (the edits are dropped on purpose).
    f.dialogs.answers.push_back(true);
    rx.Cancel();
    QVERIFY(!map->isVisible());
    // Opened again, the map shows the rows loaded anew.
    QVERIFY(rx.Reset_For_Opening());
    rx.show();
    Child<Image_Button>(&rx, "Btn_DataMap")->click();
    QCOMPARE(rx.J1939_Status().Data_Map(), map);
    QCOMPARE(map->Map().input.places.size(), std::size_t{8});
    QCOMPARE(map->Map().input.places[2].first, 16u);
}

void Test_Frame_Table_J1939::main_window_map_opens_the_frame_window_at_the_row() {
    Ui_Fixture f;
    f.Open_Example();
    Copy_Buffer copy_buffer;
    Main_Window main(f.workspace, f.texts, f.dialogs, f.urls);
    Frame_Table_Window rx(Receive_Kind(), f.workspace, f.texts, copy_buffer, f.dialogs, f.files, &main);
    Frame_Table_Window tx(Transmit_Kind(), f.workspace, f.texts, copy_buffer, f.dialogs, f.files, &main);
    Data_Map_Window map_window(f.workspace, f.texts, f.files, &main);
    Main_Window_Links links;
    links.Receive = &rx;
    links.Transmit = &tx;
    links.Receive_Rows = &rx;
    links.Transmit_Rows = &tx;
    links.Data_Map = &map_window;
    main.Set_Links(links);
    map_window.Reset_For_Opening();

    const auto open_at = [&](j1939::Table table, int row, Frame_Table_Window& expected) {
        QWidget* shown = nullptr;
        int current = 0;
        const Modal_Action look = When_Modal([&](QWidget* modal) {
            shown = modal;
            current = expected.Editor().Cells().Current_Row();
            expected.reject();
        });
        map_window.Block_Double_Clicked(table, row);
        QCOMPARE(shown, &expected);
        QCOMPARE(current, row);
    };
    open_at(j1939::Table::Receive, 7, rx);
    open_at(j1939::Table::Transmit, 3, tx);
    open_at(j1939::Table::Receive, 2, rx);

    // Opened from its own button, the window keeps the row it was left at.
    rx.Editor().Cells().Set_Current_Cell(3, 5);
    const Modal_Action look = When_Modal([&](QWidget*) { rx.reject(); });
    Child<Image_Button>(&main, "Btn_J1939_Rec_Frame")->click();
    QCOMPARE(rx.Editor().Cells().Current_Row(), 5);
}

void Test_Frame_Table_J1939::screenshots() {
    Ui_Fixture f;
    f.Open_Example();
    Copy_Buffer copy_buffer;
    for (const char* language : {"English", "Deutsch"}) {
        const bool german = QByteArray(language) == "Deutsch";
        if (german) QVERIFY(f.texts.Load_Lng_File(QStringLiteral(KT_SOURCE_LANGUAGE_DIR "/Deutsch.lng")));
        const QString suffix = german ? QStringLiteral("_de") : QString();

        Frame_Table_Window rx(Receive_Kind(), f.workspace, f.texts, copy_buffer, f.dialogs, f.files);
        QVERIFY(rx.Reset_For_Opening());
        rx.show();
        rx.Editor().Cells().Set_Current_Cell(2, 8);
        QVERIFY(Save_Screenshot(&rx, QStringLiteral("receive_offsets") + suffix));

        Frame_Table_Window tx(Transmit_Kind(), f.workspace, f.texts, copy_buffer, f.dialogs, f.files);
        QVERIFY(tx.Reset_For_Opening());
        tx.show();
        tx.Editor().Cells().Set_Current_Cell(3, 3);
        QVERIFY(Save_Screenshot(&tx, QStringLiteral("transmit_offsets") + suffix));

        // The live map beside an edit that runs past the output array.
        Type(tx, 5, 4, QStringLiteral("40"));
        Child<Image_Button>(&tx, "Btn_DataMap")->click();
        QVERIFY(Save_Screenshot(&tx, QStringLiteral("transmit_offsets_past_end") + suffix));
        QVERIFY(Save_Screenshot(tx.J1939_Status().Data_Map(), QStringLiteral("transmit_live_map") + suffix));
    }
}

QTEST_MAIN(Test_Frame_Table_J1939)
#include "test_frame_table_j1939.moc"
