// Cost of the data map with 512 rows in each table: placing the rows and
// building the picture (each time the window is shown), and painting one
// screenful of it (each scroll step or repaint), next to painting it whole.
#include "core/j1939/data_map.hpp"
#include "core/texts/text_table.hpp"
#include "render/map_picture.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// Both tables get 512 rows. Every ninth receive row (r % 9 == 0) uses the transport protocol with
// 20 bytes, the rest 2 bytes. PGNs cycle through 80 receive and 200 transmit values, so many rows
// share a PGN.
kt::j1939::Data_Map Full_Map() {
    kt::j1939::Data_Map map;
    map.receive.resize(512);
    map.transmit.resize(512);
    for (int r = 0; r < 512; ++r) {
        kt::Receive_Row& rx = map.receive[static_cast<std::size_t>(r)];
        rx.DataPage = QStringLiteral("0");
        rx.PGN = QString::number(65200 + r % 80);
        rx.SA = QString::number(r % 256);
        rx.TP = r % 9 == 0 ? QStringLiteral("Y") : QStringLiteral("N");
        rx.TP_Start = QStringLiteral("0");
        rx.TP_NByte = r % 9 == 0 ? QStringLiteral("20") : QStringLiteral("2");
        rx.Mnemonic = QStringLiteral("in%1").arg(r);
        kt::Transmit_Row& tx = map.transmit[static_cast<std::size_t>(r)];
        tx.Priority = QStringLiteral("6");
        tx.DataPage = QStringLiteral("0");
        tx.PGN = QString::number(65280 + r % 200);
        tx.SA = QStringLiteral("37");
        tx.TP_NumByte = QStringLiteral("1");
        tx.Mnemonic = QStringLiteral("out%1").arg(r);
    }
    return map;
}

// The placements and hints are reassigned on every call, so the benchmark loop can place the same
// map again and again. The input array holds 500 bytes, the output 496.
void Place(kt::j1939::Data_Map& map) {
    map.input.table = kt::j1939::Table::Receive;
    map.input.array_size = 500;
    map.input.places = kt::j1939::Place_Receive_Rows(map.receive, 500);
    map.output.table = kt::j1939::Table::Transmit;
    map.output.array_size = 496;
    map.output.places = kt::j1939::Place_Transmit_Rows(map.transmit, 496);
    map.hints = kt::j1939::Find_Hints(map.receive, map.transmit, map.hint_inputs);
}

void BM_Place_And_Build_Picture(benchmark::State& state) {
    kt::Text_Table texts;
    // Texts and rows are made once, outside the loop, so only placing and building the picture is
    // timed.
    texts.Load_Default_Texts();
    kt::j1939::Data_Map map = Full_Map();
    for (auto _ : state) {
        Place(map);
        kt::Map_Picture picture(map, texts);
        benchmark::DoNotOptimize(picture.size());
    }
}
BENCHMARK(BM_Place_And_Build_Picture)->Unit(benchmark::kMicrosecond);

void BM_Paint(benchmark::State& state, bool whole) {
    kt::Text_Table texts;
    texts.Load_Default_Texts();
    kt::j1939::Data_Map map = Full_Map();
    Place(map);
    const kt::Map_Picture picture(map, texts);
    // The screenful is a 420-pixel band at full width starting 600 pixels down. The whole case
    // passes a default QRect instead.
    const QRect screenful(0, 600, picture.size().width(), 420);
    QImage image(picture.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        // A new painter is opened on the same image each iteration. The image is never cleared
        // between paints.
        QPainter painter(&image);
        picture.Paint(painter, whole ? QRect() : screenful);
    }
}
// Registers BM_Paint twice, as BM_Paint/screenful and BM_Paint/whole, with the bool bound to each.
BENCHMARK_CAPTURE(BM_Paint, screenful, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Paint, whole, true)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is chosen only when the environment names none, so the benchmark runs
    // without a display. QGuiApplication is still needed for fonts and painting.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
