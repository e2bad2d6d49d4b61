// The DBC signals on the data map: a mark where each captured signal
// begins, the signal under the pointer and its hover text, with the value
// and its J1939 state while a replay is shown.
#include "core/dbc/dbc_reader.hpp"
#include "core/signals/placed_signals.hpp"
#include "core/texts/text_table.hpp"
#include "support/screenshot.hpp"
#include "render/map_picture.hpp"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace kt;

class Test_Map_Signals : public QObject {
    Q_OBJECT
private slots:
    void marks_hover_and_values();
};

void Test_Map_Signals::marks_hover_and_values() {
    Text_Table texts;
    texts.Load_Default_Texts();
    j1939::Data_Map map;
    Receive_Row row;
    row.DataPage = QStringLiteral("0");
    row.PGN = QStringLiteral("61444");
    row.SA = QStringLiteral("0");
    row.TP = QStringLiteral("N");
    map.receive = {row};
    map.input.array_size = 16;
    map.input.places = j1939::Place_Receive_Rows(map.receive, 16);
    sig::Signal_File file;
    file.name = QStringLiteral("engine.dbc");
    file.database = *dbc::Parse_Dbc(R"(BO_ 2364539904 EEC1: 8 X
 SG_ Torque : 16|8@1+ (1,-125) [-125|125] "%" X
 SG_ Speed : 24|16@1+ (0.125,0) [0|8031.875] "rpm" X
 SG_ Mode : 0|4@1+ (1,0) [0|15] "" X
BA_DEF_ SG_ "SPN" INT 0 524287;
BA_ "SPN" SG_ 2364539904 Speed 190;
)");
    auto placed = std::make_shared<const sig::Signal_Map>(sig::Place_Signals({file}, map));

    Map_Picture picture(map, texts);
    const QRect cell = picture.Block_Rect(j1939::Table::Receive, 1);  // byte 0
    QImage plain(picture.size(), QImage::Format_RGB32);
    {
        QPainter p(&plain);
        picture.Paint(p);
    }
    picture.Set_Signals(placed);
    QImage marked(picture.size(), QImage::Format_RGB32);
    {
        QPainter p(&marked);
        picture.Paint(p);
    }
    // Speed begins at byte 3 (bit 0: the left edge of its cell), Torque at
    // byte 2; the marks change those cells only.
    const QRect speed_cell = cell.translated(3 * Map_Picture::Cell_Width, 0);
    const QRect free_cell = cell.translated(5 * Map_Picture::Cell_Width, 0);
    QVERIFY(plain.copy(speed_cell) != marked.copy(speed_cell));
    QCOMPARE(plain.copy(free_cell), marked.copy(free_cell));
    QImage shown = marked.copy(QRect(0, 0, picture.size().width(), cell.bottom() + 30));
    QVERIFY(QDir().mkpath(QStringLiteral(KT_SCREENSHOT_DIR)));
    QVERIFY(shown.save(QStringLiteral(KT_SCREENSHOT_DIR "/data_map_signal_marks.png")));

    const sig::Placed_Signal* speed = picture.Signal_At(speed_cell.center());
    QVERIFY(speed != nullptr);
    QCOMPARE(speed->name, QStringLiteral("Speed"));
    // Byte 0 holds Mode in its low nibble only (the left half): the right
    // half is no signal's bit, but the byte still names it.
    QCOMPARE(picture.Signal_At(cell.center() + QPoint(Map_Picture::Cell_Width / 4, 0))->name,
             QStringLiteral("Mode"));
    QCOMPARE(picture.Signal_At(free_cell.center()), nullptr);

    const QString tip = picture.Signal_Tooltip(*speed);
    QVERIFY2(tip.contains(QStringLiteral("Signal: Speed (SPN 190)")), qPrintable(tip));
    QVERIFY2(tip.contains(QStringLiteral("Array byte.bit: 3.0")), qPrintable(tip));
    QVERIFY2(tip.contains(QStringLiteral("Length: 16 bits, unsigned")), qPrintable(tip));
    QVERIFY2(tip.contains(QStringLiteral("error: FE00-FEFF, not available: FF00-FFFF")), qPrintable(tip));
    QVERIFY(!tip.contains(QStringLiteral("Value")));

    Input_Replay_Look look;
    look.bytes = {0x0F, 0, 0x7D, 0x01, 0x1A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    look.rows = {Input_Replay_Look::Row_State::Live};
    picture.Set_Replay(&look);
    QVERIFY2(picture.Signal_Tooltip(*speed).contains(QStringLiteral("Value: 832.125 rpm")),
             qPrintable(picture.Signal_Tooltip(*speed)));
    const sig::Placed_Signal* mode = picture.Signal_At(cell.center());
    QVERIFY(picture.Signal_Tooltip(*mode).contains(QStringLiteral("Value: not available")));
    look.rows = {Input_Replay_Look::Row_State::Cleared};
    QVERIFY(picture.Signal_Tooltip(*speed).contains(QStringLiteral("Value: not received")));
}

QTEST_MAIN(Test_Map_Signals)
#include "test_map_signals.moc"
