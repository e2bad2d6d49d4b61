// The replay panel of the Data Map window: a candump trace played through
// the compiled example configuration into the input map.
#include "core/texts/text_table.hpp"
#include "support/child.hpp"
#include "support/ui_fixture.hpp"
#include "support/screenshot.hpp"
#include "ui/datamap/data_map_window.hpp"
#include "render/map_picture.hpp"
#include "ui/datamap/replay_panel.hpp"
#include "ui/datamap/signal_values_list.hpp"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QtTest>

using namespace kt;
using namespace kt::test;

namespace {

using Row_State = Input_Replay_Look::Row_State;

// The example takes EEC1 (row 1, input bytes 0..7), vehicle speed (row 2,
// 8..15), engine temperature (row 3, 16..23), ambient conditions (row 6,
// 40..47, kept), engine hours (row 7, 48..55, kept) and DM1 by BAM (row 8,
// 56..85), all from SA 0; rows 1, 2, 3 and 8 clear after 2 s. Times below
// are seconds after the first frame.
const char* const Dm1 =
    "44FF640004019E"
    "010005016E0003"
    "01BE000C010D02"
    "07010000000000"
    "0000";

QByteArray Example_Trace() {
    return "(100.000000) can0 0CF00400#1122334455667788\n"  // 0.0  EEC1
           "(100.100000) can0 18FEEE00#6E7A5F6E20204B00\n"  // 0.1  engine temperature
           "(100.200000) can0 18FEF500#C8FFFF6E9D23FFFF\n"  // 0.2  ambient conditions
           "(100.300000) can0 18FEE500#10270000A0860100\n"  // 0.3  engine hours
           "(100.400000) can0 1CECFF00#201E0005FFCAFE00\n"  // 0.4  BAM of DM1, 30 bytes in 5 packets
           "(100.450000) can0 1CEBFF00#0144FF640004019E\n"
           "(100.500000) can0 18FEF100#0102030405060708\n"  // 0.5  vehicle speed
           "(100.500000) can0 1CEBFF00#02010005016E0003\n"
           "(100.550000) can0 1CEBFF00#0301BE000C010D02\n"
           "(100.600000) can0 1CEBFF00#0407010000000000\n"
           "(100.650000) can0 1CEBFF00#050000FFFFFFFFFF\n"   // 0.65 DM1 complete
           "(101.000000) can0 0CF00400#AABBCCDDEEFF0011\n"   // 1.0  EEC1 again
           "(104.000000) can0 18FEF100#0102030405060709\n";  // 4.0  vehicle speed again
}

QString Write_Trace(const Ui_Fixture& f, const QByteArray& text,
                    const QString& name = QStringLiteral("run.log")) {
    QString path = QDir(f.dir.path()).filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

QByteArray Hex_At(const Input_Replay_Look& look, int offset, int count) {
    if (offset + count > static_cast<int>(look.bytes.size())) return "(past the array)";
    return QByteArray(reinterpret_cast<const char*>(look.bytes.data()) + offset, count).toHex().toUpper();
}

// Loads `trace` through the "Replay trace…" button and waits for the end.
bool Load(Ui_Fixture& f, Data_Map_Window& w, const QString& trace) {
    f.files.paths.push_back(trace);
    Child<Replay_Panel>(&w, "P_Replay")->Choose_Trace();
    return QTest::qWaitFor([&] { return !Child<Replay_Panel>(&w, "P_Replay")->Loading(); }, 10000);
}

void Show_At(Data_Map_Window& w, double seconds) {
    Child<QSlider>(Child<Replay_Panel>(&w, "P_Replay"), "SL_Time")->setValue(static_cast<int>(seconds * 1000));
}

// Pixels of the hatch colour inside the first cell of a receive row's block.
int Hatch_Pixels(const Data_Map_Window& w, int row) {
    const Map_Picture& picture = *Child<Data_Map_View>(&w, "I_Map")->Picture();
    QImage image(picture.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    picture.Paint(painter);
    painter.end();
    const QRect cell = picture.Block_Rect(j1939::Table::Receive, row);
    int n = 0;
    for (int y = cell.top() + 1; y < cell.bottom(); ++y)
        for (int x = cell.left() + 1; x < cell.right(); ++x)
            n += image.pixelColor(x, y) == QColor(110, 110, 110) ? 1 : 0;
    return n;
}

// Our own DBC file in the example's signals folder: vehicle speed (row 2),
// ambient conditions (row 6, one signal all ones), engine hours (row 7) and
// EEC1 (row 1, cleared at the end of the trace).
void Write_Signals(const Ui_Fixture& f) {
    const QString dir = f.Projects(QStringLiteral("Engine_Gateway/signals"));
    QDir().mkpath(dir);
    QFile file(QDir(dir).filePath(QStringLiteral("ours.dbc")));
    file.open(QIODevice::WriteOnly);
    file.write(
        "VERSION \"\"\n\nBU_: X\n\n"
        "BO_ 2566844672 CCVS1: 8 X\n"
        " SG_ Wheel : 8|16@1+ (0.00390625,0) [0|250.996] \"km/h\" X\n\n"
        "BO_ 2566845696 AMB: 8 X\n"
        " SG_ Baro : 0|8@1+ (0.5,0) [0|125] \"kPa\" X\n"
        " SG_ Cab : 8|16@1+ (0.03125,-273) [-273|1735] \"degC\" X\n"
        " SG_ Air : 24|16@1+ (0.03125,-273) [-273|1735] \"degC\" X\n\n"
        "BO_ 2566841600 HOURS: 8 X\n"
        " SG_ Hours : 0|32@1+ (0.05,0) [0|210554060.75] \"h\" X\n\n"
        "BO_ 2364539904 EEC1: 8 X\n"
        " SG_ Speed : 24|16@1+ (0.125,0) [0|8031.875] \"rpm\" X\n");
}

// MESSAGE.SIGNAL -> the value column of the signal list.
QMap<QString, QString> Listed(const Signal_Values_List& list) {
    QMap<QString, QString> shown;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        shown.insert(list.topLevelItem(i)->text(0), list.topLevelItem(i)->text(1));
    return shown;
}

}  // namespace

class Test_Replay_Panel : public QObject {
    Q_OBJECT

private slots:
    void shows_the_values_at_the_end_and_at_any_moment();
    void playing_moves_on_and_flashes_what_changes();
    void a_long_load_shows_its_progress();
    void a_configuration_that_fails_its_check_is_not_replayed();
    void a_malformed_trace_is_reported();
    void another_configuration_starts_without_the_trace();
    void the_signal_list_shows_what_ktconf_replay_values_gives();
    void screenshots();
};

void Test_Replay_Panel::shows_the_values_at_the_end_and_at_any_moment() {
    Ui_Fixture f;
    f.Open_Example();
    Data_Map_Window w(f.workspace, f.texts, f.files);
    w.Reset_For_Opening();
    Replay_Panel& p = *Child<Replay_Panel>(&w, "P_Replay");
    QVERIFY(!Child<QPushButton>(&p, "Btn_Play")->isEnabled());
    QVERIFY(Child<Data_Map_View>(&w, "I_Map")->Picture()->Replay_Look() == nullptr);

    // Cancelling the file question loads nothing.
    p.Choose_Trace();
    QCOMPARE(f.files.asked.size(), std::size_t{1});
    QCOMPARE(f.files.asked[0].caption, f.texts.Text(2055));
    QVERIFY(p.Timeline() == nullptr);

    QVERIFY(Load(f, w, Write_Trace(f, Example_Trace())));
    QVERIFY2(p.Timeline() != nullptr, qPrintable(p.Status_Text()));
    QVERIFY(Child<QPushButton>(&p, "Btn_Play")->isEnabled());
    QVERIFY(Child<Data_Map_View>(&w, "I_Map")->Picture()->Replay_Look() == &p.Look());
    QVERIFY2(p.Status_Text().contains(f.texts.Text(2062) + QStringLiteral("13")), qPrintable(p.Status_Text()));
    QCOMPARE(Child<QLabel>(&p, "L_Time")->text(), QStringLiteral("4.000 / 4.000 s"));

    // The end of the trace: what the last frames left, the rest cleared.
    const Input_Replay_Look& look = p.Look();
    QCOMPARE(look.bytes.size(), std::size_t{128});
    QCOMPARE(Hex_At(look, 0, 8), QByteArray("0000000000000000"));
    QCOMPARE(look.rows[0], Row_State::Cleared);
    QCOMPARE(Hex_At(look, 8, 8), QByteArray("0102030405060709"));
    QCOMPARE(look.rows[1], Row_State::Live);
    QCOMPARE(look.rows[2], Row_State::Cleared);
    QCOMPARE(look.rows[3], Row_State::Waiting);
    QCOMPARE(Hex_At(look, 40, 8), QByteArray("C8FFFF6E9D23FFFF"));
    QCOMPARE(Hex_At(look, 48, 8), QByteArray("10270000A0860100"));
    QCOMPARE(look.rows[7], Row_State::Cleared);
    QCOMPARE(Hex_At(look, 56, 30), QByteArray(qsizetype{30} * 2, '0'));
    QVERIFY(Hatch_Pixels(w, 1) > 20);
    QCOMPARE(Hatch_Pixels(w, 2), 0);

    // 1.2 s: everything has arrived, EEC1 twice.
    Show_At(w, 1.2);
    QCOMPARE(Child<QLabel>(&p, "L_Time")->text(), QStringLiteral("1.200 / 4.000 s"));
    QCOMPARE(Hex_At(look, 0, 8), QByteArray("AABBCCDDEEFF0011"));
    QCOMPARE(Hex_At(look, 8, 8), QByteArray("0102030405060708"));
    QCOMPARE(Hex_At(look, 16, 8), QByteArray("6E7A5F6E20204B00"));
    QCOMPARE(Hex_At(look, 56, 30), QByteArray(Dm1));
    for (int row : {1, 2, 3, 6, 7, 8}) QCOMPARE(look.rows[static_cast<std::size_t>(row - 1)], Row_State::Live);
    QCOMPARE(Hatch_Pixels(w, 1), 0);

    // 2.7 s: the time-outs of vehicle speed (2.5), temperature (2.1) and
    // DM1 (2.65) have passed, EEC1's (3.0) not yet.
    Show_At(w, 2.7);
    QCOMPARE(Hex_At(look, 0, 8), QByteArray("AABBCCDDEEFF0011"));
    QCOMPARE(look.rows[0], Row_State::Live);
    for (int row : {2, 3, 8}) QCOMPARE(look.rows[static_cast<std::size_t>(row - 1)], Row_State::Cleared);
    QCOMPARE(Hex_At(look, 8, 8), QByteArray("0000000000000000"));

    // Back to 0.7 s: the first EEC1, DM1 just complete.
    Show_At(w, 0.7);
    QCOMPARE(Hex_At(look, 0, 8), QByteArray("1122334455667788"));
    QCOMPARE(Hex_At(look, 56, 30), QByteArray(Dm1));
    QCOMPARE(look.rows[1], Row_State::Live);

    // The picture shows the values while the trace is loaded; reading the
    // same documents again keeps it.
    w.Reset_For_Opening();
    QVERIFY(Child<Data_Map_View>(&w, "I_Map")->Picture()->Replay_Look() == &p.Look());
    QCOMPARE(Hex_At(look, 0, 8), QByteArray("1122334455667788"));
}

void Test_Replay_Panel::playing_moves_on_and_flashes_what_changes() {
    Ui_Fixture f;
    f.Open_Example();
    Data_Map_Window w(f.workspace, f.texts, f.files);
    w.show();
    w.Reset_For_Opening();
    Replay_Panel& p = *Child<Replay_Panel>(&w, "P_Replay");
    QVERIFY(Load(f, w, Write_Trace(f, Example_Trace())));

    // Play from the end starts at the beginning; at 100x the 4 s pass in
    // about 40 ms and play stops at the end.
    auto* speed = Child<QComboBox>(&p, "CB_Speed");
    speed->setCurrentIndex(speed->count() - 1);
    QCOMPARE(p.Speed(), 100.0);
    p.Play_Or_Pause();
    QVERIFY(p.Playing());
    QCOMPARE(Child<QPushButton>(&p, "Btn_Play")->toolTip(), f.texts.Text(2053));
    QTRY_VERIFY_WITH_TIMEOUT(!p.Playing(), 10000);
    QCOMPARE(p.Timeline()->Now_Us(), p.Timeline()->End_Us());
    QCOMPARE(Hex_At(p.Look(), 8, 8), QByteArray("0102030405060709"));
    // The last step changed vehicle speed: it flashes, then settles.
    QVERIFY(p.Look().flash[1] > 0.0);
    QTRY_VERIFY_WITH_TIMEOUT(p.Look().flash[1] == 0.0, 5000);

    // Pause halts the moment shown.
    speed->setCurrentIndex(0);
    Show_At(w, 0.5);
    p.Play_Or_Pause();
    // Pause once playing has moved past the moment it started from.
    QTRY_VERIFY_WITH_TIMEOUT(p.Timeline()->Now_Us() > p.Timeline()->Start_Us() + 500000, 5000);
    p.Play_Or_Pause();
    QVERIFY(!p.Playing());
    const std::int64_t paused = p.Timeline()->Now_Us();
    QVERIFY(paused > p.Timeline()->Start_Us() + 500000);
    QTest::qWait(100);  // time passes; the moment shown must not
    QCOMPARE(p.Timeline()->Now_Us(), paused);

    // Closing the window stops playing.
    p.Play_Or_Pause();
    QVERIFY(p.Playing());
    w.hide();
    QVERIFY(!p.Playing());
}

void Test_Replay_Panel::a_long_load_shows_its_progress() {
    Ui_Fixture f;
    f.Open_Example();
    Data_Map_Window w(f.workspace, f.texts, f.files);
    w.show();
    w.Reset_For_Opening();
    Replay_Panel& p = *Child<Replay_Panel>(&w, "P_Replay");
    QByteArray text;
    for (int k = 0; k < 2000; ++k)
        text += "(" + QByteArray::number(200 + k / 100.0, 'f', 6) + ") can0 18FEF100#" +
                QByteArray::number(k, 16).rightJustified(16, '0') + "\n";
    p.Progress_After_ms = 0;
    p.Frames_Per_Step = 100;
    p.Step_Budget_ms = 0;
    f.files.paths.push_back(Write_Trace(f, text));
    p.Choose_Trace();
    QVERIFY(p.Loading());
    QCOMPARE(p.Status_Text(), f.texts.Text(2058));
    const auto* bar = Child<QProgressBar>(&p, "PB_Load");
    QTRY_VERIFY(bar->isVisible() && bar->value() > 0 && bar->value() < 1000);
    QVERIFY(p.Loading());
    QTRY_VERIFY_WITH_TIMEOUT(!p.Loading(), 10000);
    QVERIFY(!bar->isVisible());
    QCOMPARE(Hex_At(p.Look(), 8, 8), QByteArray::number(1999, 16).rightJustified(16, '0').toUpper());

    // Closing the window in the middle of a load abandons it.
    f.files.paths.push_back(Write_Trace(f, text));
    p.Choose_Trace();
    QVERIFY(p.Loading());
    w.hide();
    QVERIFY(!p.Loading());
    QVERIFY(p.Timeline() == nullptr);
}

void Test_Replay_Panel::a_configuration_that_fails_its_check_is_not_replayed() {
    Ui_Fixture f;
    f.Open_Example();
    QFile par(f.workspace.Active_Configuration().ParGen);
    QVERIFY(par.open(QIODevice::ReadOnly));
    const QByteArray good = par.readAll();
    par.close();
    // An input array of 40 bytes is too small for the rows.
    QVERIFY(par.open(QIODevice::WriteOnly | QIODevice::Truncate));
    par.write(QByteArray(good).replace("<Eth_NumByte_IN>128<", "<Eth_NumByte_IN>40<"));
    par.close();

    Data_Map_Window w(f.workspace, f.texts, f.files);
    w.Reset_For_Opening();
    Replay_Panel& p = *Child<Replay_Panel>(&w, "P_Replay");
    QVERIFY(Load(f, w, Write_Trace(f, Example_Trace())));
    QVERIFY(p.Timeline() == nullptr);
    QVERIFY2(p.Status_Text().startsWith(f.texts.Text(2059) + QStringLiteral("Receive_Frame.xml: ")),
             qPrintable(p.Status_Text()));
    QVERIFY(Child<Data_Map_View>(&w, "I_Map")->Picture()->Replay_Look() == nullptr);
    QVERIFY(!Child<QPushButton>(&p, "Btn_Play")->isEnabled());

    // Mended (as by a double click into the frame window), the documents
    // are read again and the same trace is replayed.
    QVERIFY(par.open(QIODevice::WriteOnly | QIODevice::Truncate));
    par.write(good);
    par.close();
    w.Reset_For_Opening();
    QTRY_VERIFY(!p.Loading());
    QVERIFY2(p.Timeline() != nullptr, qPrintable(p.Status_Text()));
    QCOMPARE(Hex_At(p.Look(), 8, 8), QByteArray("0102030405060709"));
}

void Test_Replay_Panel::a_malformed_trace_is_reported() {
    Ui_Fixture f;
    f.Open_Example();
    Data_Map_Window w(f.workspace, f.texts, f.files);
    w.Reset_For_Opening();
    Replay_Panel& p = *Child<Replay_Panel>(&w, "P_Replay");
    // A blank inside the data of line 8.
    QVERIFY(Load(f, w, Write_Trace(f, Example_Trace().replace("#02010005016E0003", "#02010005016E00 3"))));
    QVERIFY(p.Timeline() == nullptr);
    QVERIFY2(p.Status_Text().startsWith(f.texts.Text(2061) + QStringLiteral("run.log: line 8:")),
             qPrintable(p.Status_Text()));
    QVERIFY(!Child<QPushButton>(&p, "Btn_Play")->isEnabled());
    QVERIFY(Child<Data_Map_View>(&w, "I_Map")->Picture()->Replay_Look() == nullptr);
    const auto* status = Child<QLabel>(&p, "L_Replay");
    const QColor normal = QApplication::palette(status).color(QPalette::WindowText);
    QCOMPARE(status->palette().color(QPalette::WindowText), QColor(190, 30, 30));

    // A good trace afterwards replaces the message and its colour.
    QVERIFY(Load(f, w, Write_Trace(f, Example_Trace())));
    QVERIFY2(p.Status_Text().startsWith(QStringLiteral("run.log \u2014 ")), qPrintable(p.Status_Text()));
    QCOMPARE(status->palette().color(QPalette::WindowText), normal);

    // A trace that can't be opened.
    QVERIFY(Load(f, w, QDir(f.dir.path()).filePath(QStringLiteral("missing.log"))));
    QVERIFY2(p.Status_Text().startsWith(f.texts.Text(2061) + QStringLiteral("missing.log: ")),
             qPrintable(p.Status_Text()));
}

void Test_Replay_Panel::another_configuration_starts_without_the_trace() {
    Ui_Fixture f;
    f.Open_Example();
    Data_Map_Window w(f.workspace, f.texts, f.files);
    w.Reset_For_Opening();
    QVERIFY(Load(f, w, Write_Trace(f, Example_Trace())));
    QVERIFY(Child<Replay_Panel>(&w, "P_Replay")->Timeline() != nullptr);

    // A copy of the example under another name: the same compiled
    // configuration, yet another configuration, so its map starts fresh.
    const QString copy = f.Projects(QStringLiteral("Copy"));
    QDir().mkpath(copy + QStringLiteral("/bin"));
    const QDir example(f.Projects(QStringLiteral("Engine_Gateway")));
    for (const QString& name : example.entryList(QDir::Files))
        QFile::copy(example.filePath(name), copy + '/' + name);
    f.workspace.Set_Active_Configuration(QStringLiteral("Copy"));
    w.Reset_For_Opening();
    QVERIFY(!Child<Replay_Panel>(&w, "P_Replay")->Loading());
    QVERIFY(Child<Replay_Panel>(&w, "P_Replay")->Timeline() == nullptr);
    QVERIFY(Child<Data_Map_View>(&w, "I_Map")->Picture()->Replay_Look() == nullptr);
    QVERIFY(!Child<QPushButton>(Child<Replay_Panel>(&w, "P_Replay"), "Btn_Play")->isEnabled());
    QCOMPARE(Child<Replay_Panel>(&w, "P_Replay")->Status_Text(), f.texts.Text(2068));

    // Back to the first one: it does not come back either.
    f.workspace.Set_Active_Configuration(QStringLiteral("Engine_Gateway"));
    w.Reset_For_Opening();
    QVERIFY(Child<Replay_Panel>(&w, "P_Replay")->Timeline() == nullptr);
}

void Test_Replay_Panel::the_signal_list_shows_what_ktconf_replay_values_gives() {
    Ui_Fixture f;
    f.Open_Example();
    Write_Signals(f);
    Data_Map_Window w(f.workspace, f.texts, f.files);
    w.show();
    w.Reset_For_Opening();
    QVERIFY(!Child<Signal_Values_List>(&w, "LV_Signals")->isVisible());  // no values before a replay
    const QString trace = Write_Trace(f, Example_Trace());
    QVERIFY(Load(f, w, trace));
    QVERIFY(Child<Signal_Values_List>(&w, "LV_Signals")->isVisible());

    QProcess ktconf;
    ktconf.start(QStringLiteral(KT_BIN_DIR "/ktconf"),
                 {QStringLiteral("replay"), f.Projects(QStringLiteral("Engine_Gateway")), trace,
                  QStringLiteral("--values")});
    QVERIFY(ktconf.waitForFinished(20000));
    QCOMPARE(ktconf.exitCode(), 0);
    const QList<QByteArray> lines = ktconf.readAllStandardOutput().trimmed().split('\n');
    QCOMPARE(lines.size(), 7);  // the header and six signals
    const QMap<QString, QString> shown = Listed(*Child<Signal_Values_List>(&w, "LV_Signals"));
    QCOMPARE(shown.size(), 6);
    QSet<QString> states;
    for (const QByteArray& line : lines.mid(1)) {
        const QStringList cells = QString::fromUtf8(line).split(QLatin1Char('\t'));
        QCOMPARE(cells.size(), 7);
        const QString& state = cells[6];
        states.insert(state);
        QString expected = state;
        if (state == QLatin1String("valid"))
            expected = cells[4] + (cells[5].isEmpty() ? QString() : QLatin1Char(' ') + cells[5]);
        else if (state == QLatin1String("reserved"))
            expected = cells[3] + QStringLiteral(" reserved");
        const QString name = cells[1] + QLatin1Char('.') + cells[2];
        QVERIFY2(shown.contains(name), qPrintable(name));
        QCOMPARE(shown.value(name), expected);
    }
    for (const char* state : {"valid", "not available", "not received"})
        QVERIFY2(states.contains(QLatin1String(state)), state);
    QCOMPARE(shown.value(QStringLiteral("AMB.Baro")), QStringLiteral("100 kPa"));
    QCOMPARE(shown.value(QStringLiteral("EEC1.Speed")), f.texts.Text(2383));

    // The list follows the map: at 1.2 s EEC1 is received (AABBCCDD..: bytes 3-4 DDEE).
    Show_At(w, 1.2);
    QCOMPARE(Listed(*Child<Signal_Values_List>(&w, "LV_Signals")).value(QStringLiteral("EEC1.Speed")),
             QStringLiteral("7643.625 rpm"));
}

void Test_Replay_Panel::screenshots() {
    Ui_Fixture f;
    f.Open_Example();
    Write_Signals(f);
    Data_Map_Window w(f.workspace, f.texts, f.files);
    w.resize(980, 720);  // the map and the signal list beside it
    w.show();
    w.Reset_For_Opening();
    Replay_Panel& p = *Child<Replay_Panel>(&w, "P_Replay");
    QVERIFY(Load(f, w, Write_Trace(f, Example_Trace(), QStringLiteral("engine_run.log"))));
    for (const char* language : {"English", "Deutsch"}) {
        if (QByteArray(language) == "Deutsch") {
            QVERIFY(f.texts.Load_Lng_File(QStringLiteral(KT_SOURCE_LANGUAGE_DIR "/Deutsch.lng")));
            w.Apply_Texts();
        }
        // Just past 2.5 s, playing slowly over vehicle speed's time-out:
        // it flashes as it clears; temperature is hatched already.
        Child<QComboBox>(&p, "CB_Speed")->setCurrentIndex(0);
        Show_At(w, 2.49);
        p.Play_Or_Pause();
        QTRY_VERIFY(p.Timeline()->Now_Us() > p.Timeline()->Start_Us() + 2'500'000);
        p.Play_Or_Pause();
        QVERIFY(Save_Screenshot(&w, QStringLiteral("data_map_replay_%1").arg(QLatin1String(language))));
    }
}

QTEST_MAIN(Test_Replay_Panel)
#include "test_replay_panel.moc"
