// What starting the program costs next to a bare Qt window: the start-up
// sequence (folders, settings, language) in a fresh folder, every window
// created, the main window shown and painted once.
#include "app/program_windows.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

void BM_Bare_Window(benchmark::State& state)
{
    for (auto _ : state) {
        QWidget window;
        window.resize(694, 440);
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(BM_Bare_Window)->Unit(benchmark::kMillisecond);

void BM_Program_Start_Up(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir exe_dir;
        state.ResumeTiming();

        kt::Text_Table texts;
        kt::Workspace workspace = kt::Start_Up(exe_dir.path(), texts);
        kt::Program_Windows windows(workspace, texts);
        windows.Main().show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(windows.Main().grab());
    }
}
BENCHMARK(BM_Program_Start_Up)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
