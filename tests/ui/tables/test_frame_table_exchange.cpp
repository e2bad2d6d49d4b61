// The frame windows' exchange buttons: CSV export and import, and rows from
// a DBC file, each import one undo step; a refused file or a cancelled
// question changes nothing. OK saves only over the document the window read.
#include "frame_window_fixture.hpp"
#include "ui/datamap/data_map_window.hpp"
#include "render/map_picture.hpp"
#include "ui/dbc/dbc_import_dialog.hpp"

#include <QDir>
#include <QApplication>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QUndoStack>
#include <QtTest>

using namespace kt;
using namespace kt::test;

namespace {

const QString Sample_Dbc = QStringLiteral(KT_FIXTURES_DIR "/dbc/j1939_sample.dbc");
// Messages of the sample file, in file order.
enum Sample_Message { EEC1 = 0, ET1 = 3, PropB_Cab = 6 };

// Limits wide enough for every row the tests write.
void Write_Limits(Setup& s) {
    Write(s.workspace.Active_Configuration().ParGen,
          "<ParGen><Eth_NumByte_IN>400</Eth_NumByte_IN>"
          "<Eth_NumByte_OUT>400</Eth_NumByte_OUT></ParGen>");
}

// The window open on a table of `rows` rows, with limits that fit them.
std::unique_ptr<Frame_Table_Window> Opened(Setup& s, bool transmit, int rows) {
    Write_Limits(s);
    Write(s.Document(transmit), Document_Of(transmit, rows));
    auto w = s.Window(transmit);
    if (!w->Reset_For_Opening()) qFatal("the table document could not be read");
    return w;
}

int Mnemonic_Column(bool transmit) {
    return transmit ? 10 : 8;
}

// Rows with any text in them.
int Used_Row_Count(const Grid_Rows& rows) {
    return static_cast<int>(std::count_if(rows.cbegin(), rows.cend(), [](const QStringList& row) {
        return std::any_of(row.cbegin(), row.cend(), [](const QString& cell) { return !cell.isEmpty(); });
    }));
}

}  // namespace

class Test_Frame_Table_Exchange : public QObject {
    Q_OBJECT
private slots:
    void csv_round_trip_data();
    void csv_round_trip();
    void refused_csv_changes_nothing();
    void cancel_changes_nothing();
    void dbc_import_adds_rows_as_one_step();
    void dbc_import_follows_the_peer_to_peer_setting();
    void csv_without_rows_asks_before_emptying_the_table();
    void ok_keeps_what_another_program_wrote_since_opening();
};

void Test_Frame_Table_Exchange::csv_round_trip_data() {
    QTest::addColumn<bool>("transmit");
    QTest::newRow("receive") << false;
    QTest::newRow("transmit") << true;
}

void Test_Frame_Table_Exchange::csv_round_trip() {
    QFETCH(bool, transmit);
    Setup s;
    auto w = Opened(s, transmit, 5);
    // Separators, quotes and letters beyond ASCII survive the trip.
    Type(*w, Mnemonic_Column(transmit), 2, QStringLiteral("K\u00fchl, \"\u00d6l\"; x"));
    const Grid_Rows original = w->Rows();

    const QString csv = s.dir.filePath(QStringLiteral("table.csv"));
    s.files.paths = {csv};
    w->Exchange().Export_Table();
    const QByteArray bytes = Read_File(csv);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(bytes.count("\r\n"), 6);  // the titles and five rows
    QVERIFY(Child<QLabel>(w.get(), "L_Edit_Status")->text().contains(QStringLiteral("5")));
    QVERIFY(s.dialogs.shown.empty());

    Type(*w, Mnemonic_Column(transmit), 1, QStringLiteral("changed"));
    const Grid_Rows changed = w->Rows();
    const int steps = w->Editor().Undo_Stack().count();

    s.files.paths = {csv};
    s.dialogs.answers = {true};
    w->Exchange().Import_Table();
    QCOMPARE(s.dialogs.Questions().size(), 1);
    QVERIFY(s.dialogs.Errors().isEmpty());
    QCOMPARE(w->Rows(), original);
    QCOMPARE(w->Editor().Undo_Stack().count(), steps + 1);
    w->Editor().Undo();
    QCOMPARE(w->Rows(), changed);
    w->Editor().Redo();
    QCOMPARE(w->Rows(), original);

    // No to the question: the table stays.
    w->Editor().Undo();
    s.files.paths = {csv};
    s.dialogs.answers = {false};
    w->Exchange().Import_Table();
    QCOMPARE(w->Rows(), changed);
}

void Test_Frame_Table_Exchange::refused_csv_changes_nothing() {
    Setup s;
    auto w = Opened(s, false, 3);
    const Grid_Rows before = w->Rows();

    // Row 2 names no PGN a frame can have; the file is refused whole.
    const QString csv = s.dir.filePath(QStringLiteral("bad.csv"));
    Write(csv,
          "DataPage,PGN,SA,TP,TP_Start,TP_NByte,Delete,Mnemonic\r\n"
          "0,65265,0,N,0,1,N,a\r\n"
          "0,abc,0,N,1,1,N,b\r\n");
    s.files.paths = {csv};
    s.dialogs.answers = {true};
    w->Exchange().Import_Table();
    QCOMPARE(w->Rows(), before);
    QCOMPARE(w->Editor().Undo_Stack().count(), 0);
    QVERIFY(s.dialogs.Questions().isEmpty());
    QCOMPARE(s.dialogs.Errors().size(), 1);
    const QString message = s.dialogs.Errors().first();
    QVERIFY2(message.startsWith(s.T(2114)), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("row 2")), qPrintable(message));

    // A file that cannot be read at all.
    s.files.paths = {s.dir.filePath(QStringLiteral("missing.csv"))};
    w->Exchange().Import_Table();
    QCOMPARE(w->Rows(), before);
    QCOMPARE(s.dialogs.Errors().size(), 2);
    QVERIFY(s.dialogs.Errors().last().contains(QStringLiteral("missing.csv")));

    // An export that cannot be written is reported.
    s.files.paths = {s.dir.filePath(QStringLiteral("no/such/folder/out.csv"))};
    w->Exchange().Export_Table();
    QCOMPARE(s.dialogs.Errors().size(), 3);
    QVERIFY(s.dialogs.Errors().last().startsWith(s.T(2112).arg(QString()).trimmed()));
}

void Test_Frame_Table_Exchange::cancel_changes_nothing() {
    for (bool transmit : {false, true}) {
        Setup s;
        QDir(s.dir.path()).mkpath(QStringLiteral("PROJECTS/Line_1"));
        s.workspace.Set_Active_Configuration(QStringLiteral("Line_1"));
        Write(s.Document(transmit), Document_Of(transmit, 2));
        auto w = s.Window(transmit);
        QVERIFY(w->Reset_For_Opening());
        const Grid_Rows before = w->Rows();
        w->Exchange().Export_Table();
        w->Exchange().Import_Table();
        w->Exchange().Import_Dbc();
        QCOMPARE(s.files.asked.size(), std::size_t{3});
        QVERIFY(s.files.suggestions.at(0).endsWith(transmit ? QStringLiteral("Line_1_transmit.csv")
                                                            : QStringLiteral("Line_1_receive.csv")));
        QCOMPARE(w->Rows(), before);
        QCOMPARE(w->Editor().Undo_Stack().count(), 0);
        QVERIFY(s.dialogs.shown.empty());
    }
}

void Test_Frame_Table_Exchange::dbc_import_adds_rows_as_one_step() {
    Setup s;
    auto w = Opened(s, false, 3);
    const Grid_Rows before = w->Rows();

    s.files.paths = {Sample_Dbc};
    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<Dbc_Import_Dialog*>(QApplication::activeModalWidget());
        if (d == nullptr) return;
        driven = true;
        for (int message : {EEC1, ET1, PropB_Cab})
            d->Message_Item(message)->setCheckState(Dbc_Import_Dialog::Col_PGN, Qt::Checked);
        Child<Image_Button>(d, "Btn_Import")->click();
    });
    // Should the dialog not be found, close it so the test fails instead of hanging.
    QTimer::singleShot(5000, [] {
        if (QWidget* d = QApplication::activeModalWidget()) d->close();
    });
    w->Exchange().Import_Dbc();
    QVERIFY(driven);

    // Three rows from the first free row (4) on, as one undo step.
    const Grid_Rows after = w->Rows();
    QCOMPARE(after[3][1], QStringLiteral("61444"));
    QCOMPARE(after[3][7], QStringLiteral("EEC1"));
    QCOMPARE(after[4][1], QStringLiteral("65262"));
    QCOMPARE(after[5][7], QStringLiteral("PropB_Cab"));
    QCOMPARE(after[5][2], QStringLiteral("23"));
    for (int r = 0; r < 3; ++r) QCOMPARE(after[r], before[r]);
    QVERIFY(after[6].join(QString()).isEmpty());
    QCOMPARE(w->Editor().Undo_Stack().count(), 1);
    QVERIFY(Child<QLabel>(w.get(), "L_Edit_Status")->text().contains(QStringLiteral("3")));

    // The file's name for the PGN, before the catalogue's range name.
    w->Editor().Make_Row_Current(6);
    QVERIFY2(Child<QLabel>(w.get(), "L_Row_Names")->text().startsWith(QStringLiteral("PGN 65296: PropB_Cab (")),
             qPrintable(Child<QLabel>(w.get(), "L_Row_Names")->text()));
    // ... in the PGN cell's tool tip ...
    const QAbstractItemModel& view = *Child<QTableView>(w.get(), "sga")->model();
    QCOMPARE(view.data(view.index(5, 2), Qt::ToolTipRole).toString(),
             QStringLiteral("PropB_Cab (PropB Proprietary B)"));
    // ... and in the Data Map: the block's label, once no mnemonic names the
    // row, and its tool tip.
    Type(*w, 8, 6, QString());
    w->J1939_Status().Open_Data_Map();
    Data_Map_Window* map = w->J1939_Status().Data_Map();
    QVERIFY(map != nullptr);
    QCOMPARE(j1939::Row_Label(map->Map(), j1939::Table::Receive, 6), QStringLiteral("PropB_Cab"));
    QVERIFY2(Child<Data_Map_View>(map, "I_Map")
                 ->Picture()
                 ->Tooltip(j1939::Table::Receive, 6)
                 .contains(QStringLiteral("PropB_Cab (PropB")),
             qPrintable(Child<Data_Map_View>(map, "I_Map")->Picture()->Tooltip(j1939::Table::Receive, 6)));
    // Catalogue names stay first where the catalogue knows the group.
    QCOMPARE(j1939::Row_Label(map->Map(), j1939::Table::Receive, 4), QStringLiteral("EEC1"));
    map->hide();
    w->Editor().Undo();  // the cleared mnemonic
    // The file was copied into the signals folder, so the row names its signals.
    QVERIFY(
        QFile::exists(s.workspace.Active_Configuration().Folder + QStringLiteral("/signals/j1939_sample.dbc")));
    w->Editor().Make_Row_Current(4);
    QVERIFY2(Child<QLabel>(w.get(), "L_Row_Names")->text().contains(QStringLiteral("signals: ")),
             qPrintable(Child<QLabel>(w.get(), "L_Row_Names")->text()));

    w->Editor().Undo();
    QCOMPARE(w->Rows(), before);
}

void Test_Frame_Table_Exchange::dbc_import_follows_the_peer_to_peer_setting() {
    // The messages of this file come from "any" address: with peer-to-peer
    // off (as stored, or with no parameters saved) they need a real one.
    const QString any_dbc = QStringLiteral(KT_FIXTURES_DIR "/dbc/windows_1252.dbc");
    for (const bool peer : {false, true}) {
        Setup s;
        auto w = Opened(s, false, 0);
        Write(s.workspace.Active_Configuration().ParGen,
              QStringLiteral("<ParGen><Eth_NumByte_IN>400</Eth_NumByte_IN><Can_Peer>%1</Can_Peer></ParGen>")
                  .arg(peer ? 1 : 0)
                  .toUtf8());
        s.files.paths = {any_dbc};
        QString shown;
        bool import_enabled = true;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<Dbc_Import_Dialog*>(QApplication::activeModalWidget());
            if (d == nullptr) return;
            d->Message_Item(0)->setCheckState(Dbc_Import_Dialog::Col_PGN, Qt::Checked);
            shown = d->Any_SA_Box(0)->text();
            import_enabled = Child<Image_Button>(d, "Btn_Import")->isEnabled();
            if (!import_enabled) d->Any_SA_Box(0)->setValue(17);
            Child<Image_Button>(d, "Btn_Import")->click();
        });
        QTimer::singleShot(5000, [] {
            if (QWidget* d = QApplication::activeModalWidget()) d->close();
        });
        w->Exchange().Import_Dbc();
        QCOMPARE(shown, s.T(peer ? 2013 : 2239));
        QCOMPARE(import_enabled, peer);
        QCOMPARE(w->Rows()[0][2], peer ? QStringLiteral("254") : QStringLiteral("17"));
    }
}

QTEST_MAIN(Test_Frame_Table_Exchange)
void Test_Frame_Table_Exchange::csv_without_rows_asks_before_emptying_the_table() {
    Setup s;
    auto w = Opened(s, false, 3);
    const Grid_Rows before = w->Rows();
    const QString csv = s.dir.filePath(QStringLiteral("titles.csv"));
    Write(csv, "DataPage,PGN,SA,TP,TP_Start,TP_NByte,Delete,Mnemonic\r\n");
    s.files.paths = {csv};
    s.dialogs.answers = {false};
    w->Exchange().Import_Table();
    QCOMPARE(s.dialogs.Questions(), QStringList{s.T(2283).arg(QStringLiteral("titles.csv"))});
    QCOMPARE(w->Rows(), before);

    // Asked for on purpose, it empties the table as one undo step.
    s.files.paths = {csv};
    s.dialogs.answers = {true};
    w->Exchange().Import_Table();
    QCOMPARE(Used_Row_Count(w->Rows()), 0);
    w->Editor().Undo();
    QCOMPARE(w->Rows(), before);
}

// Another program writes the document while the window is open: OK says
// so and leaves that file as it is; the window stays open with its rows.
void Test_Frame_Table_Exchange::ok_keeps_what_another_program_wrote_since_opening() {
    for (bool transmit : {false, true}) {
        Setup s;
        auto w = Opened(s, transmit, 3);
        Type(*w, Mnemonic_Column(transmit), 1, QStringLiteral("mine"));
        const QByteArray other = Document_Of(transmit, 4);
        Write(s.Document(transmit), other);

        w->show();
        w->Accept();
        QCOMPARE(s.dialogs.Errors(), QStringList{s.T(2281).arg(QDir::toNativeSeparators(s.Document(transmit)))});
        QVERIFY(w->isVisible());
        QCOMPARE(Read_File(s.Document(transmit)), other);
        QCOMPARE(w->Rows()[0][Mnemonic_Column(transmit) - 1], QStringLiteral("mine"));

        // Read again, OK saves.
        QVERIFY(w->Reset_For_Opening());
        w->Accept();
        QCOMPARE(s.dialogs.Errors().size(), 1);
        QVERIFY(!w->isVisible());
    }
}

#include "test_frame_table_exchange.moc"
