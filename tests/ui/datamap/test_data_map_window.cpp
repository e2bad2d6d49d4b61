/*
 * Tests the Data Map window and its Map_Picture against the example configuration from Ui_Fixture.
 * Most tests build the window and call Reset_For_Opening, which reads the receive and transmit
 * documents into a j1939::Data_Map. They then check the placed rows, hit testing through
 * Block_Rect and Row_At, the tooltips and the hint list. Other tests rewrite configuration files
 * on disk to force a reread, rows that do not fit, or duplicates, and one builds a 512-row map in
 * memory. The rest wire the window into Main_Window and save screenshots and an SVG under
 * KT_SCREENSHOT_DIR.
 */
#include "core/j1939/array_offsets.hpp"
#include "core/texts/text_table.hpp"
#include "support/child.hpp"
#include "support/ui_fixture.hpp"
#include "support/fake_modal_window.hpp"
#include "support/screenshot.hpp"
#include "ui/datamap/data_map_window.hpp"
#include "render/map_picture.hpp"
#include "ui/main/main_window.hpp"

#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QtTest>

using namespace kt;
using namespace kt::test;

namespace {

// Returns the centre of a row's block in picture coordinates. The view is sized to the picture, as
// checked in the first test, so the same point also works as a widget-local position for QTest
// mouse events on I_Map.
QPoint Center_Of_Block(const Data_Map_Window& w, j1939::Table table, int row) {
    return Child<Data_Map_View>(&w, "I_Map")->Picture()->Block_Rect(table, row).center();
}

}  // namespace

// Each slot builds its own fixture and window, so no state carries over from one test to the next.
class Test_Data_Map_Window : public QObject {
    Q_OBJECT

private slots:
    void shows_the_example_with_names_and_offsets();
    void double_click_opens_the_table_and_redraws();
    void rows_past_the_array_are_red_and_listed();
    void many_rows_paint_from_the_visible_part();
    void main_window_button_opens_the_map();
    void screenshots();
};

void Test_Data_Map_Window::shows_the_example_with_names_and_offsets() {
    Ui_Fixture f;
    f.Open_Example();
    Data_Map_Window w(f.workspace, f.texts, f.files);
    // The map is only read here. Without this call Map(), the picture and the hint list hold
    // nothing from the example.
    w.Reset_For_Opening();

    const j1939::Data_Map& map = w.Map();
    // The example configuration has 8 receive rows, placed in the input array, and 4 transmit
    // rows, placed in the output array.
    QCOMPARE(map.input.places.size(), std::size_t{8});
    QCOMPARE(map.output.places.size(), std::size_t{4});
    const Map_Picture& picture = *Child<Data_Map_View>(&w, "I_Map")->Picture();
    // Picture and view sizes must match, or block centres would not map one-to-one to click
    // positions.
    QCOMPARE(Child<Data_Map_View>(&w, "I_Map")->size(), picture.size());

    // Every block can be found under its own first byte.
    for (const j1939::Array_Map* array : {&map.input, &map.output}) {
        for (const j1939::Row_Place& p : array->places) {
            // Round trip: the centre of each block must hit-test back to the same table and row.
            const auto hit = picture.Row_At(Center_Of_Block(w, array->table, p.row));
            QVERIFY(hit.has_value());
            QCOMPARE(hit->table, array->table);
            QCOMPARE(hit->row, p.row);
        }
    }
    // Unused bytes of the input array (86..127) belong to no row.
    const QRect first = picture.Block_Rect(j1939::Table::Receive, 1);
    // A point 7 cells right and 5 cells down from receive row 1's block centre must hit no row, so
    // Row_At returns an empty optional.
    QVERIFY(!picture.Row_At(first.center() + QPoint(7 * Map_Picture::Cell_Width, 5 * Map_Picture::Cell_Height)));

    // Tooltips are matched only by substrings, so their layout can change freely. On failure,
    // QVERIFY2 prints the whole tooltip.
    const QString eec1 = picture.Tooltip(j1939::Table::Receive, 1);
    QVERIFY2(eec1.contains(QStringLiteral("EEC1 Electronic Engine Controller 1")), qPrintable(eec1));
    QVERIFY2(eec1.contains(QStringLiteral("0 (Engine #1)")), qPrintable(eec1));
    QVERIFY2(eec1.contains(QStringLiteral("0..7")), qPrintable(eec1));
    QVERIFY2(eec1.contains(f.texts.Text(1917) + QStringLiteral(" 2 s")), qPrintable(eec1));
    const QString dm1 = picture.Tooltip(j1939::Table::Receive, 8);
    QVERIFY2(dm1.contains(QStringLiteral("56..85")), qPrintable(dm1));
    QVERIFY2(dm1.contains(f.texts.Text(1510) + QStringLiteral(": ") + f.texts.Text(1918)), qPrintable(dm1));
    const QString status = picture.Tooltip(j1939::Table::Transmit, 1);
    QVERIFY2(status.contains(f.texts.Text(1625) + QStringLiteral(" 100 ms")), qPrintable(status));
    QVERIFY2(status.contains(QStringLiteral("37 (Off-vehicle gateway)")), qPrintable(status));

    // The example maps engine hours (row 7), which J1939 sends only on
    // request: the one hint of the example says so.
    QCOMPARE(Child<QListWidget>(&w, "LB_Hints")->count(), 1);
    // A hint names the source document first and ends with the row number, a colon and the text.
    QVERIFY2(
        Child<QListWidget>(&w, "LB_Hints")->item(0)->text().startsWith(QStringLiteral("Receive_Frame.xml, ")),
        qPrintable(Child<QListWidget>(&w, "LB_Hints")->item(0)->text()));
    QVERIFY2(
        Child<QListWidget>(&w, "LB_Hints")->item(0)->text().endsWith(QStringLiteral("7: ") + f.texts.Text(2202)),
        qPrintable(Child<QListWidget>(&w, "LB_Hints")->item(0)->text()));
}

void Test_Data_Map_Window::double_click_opens_the_table_and_redraws() {
    Ui_Fixture f;
    f.Open_Example();
    Data_Map_Window w(f.workspace, f.texts, f.files);
    w.resize(760, 700);
    w.show();
    w.Reset_For_Opening();

    std::vector<std::pair<j1939::Table, int>> opened;
    // Replaces the window's handler for double-clicked blocks. It records the call and stands in
    // for the frame window by rewriting Receive_Frame with two identical rows, so that the
    // window's reread afterwards has something new to show.
    w.Open_Row = [&](j1939::Table table, int row) {
        opened.emplace_back(table, row);
        // The frame window changes the document while it is open: two
        // rows capturing the same frame.
        QFile rx(f.workspace.Active_Configuration().Receive_Frame);
        QVERIFY(rx.open(QIODevice::WriteOnly | QIODevice::Truncate));
        rx.write(
            "<Receive_J1939><row DataPage=\"0\" PGN=\"61444\" SA=\"0\" TP=\"N\" Delete=\"N\"/>"
            "<row DataPage=\"0\" PGN=\"61444\" SA=\"0\" TP=\"N\" Delete=\"N\"/></Receive_J1939>");
    };

    // A real double click on the block of transmit row 3.
    const QPoint at = Center_Of_Block(w, j1939::Table::Transmit, 3);
    // ensureVisible scrolls the block into view, so the synthetic double click lands on a visible
    // part of the view.
    Child<QScrollArea>(&w, "SB_Map")->ensureVisible(at.x(), at.y());
    QTest::mouseDClick(Child<Data_Map_View>(&w, "I_Map"), Qt::LeftButton, {}, at);
    // Exactly one call, with the table and row under the cursor.
    QCOMPARE(opened.size(), std::size_t{1});
    QCOMPARE(opened[0].first, j1939::Table::Transmit);
    QCOMPARE(opened[0].second, 3);

    // The map was read again: two rows now, and the duplicate is a hint.
    QCOMPARE(w.Map().input.places.size(), std::size_t{2});
    QCOMPARE(Child<QListWidget>(&w, "LB_Hints")->count(), 1);
    // The duplicate hint contains text 1935 followed by the row number 1.
    QVERIFY(
        Child<QListWidget>(&w, "LB_Hints")->item(0)->text().contains(f.texts.Text(1935) + QStringLiteral("1")));

    // A double click beside the blocks opens nothing.
    QTest::mouseDClick(Child<Data_Map_View>(&w, "I_Map"), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(opened.size(), std::size_t{1});
}

void Test_Data_Map_Window::rows_past_the_array_are_red_and_listed() {
    Ui_Fixture f;
    f.Open_Example();
    // Shrink the input array below what the rows take.
    QFile par(f.workspace.Active_Configuration().ParGen);
    QVERIFY(par.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Input array shrinks to 40 bytes while the rows still need 86; the output array stays at 64.
    par.write("<Par_Gen><Eth_NumByte_IN>40</Eth_NumByte_IN><Eth_NumByte_OUT>64</Eth_NumByte_OUT></Par_Gen>");
    par.close();
    Data_Map_Window w(f.workspace, f.texts, f.files);
    w.Reset_For_Opening();
    const j1939::Data_Map& map = w.Map();
    // check is set only when some rows overrun the array.
    QVERIFY(map.input.check.has_value());
    int misfits = 0;
    for (const j1939::Row_Place& p : map.input.places) misfits += p.fits ? 0 : 1;
    QCOMPARE(misfits, 3);  // rows 6, 7, 8 start at 40 and beyond
    QVERIFY(Child<Data_Map_View>(&w, "I_Map")
                ->Picture()
                ->Tooltip(j1939::Table::Receive, 8)
                .contains(f.texts.Text(1913)));

    // The picture shows every byte the rows reach (86), in red past 40.
    QImage image(Child<Data_Map_View>(&w, "I_Map")->Picture()->size(), QImage::Format_RGB32);
    QPainter painter(&image);
    Child<Data_Map_View>(&w, "I_Map")->Picture()->Paint(painter);
    painter.end();
    const QRect misfit = Child<Data_Map_View>(&w, "I_Map")->Picture()->Block_Rect(j1939::Table::Receive, 8);
    QVERIFY(!misfit.isEmpty());
    // Six pixels below the centre of row 8's block is expected to show the fill colour. The
    // threshold accepts any strong red with little green rather than one exact value.
    const QColor colour = image.pixelColor(misfit.center() + QPoint(0, 6));
    QVERIFY2(colour.red() > 180 && colour.green() < 100, qPrintable(colour.name()));
}

void Test_Data_Map_Window::many_rows_paint_from_the_visible_part() {
    // 512 rows in each table, as the documents can hold: built in memory,
    // placed by the same rules, painted in full and in part.
    Text_Table texts;
    texts.Load_Default_Texts();
    // No fixture and no window here: the map is filled directly and placed with the same functions
    // the window uses.
    j1939::Data_Map map;
    map.receive.resize(512);
    map.transmit.resize(512);
    for (int r = 0; r < 512; ++r) {
        Receive_Row& rx = map.receive[static_cast<std::size_t>(r)];
        rx.DataPage = QStringLiteral("0");
        rx.PGN = QString::number(65226 + r % 50);
        rx.SA = QString::number(r % 256);
        // Every seventh receive row (r = 0, 7, …, 504, so 73 rows) is a transport-protocol row of
        // 12 bytes; the others take 1 byte.
        rx.TP = r % 7 == 0 ? QStringLiteral("Y") : QStringLiteral("N");
        rx.TP_Start = QStringLiteral("0");
        rx.TP_NByte = r % 7 == 0 ? QStringLiteral("12") : QStringLiteral("1");
        Transmit_Row& tx = map.transmit[static_cast<std::size_t>(r)];
        tx.Priority = QStringLiteral("6");
        tx.DataPage = QStringLiteral("0");
        tx.PGN = QStringLiteral("65280");
        tx.SA = QStringLiteral("37");
        tx.TP_NumByte = QStringLiteral("1");
    }
    map.input.table = j1939::Table::Receive;
    map.input.array_size = 500;
    // 500 bytes is far less than the 1315 the rows need, so most input places do not fit, yet all
    // 512 are still placed.
    map.input.places = j1939::Place_Receive_Rows(map.receive, 500);
    map.output.table = j1939::Table::Transmit;
    map.output.array_size = 496;
    map.output.places = j1939::Place_Transmit_Rows(map.transmit, 496);
    QCOMPARE(map.input.places.size(), std::size_t{512});

    const Map_Picture picture(map, texts);
    // 512 + 73 * 11 = 1315 input bytes, 512 output bytes: 16 to a line.
    QVERIFY(picture.size().height() < 200 * Map_Picture::Cell_Height);
    // The last row of each table must still be hit-testable at the far end of the picture.
    const auto last = picture.Row_At(picture.Block_Rect(j1939::Table::Receive, 512).center());
    QVERIFY(last.has_value());
    QCOMPARE(last->row, 512);
    QCOMPARE(picture.Row_At(picture.Block_Rect(j1939::Table::Transmit, 512).center())->row, 512);

    QImage image(picture.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    picture.Paint(painter);
    // A second paint limited to a 100-pixel band at y = 400 exercises the clipped path, which
    // starts from the visible part instead of row 1.
    picture.Paint(painter, QRect(0, 400, picture.size().width(), 100));
    painter.end();
    QVERIFY(QDir().mkpath(QStringLiteral(KT_SCREENSHOT_DIR)));
    // The image is saved for a manual look; the test only checks that saving succeeds.
    QVERIFY(image.save(QStringLiteral(KT_SCREENSHOT_DIR "/data_map_512_rows.png")));
}

void Test_Data_Map_Window::main_window_button_opens_the_map() {
    Ui_Fixture f;
    Fake_Modal_Window receive{QStringLiteral("Receive")};
    Fake_Modal_Window transmit{QStringLiteral("Transmit")};
    // Frame windows are fakes that count show calls, so no real receive or transmit windows are
    // needed.
    Main_Window main(f.workspace, f.texts, f.dialogs, f.urls);
    Data_Map_Window map_window(f.workspace, f.texts, f.files, &main);
    Main_Window_Links links;
    links.Receive = &receive;
    links.Transmit = &transmit;
    links.Data_Map = &map_window;
    main.Set_Links(links);

    QCOMPARE(Child<QPushButton>(&main, "Btn_Data_Map")->text(), f.texts.Text(48));
    QCOMPARE(Child<QPushButton>(&main, "Btn_Data_Map")->toolTip(), f.texts.Text(49));
    // The button sits below the Data_Map_Rule separator and fully inside the window.
    QVERIFY(Child<QPushButton>(&main, "Btn_Data_Map")->y() > Child<QFrame>(&main, "Data_Map_Rule")->y());
    QVERIFY(Child<QPushButton>(&main, "Btn_Data_Map")->geometry().bottom() < main.height());

    // Without a configuration: text 18.
    Child<QPushButton>(&main, "Btn_Data_Map")->click();
    // No example is open yet, so clicking reports text 18 through the fake dialogs and does not
    // open the map.
    QCOMPARE(f.dialogs.Errors(), QStringList{f.texts.Text(18)});

    f.Open_Example();
    f.dialogs.shown.clear();
    bool shown = false;
    // When_Modal runs its callback once a modal window appears. reject() ends the window's modal
    // loop, so click() below returns instead of blocking.
    const Modal_Action close = When_Modal([&](QWidget* modal) {
        shown = modal == &map_window;
        map_window.reject();
    });
    Child<QPushButton>(&main, "Btn_Data_Map")->click();
    QVERIFY(shown);
    // Opening through the button reads the map just as Reset_For_Opening does.
    QCOMPARE(map_window.Map().input.places.size(), std::size_t{8});

    // The main window wires a double-clicked block to its frame window.
    map_window.Block_Double_Clicked(j1939::Table::Transmit, 2);
    QCOMPARE(transmit.show_count, 1);
    map_window.Block_Double_Clicked(j1939::Table::Receive, 5);
    QCOMPARE(receive.show_count, 1);
}

void Test_Data_Map_Window::screenshots() {
    Ui_Fixture f;
    f.Open_Example();
    Main_Window main(f.workspace, f.texts, f.dialogs, f.urls);
    Data_Map_Window w(f.workspace, f.texts, f.files, &main);
    main.show();
    QVERIFY(Save_Screenshot(&main, QStringLiteral("main_window_data_map_button")));
    w.show();
    w.Reset_For_Opening();
    QVERIFY(Save_Screenshot(&w, QStringLiteral("data_map")));

    // The picture ktconf map --svg draws, rendered back for a look.
    const QString svg = QStringLiteral(KT_SCREENSHOT_DIR "/data_map.svg");
    // Write_Map_Svg returns a Status, and the default module is expected to work here.
    QVERIFY(Write_Map_Svg(w.Map(), f.texts, svg).ok());
    // Without a usable SVG module nothing is written, and the error says why.
    const QString elsewhere = QStringLiteral(KT_SCREENSHOT_DIR "/data_map_without_module.svg");
    // Removing the file first means the existence check below cannot pass because of an earlier
    // run.
    QFile::remove(elsewhere);
    // Both a missing absolute path and a bare module name must fail, write no file, and name the
    // module in the error message.
    for (const QString& module :
         {QStringLiteral("/nonexistent/kt_svg_module.so"), QStringLiteral("kt_svg_module.so")}) {
        const Status failed = Write_Map_Svg(w.Map(), f.texts, elsewhere, module);
        QVERIFY(!failed.ok());
        QVERIFY2(failed.error().message.contains(QStringLiteral("kt_svg_module.so")),
                 qPrintable(failed.error().message));
        QVERIFY(!QFile::exists(elsewhere));
    }
    // Rendering the written SVG back checks that it parses; the white fill gives transparent areas
    // a background in the PNG.
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QImage rendered(renderer.defaultSize(), QImage::Format_RGB32);
    rendered.fill(Qt::white);
    QPainter painter(&rendered);
    renderer.render(&painter);
    painter.end();
    QVERIFY(rendered.save(QStringLiteral(KT_SCREENSHOT_DIR "/data_map_svg.png")));

    // Loading German texts and calling Apply_Texts on both windows relabels them in place, so the
    // same windows are captured again with longer strings.
    QVERIFY(f.texts.Load_Lng_File(QStringLiteral(KT_SOURCE_LANGUAGE_DIR "/Deutsch.lng")));
    main.Apply_Texts();
    w.Apply_Texts();
    QVERIFY(Save_Screenshot(&main, QStringLiteral("main_window_data_map_button_de")));
    QVERIFY(Save_Screenshot(&w, QStringLiteral("data_map_de")));
}

QTEST_MAIN(Test_Data_Map_Window)
#include "test_data_map_window.moc"
