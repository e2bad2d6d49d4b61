// The survey window opened from the receive window: the table of what a
// trace holds, lines already taken by a row, filtering and sorting, and
// selected lines added as receive rows in one undo step or refused with the
// reason.
#include "frame_window_fixture.hpp"
#include "support/screenshot.hpp"
#include "support/when_modal.hpp"
#include "ui/survey/survey_table_model.hpp"
#include "ui/survey/survey_window.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QUndoStack>
#include <QtTest>

using namespace kt;
using namespace kt::test;

namespace {

// EEC1 from 0 three times, ET1 from 0 twice, a 20-byte DM1 by BAM from 3,
// and PropA from 16 to the device (5), 4 bytes.
const QByteArray Trace =
    "(1700000000.000000) can0 0CF00400#0102030405060708\n"
    "(1700000000.100000) can0 0CF00400#0102030405060708\n"
    "(1700000000.200000) can0 0CF00400#0102030405060708\n"
    "(1700000000.300000) can0 18FEEE00#0102030405060708\n"
    "(1700000001.300000) can0 18FEEE00#0102030405060708\n"
    "(1700000000.400000) can0 18EF0510#01020304\n"
    "(1700000001.400000) can0 1CECFF03#20140003FFCAFE00\n"
    "(1700000001.450000) can0 1CEBFF03#0101010101010101\n"
    "(1700000001.500000) can0 1CEBFF03#0202020202020202\n"
    "(1700000001.550000) can0 1CEBFF03#0303030303030303\n";

constexpr int Lines = 4;

void Write_Setup(Setup& s, int input_bytes, int rows) {
    Write(s.workspace.Active_Configuration().ParGen,
          "<ParGen><Eth_NumByte_IN>" + QByteArray::number(input_bytes) +
              "</Eth_NumByte_IN><Eth_NumByte_OUT>8</Eth_NumByte_OUT><J1939_ID>5</J1939_ID></ParGen>");
    // Row 1 takes EEC1 from 0; the others are filler rows of one byte.
    QByteArray doc = R"(<Receive_J1939><row DataPage="0" PGN="61444" SA="0" TP="N" TP_Start="" TP_NByte="" )"
                     R"(Delete="N" Mnemonic="EEC1"/>)";
    for (int r = 2; r <= rows; ++r)
        doc += R"(<row DataPage="0" PGN="65265" SA="9" TP="N" TP_Start="0" TP_NByte="1" Delete="N"/>)";
    Write(s.Document(false), doc + "</Receive_J1939><!--SW_VERSION = 1.202-->");
}

struct Opened {
    std::unique_ptr<Frame_Table_Window> receive;
    Survey_Window* survey = nullptr;
};

Opened Open(Setup& s, int input_bytes, int rows) {
    Write_Setup(s, input_bytes, rows);
    const QString trace = s.dir.filePath(QStringLiteral("bus.log"));
    Write(trace, Trace);
    Opened o;
    o.receive = s.Receive();
    if (!o.receive->Reset_For_Opening()) qFatal("the table document could not be read");
    o.survey = o.receive->Exchange().Open_Survey(trace);
    o.survey->Finish_Reading();
    return o;
}

// The line of the table (in the view's order) whose PGN column reads `pgn`.
int View_Line(Survey_Window& w, int pgn) {
    const QSortFilterProxyModel* proxy = Child<QSortFilterProxyModel>(&w, "Proxy");
    for (int r = 0; r < proxy->rowCount(); ++r) {
        if (proxy->index(r, Survey_Table_Model::Pgn).data().toInt() == pgn) return r;
    }
    return -1;
}

}  // namespace

class Test_Survey_Window : public QObject {
    Q_OBJECT
private slots:
    void lists_the_trace_and_adds_selected_lines_as_one_step();
    void refuses_when_the_table_or_the_input_array_would_overflow_data();
    void refuses_when_the_table_or_the_input_array_would_overflow();
    void filters_and_sorts();
    void opens_from_the_receive_window_only();
    void screenshots();
};

void Test_Survey_Window::lists_the_trace_and_adds_selected_lines_as_one_step() {
    Setup s;
    Opened o = Open(s, 400, 1);
    Survey_Window& w = *o.survey;
    const QSortFilterProxyModel* proxy = Child<QSortFilterProxyModel>(&w, "Proxy");
    QCOMPARE(w.Model().rowCount(), Lines);
    QVERIFY(Child<QLabel>(&w, "L_Status")->text().contains(QStringLiteral("10")));
    // EEC1 from 0 is row 1's already: shown so, and not selectable.
    const int eec1 = View_Line(w, 61444);
    QVERIFY(eec1 >= 0);
    QCOMPARE(proxy->index(eec1, Survey_Table_Model::Row).data().toString(), QStringLiteral("1"));
    QVERIFY(!(proxy->flags(proxy->index(eec1, 0)) & Qt::ItemIsSelectable));
    QCOMPARE(proxy->index(View_Line(w, 65226), Survey_Table_Model::Transport).data().toString(),
             QStringLiteral("bam"));
    QCOMPARE(proxy->index(View_Line(w, 65226), Survey_Table_Model::Length).data().toString(),
             QStringLiteral("20"));
    QCOMPARE(proxy->index(View_Line(w, 65262), Survey_Table_Model::Period).data().toString(),
             QStringLiteral("1000.0"));
    QVERIFY(proxy->index(View_Line(w, 65226), Survey_Table_Model::Acronym)
                .data(Qt::ToolTipRole)
                .toString()
                .contains(QStringLiteral("Active Diagnostic Trouble Codes")));

    const Grid_Rows before = o.receive->Rows();
    const int steps = o.receive->Editor().Undo_Stack().count();
    Child<QTableView>(&w, "Survey_Table")->selectAll();
    QCOMPARE(Child<QTableView>(&w, "Survey_Table")->selectionModel()->selectedRows().size(), Lines - 1);
    QVERIFY(Child<QPushButton>(&w, "Btn_Add")->isEnabled());
    w.Add_Chosen_Rows();
    QVERIFY(s.dialogs.Errors().isEmpty());
    QCOMPARE(o.receive->Editor().Undo_Stack().count(), steps + 1);
    const Grid_Rows rows = o.receive->Rows();
    // In the order the table shows them, from the first free row on.
    const auto cells = [&](int row) { return rows[static_cast<std::size_t>(row)]; };
    QCOMPARE(cells(1), (QStringList{"0", "61184", "16", "N", "0", "4", "N", "PropA"}));
    QCOMPARE(cells(2), (QStringList{"0", "65226", "3", "Y", "0", "20", "N", "DM1"}));
    QCOMPARE(cells(3), (QStringList{"0", "65262", "0", "N", "", "", "N", "ET1"}));
    QVERIFY(Child<QLabel>(o.receive.get(), "L_Edit_Status")->text().contains(QStringLiteral("2")));
    // Now every line is taken, and none can be added twice.
    for (int line = 0; line < Lines; ++line) QVERIFY(w.Model().Taken(line));
    QVERIFY(!Child<QPushButton>(&w, "Btn_Add")->isEnabled());
    Child<QTableView>(&w, "Survey_Table")->selectAll();
    QVERIFY(!Child<QTableView>(&w, "Survey_Table")->selectionModel()->hasSelection());

    o.receive->Editor().Undo();
    QCOMPARE(o.receive->Rows(), before);
}

void Test_Survey_Window::refuses_when_the_table_or_the_input_array_would_overflow_data() {
    QTest::addColumn<int>("input_bytes");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("reason");
    // One row free for two lines.
    QTest::newRow("table full") << 400 << Table_Rows_Max - 1
                                << QStringLiteral("2 selected lines need 2 free rows");
    // 8 + 1 bytes used, 20 + 4 more would pass 30.
    QTest::newRow("input array full") << 30 << 2 << QStringLiteral("33 bytes of the input array, which holds 30");
}

void Test_Survey_Window::refuses_when_the_table_or_the_input_array_would_overflow() {
    QFETCH(int, input_bytes);
    QFETCH(int, rows);
    QFETCH(QString, reason);
    Setup s;
    Opened o = Open(s, input_bytes, rows);
    Survey_Window& w = *o.survey;
    const QSortFilterProxyModel* proxy = Child<QSortFilterProxyModel>(&w, "Proxy");
    const Grid_Rows before = o.receive->Rows();
    for (const int pgn : {61184, 65226}) {
        Child<QTableView>(&w, "Survey_Table")
            ->selectionModel()
            ->select(proxy->index(View_Line(w, pgn), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    w.Add_Chosen_Rows();
    QCOMPARE(s.dialogs.Errors().size(), 1);
    QVERIFY2(s.dialogs.Errors().front().contains(reason), qPrintable(s.dialogs.Errors().front()));
    QCOMPARE(o.receive->Rows(), before);
    QCOMPARE(o.receive->Editor().Undo_Stack().count(), 0);
    // The selection stays for another try.
    QCOMPARE(Child<QTableView>(&w, "Survey_Table")->selectionModel()->selectedRows().size(), 2);
}

void Test_Survey_Window::filters_and_sorts() {
    Setup s;
    Opened o = Open(s, 400, 1);
    Survey_Window& w = *o.survey;
    const QSortFilterProxyModel* proxy = Child<QSortFilterProxyModel>(&w, "Proxy");
    Child<QLineEdit>(&w, "E_Filter")->setText(QStringLiteral("dm1"));
    QCOMPARE(proxy->rowCount(), 1);
    QCOMPARE(proxy->index(0, Survey_Table_Model::Pgn).data().toInt(), 65226);
    Child<QLineEdit>(&w, "E_Filter")->clear();
    QCOMPARE(proxy->rowCount(), Lines);
    // By count, most first: EEC1 (3), ET1 (2), then the two single messages.
    Child<QTableView>(&w, "Survey_Table")->sortByColumn(Survey_Table_Model::Count, Qt::DescendingOrder);
    QCOMPARE(proxy->index(0, Survey_Table_Model::Acronym).data().toString(), QStringLiteral("EEC1"));
    QCOMPARE(proxy->index(1, Survey_Table_Model::Acronym).data().toString(), QStringLiteral("ET1"));
}

void Test_Survey_Window::opens_from_the_receive_window_only() {
    Setup s;
    Write_Setup(s, 400, 1);
    const QString trace = s.dir.filePath(QStringLiteral("bus.asc"));
    Write(trace,
          "base hex  timestamps absolute\n"
          " 0.000000 1  0CF00400x       Rx   d 8 01 02 03 04 05 06 07 08\n");
    auto transmit = s.Transmit();
    QVERIFY(transmit->findChild<Image_Button*>(QStringLiteral("Btn_Survey")) == nullptr);
    auto receive = s.Receive();
    QVERIFY(receive->Reset_For_Opening());
    QVERIFY(receive->findChild<Image_Button*>(QStringLiteral("Btn_Survey")) != nullptr);
    // No file chosen: nothing opens.
    receive->Exchange().Survey_Trace();
    QCOMPARE(s.files.asked.size(), 1u);
    QVERIFY(s.files.asked.front().filter.contains(QStringLiteral("*.asc")));

    s.files.paths = {trace};
    int lines = -1;
    const Modal_Action look = When_Modal([&](QWidget* modal) {
        auto* survey = qobject_cast<Survey_Window*>(modal);
        if (survey == nullptr) {
            modal->close();
            return;
        }
        survey->Finish_Reading();
        lines = survey->Model().rowCount();
        Child<QPushButton>(survey, "Btn_Close")->click();
    });
    Child<Image_Button>(receive.get(), "Btn_Survey")->click();
    QCOMPARE(lines, 1);
}

void Test_Survey_Window::screenshots() {
    for (const char* language : {"English", "Deutsch"}) {
        Setup s;
        const bool german = QByteArray(language) == "Deutsch";
        if (german) QVERIFY(s.texts.Load_Lng_File(QStringLiteral(KT_SOURCE_LANGUAGE_DIR "/Deutsch.lng")));
        const QString suffix = german ? QStringLiteral("_de") : QString();
        Opened o = Open(s, 400, 1);
        o.receive->show();
        QVERIFY(Save_Screenshot(o.receive.get(), QStringLiteral("receive_survey_button") + suffix));
        o.survey->show();
        Child<QTableView>(o.survey, "Survey_Table")->selectRow(View_Line(*o.survey, 65226));
        QVERIFY(Save_Screenshot(o.survey, QStringLiteral("survey_window") + suffix));
        o.survey->hide();
    }
}

QTEST_MAIN(Test_Survey_Window)
#include "test_survey_window.moc"
