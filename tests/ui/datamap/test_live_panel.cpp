// The live panel of the Data Map window on Qt's virtual CAN bus: a sender
// program hosts the bus on a free 127.0.0.1 port and plays a trace; the
// panel listens through the example configuration.
#include "bus_test_support.hpp"
#include "core/bus/qt_can_bus.hpp"
#include "core/replay/receive_replay.hpp"
#include "core/replay/trace_reader.hpp"
#include "core/texts/text_table.hpp"
#include "support/child.hpp"
#include "support/screenshot.hpp"
#include "support/ui_fixture.hpp"
#include "ui/datamap/data_map_window.hpp"
#include "ui/datamap/live_panel.hpp"
#include "ui/datamap/signal_values_list.hpp"
#include "ui/datamap/replay_panel.hpp"

#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QtTest>

using namespace kt;
using namespace kt::test;

namespace {

// One virtual CAN backend shared by every test in the file; Test_Backend hands it to the panel in
// place of the normal backend lookup.
bus::Qt_Can_Bus_Backend Backend;

// Never fails, so the error text is left untouched.
bus::Can_Bus_Backend* Test_Backend(QString&) {
    return &Backend;
}

// Builds the expected input bytes by feeding a trace through a Receive_Replay directly. The trace
// is copied because QBuffer needs a mutable QByteArray. Reading stops at the first status other
// than Frame.
std::vector<std::uint8_t> Replayed(const replay::Device_Model& model, const QByteArray& trace) {
    QByteArray copy = trace;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    replay::Trace_Reader reader(buffer);
    replay::Receive_Replay r(model);
    replay::Can_Frame f;
    while (reader.Next(f) == replay::Trace_Reader::Status::Frame) r.Feed(f, [](const replay::Input_Change&) {});
    return r.Input();
}

// Output can arrive in pieces, so it is collected across polls until the text appears. Returns
// false after 15 seconds.
bool Wait_For_Line(QProcess& p, const QByteArray& text) {
    QByteArray seen;
    return QTest::qWaitFor(
        [&] {
            seen += p.readAllStandardOutput();
            return seen.contains(text);
        },
        15000);
}

}  // namespace

class Test_Live_Panel : public QObject {
    Q_OBJECT

private slots:
    void follows_the_bus_records_and_shows_a_loss();
    void a_bus_that_cannot_be_opened_is_named_with_the_reason();
    void back_to_the_replay();
};

// Live values, flashes and counts as frames arrive; the recording holds
// every frame; the host going away shows at once and keeps the values and
// the recording.
void Test_Live_Panel::follows_the_bus_records_and_shows_a_loss() {
    Ui_Fixture f;
    f.Open_Example();
    {
        // A signal of EEC1 for the list of signal values beside the map.
        QDir().mkpath(f.Projects(QStringLiteral("Engine_Gateway/signals")));
        QFile dbc(f.Projects(QStringLiteral("Engine_Gateway/signals/ours.dbc")));
        QVERIFY(dbc.open(QIODevice::WriteOnly));
        dbc.write("BO_ 2364539904 EEC1: 8 X\n SG_ Speed : 24|16@1+ (0.125,0) [0|8031.875] \"rpm\" X\n");
    }
    Data_Map_Window w(f.workspace, f.texts, f.files);
    w.resize(760, 720);
    w.show();
    w.Reset_For_Opening();
    Live_Panel& p = *Child<Live_Panel>(&w, "P_Live");
    p.Set_Backend_Source(Test_Backend);
    // Switching to live view hides the replay panel. Before connecting, the status says the panel
    // never sends.
    w.Toggle_Live_View();
    QVERIFY(p.isVisible());
    QVERIFY(!Child<Replay_Panel>(&w, "P_Replay")->isVisible());
    QVERIFY(p.Status_Text().contains(QStringLiteral("never sends")));
    QCOMPARE(Child<QComboBox>(&p, "CB_Plugin")->currentText(), QStringLiteral("socketcan"));

    const QString trace = QDir(f.dir.path()).filePath(QStringLiteral("trace.log"));
    {
        QFile out(trace);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(Test_Trace());
    }
    const QString url = Virtual_Bus_Url(Free_Loopback_Port());
    QProcess player;
    // The player hosts the bus at url and plays trace. The test waits for it to print ready before
    // connecting.
    player.start(QStringLiteral(KT_BIN_DIR "/virtual_can_player"),
                 {url, trace, QStringLiteral("--exit-after"), QStringLiteral("16")});
    QVERIFY(Wait_For_Line(player, "ready"));

    Child<QComboBox>(&p, "CB_Plugin")->setCurrentText(QStringLiteral("virtualcan"));
    Child<QComboBox>(&p, "CB_Interface")->setCurrentText(url);
    Child<QPushButton>(&p, "Btn_Connect")->click();
    QTRY_VERIFY(p.Status_Text().contains(QStringLiteral("Listening on virtualcan:") + url));
    QVERIFY(!Child<QComboBox>(&p, "CB_Interface")->isEnabled());
    const QString record = QDir(f.dir.path()).filePath(QStringLiteral("bus.log"));
    // The path is queued in the fixture's files so the record button records to bus.log without a
    // real file dialog.
    f.files.paths.push_back(record);
    Child<QPushButton>(&p, "Btn_Record")->click();
    QVERIFY(p.Recorder().Recording());
    QVERIFY(Child<QPushButton>(&p, "Btn_Record")->isChecked());
    QVERIFY(p.Status_Text().contains(QStringLiteral("recording to bus.log")));
    QTest::qWait(300);  // the bus registers the listener
    // A newline on the player's input starts playback, once listener and recorder are both in
    // place.
    player.write("\n");

    // Waits up to 10 seconds until the panel has received 17 frames.
    QTRY_VERIFY_WITH_TIMEOUT(p.Source()->Counts().received == 17, 10000);
    const std::vector<std::uint8_t> expected = Replayed(p.Source()->Replay().Model(), Test_Trace());
    // The panel's look must end up with the same bytes as an offline replay of the same trace.
    QTRY_VERIFY(p.Look().bytes == expected);  // the map follows on the panel's next tick
    // Row 0 is either still flashing from its last frame or has settled as Live.
    QVERIFY(p.Look().flash[0] > 0 || p.Look().rows[0] == Input_Replay_Look::Row_State::Live);
    QCOMPARE(p.Look().rows[7], Input_Replay_Look::Row_State::Live);  // DM1, rebuilt from its BAM
    QVERIFY(Child<Data_Map_View>(&w, "I_Map")->Picture()->Replay_Look() == &p.Look());
    // The last EEC1 of the trace: 0x112A * 0.125 rpm.
    QVERIFY(Child<Signal_Values_List>(&w, "LV_Signals")->isVisible());
    QCOMPARE(Child<Signal_Values_List>(&w, "LV_Signals")->topLevelItem(0)->text(0), QStringLiteral("EEC1.Speed"));
    // 0x112A is 4394; 4394 × 0.125 = 549.25 rpm.
    QCOMPARE(Child<Signal_Values_List>(&w, "LV_Signals")->topLevelItem(0)->text(1), QStringLiteral("549.25 rpm"));
    QVERIFY(Child<QLabel>(&p, "L_Counts")->text().contains(QStringLiteral("matched")));
    // Widening the window leaves room for the signals list before the screenshot.
    w.resize(980, 720);
    QTest::qWait(50);  // the list takes its place in the layout
    QVERIFY(Save_Screenshot(&w, QStringLiteral("data_map_live")));

    // The player leaves, ending the bus it hosts.
    QTRY_VERIFY_WITH_TIMEOUT(p.Showing_Problem(), 10000);
    QVERIFY(p.Status_Text().contains(QStringLiteral("lost")));
    QVERIFY(!p.Listening());
    QCOMPARE(Child<QPushButton>(&p, "Btn_Connect")->text(), QStringLiteral("Connect"));
    QVERIFY(!p.Recorder().Recording());
    // The last values stay on screen after the loss.
    QVERIFY(p.Look().bytes == expected);
    QFile recorded(record);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    const QByteArray lines = recorded.readAll();
    // One line per received frame; replaying the recording must rebuild the same input bytes.
    QCOMPARE(lines.count('\n'), 17);
    QVERIFY(Replayed(p.Source()->Replay().Model(), lines) == expected);
    QVERIFY(Save_Screenshot(&w, QStringLiteral("data_map_live_lost")));
    // Waits for the player process to finish before the QProcess object is destroyed.
    player.waitForFinished(5000);
}

void Test_Live_Panel::a_bus_that_cannot_be_opened_is_named_with_the_reason() {
    Ui_Fixture f;
    f.Open_Example();
    Data_Map_Window w(f.workspace, f.texts, f.files);
    w.show();
    w.Reset_For_Opening();
    Live_Panel& p = *Child<Live_Panel>(&w, "P_Live");
    p.Set_Backend_Source(Test_Backend);
    w.Toggle_Live_View();
    // Port 1 on loopback is expected to refuse the connection. The status must name both
    // plugin:interface and the reason.
    p.Connect(QStringLiteral("virtualcan"), QStringLiteral("tcp://127.0.0.1:1/vcan9"));
    QVERIFY(p.Showing_Problem());
    QVERIFY(p.Status_Text().contains(QStringLiteral("virtualcan:tcp://127.0.0.1:1/vcan9")));
    QVERIFY(p.Status_Text().contains(QStringLiteral("Invalid interface")));
    QVERIFY(!p.Listening());

    // A backend source that returns nullptr must have its error text shown in the status.
    p.Set_Backend_Source([](QString& error) -> bus::Can_Bus_Backend* {
        error = QStringLiteral("kt_bus_module.so is missing");
        return nullptr;
    });
    p.Connect(QStringLiteral("socketcan"), QStringLiteral("can0"));
    QVERIFY(p.Status_Text().contains(QStringLiteral("kt_bus_module.so is missing")));
}

void Test_Live_Panel::back_to_the_replay() {
    Ui_Fixture f;
    f.Open_Example();
    Data_Map_Window w(f.workspace, f.texts, f.files);
    w.show();
    w.Reset_For_Opening();
    Child<Live_Panel>(&w, "P_Live")->Set_Backend_Source(Test_Backend);
    w.Toggle_Live_View();
    QVERIFY(Child<Live_Panel>(&w, "P_Live")->isVisible());
    // Back returns to the replay panel and detaches the live look from the picture, so the map
    // stops following the bus.
    Child<QPushButton>(&w, "Btn_Back")->click();
    QVERIFY(!Child<Live_Panel>(&w, "P_Live")->isVisible());
    QVERIFY(Child<Replay_Panel>(&w, "P_Replay")->isVisible());
    QVERIFY(Child<Data_Map_View>(&w, "I_Map")->Picture()->Replay_Look() == nullptr);

    // Both rows in the longer German texts.
    QVERIFY(f.texts.Load_Lng_File(QStringLiteral(KT_SOURCE_LANGUAGE_DIR "/Deutsch.lng")));
    // A short window with the longer German labels checks how the two rows of controls fit, in
    // both the replay and the idle live view.
    w.resize(760, 400);
    w.Apply_Texts();
    QVERIFY(Save_Screenshot(&w, QStringLiteral("data_map_live_button_de")));
    w.Toggle_Live_View();
    QVERIFY(Save_Screenshot(&w, QStringLiteral("data_map_live_idle_de")));
}

QTEST_MAIN(Test_Live_Panel)
#include "test_live_panel.moc"
