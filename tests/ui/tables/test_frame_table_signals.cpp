// The signals in the frame windows: the status line names the current
// row's signals, the offset column's tool tip places them and marks a row
// whose window cuts a signal; the Signals… dialog lists, adds and removes
// the DBC files of the signals folder.
#include "frame_window_fixture.hpp"
#include "support/screenshot.hpp"
#include "ui/tables/frame_view_model.hpp"
#include "ui/tables/signals_dialog.hpp"

#include <QApplication>
#include <QBrush>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace kt;
using namespace kt::test;

namespace {

// A DBC text with one message and three signals. Torque starts at bit 16 (byte 2, 8 bits) and
// Speed at bit 24 (bytes 3..4, 16 bits); both are little-endian (@1). Flags is big-endian (@0)
// from bit 63, so it lies in byte 7. The two row windows in Opened are checked against these
// bytes.
const QByteArray Engine_Dbc = R"(VERSION ""
BO_ 2364539904 EEC1: 8 X
 SG_ Torque : 16|8@1+ (1,-125) [-125|125] "%" X
 SG_ Speed : 24|16@1+ (0.125,0) [0|8031.875] "rpm" X
 SG_ Flags : 63|4@0+ (1,0) [0|15] "" X
)";

// The signals folder sits inside the active configuration's folder; the window and Signals_Dialog
// both read their DBC files from there.
QString Signals_Folder(Setup& s) {
    return s.workspace.Active_Configuration().Folder + QStringLiteral("/signals");
}

// Row 1 captures bytes 2..5 of EEC1, row 2 bytes 0..3 (through Speed).
std::unique_ptr<Frame_Table_Window> Opened(Setup& s) {
    // Both rows name the same PGN with TP_NByte 4 and differ only in TP_Start (2 and 0), so the
    // same three signals meet two byte windows: 2..5 and 0..3.
    Write(s.workspace.Active_Configuration().ParGen,
          "<ParGen><Eth_NumByte_IN>64</Eth_NumByte_IN><Eth_NumByte_OUT>64</Eth_NumByte_OUT></ParGen>");
    Write(s.Document(false),
          R"(<Receive_J1939><row DataPage="0" PGN="61444" SA="0" TP="N" TP_Start="2" TP_NByte="4" Delete="N"/>)"
          R"(<row DataPage="0" PGN="61444" SA="0" TP="N" TP_Start="0" TP_NByte="4" Delete="N"/>)"
          R"(</Receive_J1939><!--SW_VERSION = 1.202-->)");
    QDir().mkpath(Signals_Folder(s));
    Write(Signals_Folder(s) + QStringLiteral("/engine.dbc"), Engine_Dbc);
    auto w = s.Receive();
    // qFatal ends the whole test run, as every check below needs the two rows loaded.
    if (!w->Reset_For_Opening()) qFatal("the table document could not be read");
    return w;
}

// Grid rows count from 1 below the header and model rows from 0, hence grid_row - 1; the offset
// column is taken from the model rather than fixed.
QVariant Offset_Data(Frame_Table_Window& w, int grid_row, int role) {
    const int column = w.Editor().View_Model().Offset_Column();
    return w.Editor().View_Model().data(w.Editor().View_Model().index(grid_row - 1, column), role);
}

}  // namespace

class Test_Frame_Table_Signals : public QObject {
    Q_OBJECT
private slots:
    void rows_name_and_place_their_signals();
    void signals_dialog_adds_and_removes_files();
};

void Test_Frame_Table_Signals::rows_name_and_place_their_signals() {
    Setup s;
    auto w = Opened(s);
    w->resize(940, 520);
    w->Editor().Make_Row_Current(1);
    // section with -1 keeps only the text after the last "  |  " separator, which is the signal
    // part of the status line.
    QCOMPARE(Child<QLabel>(w.get(), "L_Row_Names")->text().section(QStringLiteral("  |  "), -1),
             QStringLiteral("3 signals: Torque, Speed, Flags"));
    const QString tip = Offset_Data(*w, 1, Qt::ToolTipRole).toString();
    // Row 1 starts at byte 2, so Torque's byte 2 is array byte 0 and Speed's bytes 3..4 are array
    // bytes 1-2; Flags in byte 7 lies past byte 5 and is not captured.
    QVERIFY2(tip.contains(QStringLiteral("Torque: array bytes 0, 8 bits, factor 1, offset -125 %")),
             qPrintable(tip));
    QVERIFY2(tip.contains(QStringLiteral("Speed: array bytes 1-2, 16 bits, factor 0.125, offset 0 rpm")),
             qPrintable(tip));
    QVERIFY2(tip.contains(QStringLiteral("Flags: not captured, bytes outside Start Byte")), qPrintable(tip));
    // Row 2 cuts Speed: marked, with the reason.
    const QString cut = Offset_Data(*w, 2, Qt::ToolTipRole).toString();
    // Row 2 covers bytes 0..3 while Speed needs bytes 3..4, so only part of Speed is captured and
    // the cell takes Partly_Colour; row 1 cuts no signal and keeps Offset_Colour.
    QVERIFY2(cut.contains(QStringLiteral("Speed: partly captured")), qPrintable(cut));
    QCOMPARE(Offset_Data(*w, 2, Qt::BackgroundRole).value<QBrush>().color(), Frame_View_Model::Partly_Colour);
    QCOMPARE(Offset_Data(*w, 1, Qt::BackgroundRole).value<QBrush>().color(), Frame_View_Model::Offset_Colour);

    // Typing follows: a wider window on row 2 captures Speed whole.
    Type(*w, 6, 2, QStringLiteral("6"));
    // Typing 6 into column 6 (TP_NByte) widens row 2 to bytes 0..5, which holds Speed's bytes
    // 3..4, so the colour goes back to Offset_Colour.
    QCOMPARE(Offset_Data(*w, 2, Qt::BackgroundRole).value<QBrush>().color(), Frame_View_Model::Offset_Colour);
    w->Editor().Make_Row_Current(1);
    QVERIFY(Save_Screenshot(w.get(), QStringLiteral("frame_window_signals")));
    // The same in German: the button and the status line follow the language.
    QVERIFY(s.texts.Load_Lng_File(QStringLiteral(KT_SOURCE_LANGUAGE_DIR "/Deutsch.lng")));
    // The window takes the loaded texts through Apply_Texts; the status line is rebuilt by making
    // the row current again.
    w->Apply_Texts();
    QCOMPARE(Child<Image_Button>(w.get(), "Btn_Signals")->text(), QStringLiteral("Signale\u2026"));
    w->Editor().Make_Row_Current(1);
    QVERIFY2(
        Child<QLabel>(w.get(), "L_Row_Names")->text().endsWith(QStringLiteral("3 Signale: Torque, Speed, Flags")),
        qPrintable(Child<QLabel>(w.get(), "L_Row_Names")->text()));
    QVERIFY(Save_Screenshot(w.get(), QStringLiteral("frame_window_signals_de")));
    // The dialog is built after the German file is loaded, so it shows German texts from the
    // start.
    Signals_Dialog german(s.workspace.Active_Configuration().Folder, s.texts, s.dialogs, s.files, w.get());
    german.resize(620, 320);
    QVERIFY(Save_Screenshot(&german, QStringLiteral("signals_dialog_de")));
    // The default texts come back before the last check, which looks for the lowercase English
    // word and would pass anyway against the German "Signale".
    s.texts.Load_Default_Texts();

    // A row of a PGN no file defines names no signal.
    Type(*w, 2, 1, QStringLiteral("65265"));
    // After the PGN in column 2 changes, no DBC message matches row 1, so the status line has no
    // signal part.
    w->Editor().Make_Row_Current(1);
    QVERIFY(!Child<QLabel>(w.get(), "L_Row_Names")->text().contains(QStringLiteral("signal")));
}

void Test_Frame_Table_Signals::signals_dialog_adds_and_removes_files() {
    Setup s;
    auto w = Opened(s);
    // The message line of this file cannot be parsed; the dialog still lists it, with the position
    // of the error.
    Write(Signals_Folder(s) + QStringLiteral("/broken.dbc"), "VERSION \"\"\nBO_ 12 : 8 X\n");
    // The source lies outside the signals folder but has the same name as engine.dbc, and adds a
    // second message with one signal.
    const QString source = s.dir.path() + QStringLiteral("/engine.dbc");
    Write(source,
          Engine_Dbc + "BO_ 2566844672 CCVS: 8 X\n SG_ Wheel : 8|16@1+ (0.00390625,0) [0|250] \"km/h\" X\n");

    Signals_Dialog d(s.workspace.Active_Configuration().Folder, s.texts, s.dialogs, s.files, w.get());
    // broken.dbc is listed in row 0. For engine.dbc, column 1 shows 1 and column 2 shows 3,
    // matching its one message and three signals.
    QCOMPARE(Child<QTableWidget>(&d, "Lst_Files")->rowCount(), 2);
    QCOMPARE(Child<QTableWidget>(&d, "Lst_Files")->item(0, 0)->text(), QStringLiteral("broken.dbc"));
    QVERIFY(Child<QTableWidget>(&d, "Lst_Files")
                ->item(0, 3)
                ->text()
                .startsWith(QStringLiteral("cannot be read: line 2, column 8")));
    QCOMPARE(Child<QTableWidget>(&d, "Lst_Files")->item(1, 1)->text(), QStringLiteral("1"));
    QCOMPARE(Child<QTableWidget>(&d, "Lst_Files")->item(1, 2)->text(), QStringLiteral("3"));
    d.resize(620, 320);
    QVERIFY(Save_Screenshot(&d, QStringLiteral("signals_dialog")));

    // A file of the same name with other content: replaced only after a yes.
    s.files.paths = {source};
    // The fake picker returns the source path and the one queued answer is No, so Add_Signal asks
    // once, engine.dbc keeps its single message, and Changed() stays false.
    s.dialogs.answers = {false};
    d.Add_Signal();
    QCOMPARE(s.dialogs.Questions().size(), 1);
    QCOMPARE(Child<QTableWidget>(&d, "Lst_Files")->item(1, 1)->text(), QStringLiteral("1"));
    QVERIFY(!d.Changed());
    s.files.paths = {source};
    // With Yes the copy replaces engine.dbc; its row now shows 2 and the dialog reports a change.
    s.dialogs.answers = {true};
    d.Add_Signal();
    QCOMPARE(Child<QTableWidget>(&d, "Lst_Files")->item(1, 1)->text(), QStringLiteral("2"));
    QVERIFY(d.Changed());

    // Row 0 is broken.dbc; after the Yes, Remove_Signal drops the selected row and deletes that
    // file from the signals folder.
    Child<QTableWidget>(&d, "Lst_Files")->selectRow(0);
    s.dialogs.answers = {true};
    d.Remove_Signal();
    QCOMPARE(Child<QTableWidget>(&d, "Lst_Files")->rowCount(), 1);
    QVERIFY(!QFile::exists(Signals_Folder(s) + QStringLiteral("/broken.dbc")));
    QVERIFY(s.dialogs.Errors().isEmpty());
}

QTEST_MAIN(Test_Frame_Table_Signals)
#include "test_frame_table_signals.moc"
