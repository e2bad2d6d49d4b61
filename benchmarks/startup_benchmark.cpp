// What starting the program costs next to a bare Qt window.
//
// First, whole processes, in turn: the program's start-up (startup_program:
// as `kt40815 --workspace DIR` from the build tree, with a fresh workspace,
// the shipped language files, the main window shown), a bare 694x440 window
// (startup_bare_window, linked with Qt Widgets only), and the same window
// showing one label (startup_label_window: what drawing any text at all
// costs, the floor for a window with text), all beside this program. Each
// is timed from just before it is started to its window's first paint and
// to the first moment its event loop waits with nothing to do, and its peak
// resident memory is taken then. Medians and the ratios to the bare window
// are printed. `--rounds=N` sets the number of rounds (15 by default).
//
// Then, in this process, the same start-up and the bare window as Google
// Benchmark cases (after the first run both find Qt warmed up).
#include "app/program_windows.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/locations.hpp"
#include "core/workspace/workspace.hpp"
#include "startup_probe.hpp"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

void BM_Bare_Window(benchmark::State& state) {
    for (auto _ : state) {
        QWidget window;
        window.resize(694, 440);
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(BM_Bare_Window)->Unit(benchmark::kMillisecond);

void BM_Program_Start_Up(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir workspace_dir;
        state.ResumeTiming();

        kt::Text_Table texts;
        kt::Workspace workspace = kt::Start_Up(kt::Program_Locations(workspace_dir.path()), texts);
        kt::Program_Windows windows(workspace, texts);
        windows.Main().show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(windows.Main().grab());
    }
}
BENCHMARK(BM_Program_Start_Up)->Unit(benchmark::kMillisecond);

struct Sample {
    double paint_ms = 0;
    double idle_ms = 0;
    double rss_mib = 0;
};

// Starts `argv`, reads the probe's line from its output and waits for it.
bool Run_Child(const std::vector<std::string>& args, Sample& sample) {
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const long long started = startup_probe::Now_Ns();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return false;
    }
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long long painted = 0;
    long long idle = 0;
    long rss_kib = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(text.c_str(), "%lld %lld %ld", &painted, &idle, &rss_kib) != 3)
        return false;
    sample.paint_ms = static_cast<double>(painted - started) / 1e6;
    sample.idle_ms = static_cast<double>(idle - started) / 1e6;
    sample.rss_mib = static_cast<double>(rss_kib) / 1024.0;
    return true;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int Compare_Processes(const std::string& self, int rounds) {
    const std::string dir = self.substr(0, self.find_last_of('/') + 1);
    struct Child {
        const char* label;
        const char* ratio_label;
        std::string path;
        std::vector<double> paint, idle, rss;
    };
    std::vector<Child> children{
        {"bare 694x440 window", "", dir + "startup_bare_window", {}, {}, {}},
        {"window with one label", "label window / bare", dir + "startup_label_window", {}, {}, {}},
        {"program", "program / bare", dir + "startup_program", {}, {}, {}}};
    const std::size_t count = children.size();
    for (int r = 0; r < rounds; ++r) {
        // Each round starts with the next child, so all see the same state
        // of the machine.
        for (std::size_t k = 0; k < count; ++k) {
            Child& child = children[(static_cast<std::size_t>(r) + k) % count];
            Sample sample;
            if (!Run_Child({child.path}, sample)) {
                std::fprintf(stderr, "startup_benchmark: %s failed (is it there?)\n", child.path.c_str());
                return 1;
            }
            child.paint.push_back(sample.paint_ms);
            child.idle.push_back(sample.idle_ms);
            child.rss.push_back(sample.rss_mib);
        }
    }
    std::printf("Start-up as whole processes, medians of %d rounds:\n", rounds);
    std::printf("%-22s %12s %12s %14s\n", "", "first paint", "idle", "peak RSS");
    for (const Child& child : children)
        std::printf("%-22s %9.1f ms %9.1f ms %10.1f MiB\n", child.label, Median(child.paint), Median(child.idle),
                    Median(child.rss));
    const Child& bare = children.front();
    for (std::size_t k = 1; k < count; ++k) {
        const Child& child = children[k];
        std::printf("%-22s %11.2fx %11.2fx %13.2fx\n", child.ratio_label,
                    Median(child.paint) / Median(bare.paint), Median(child.idle) / Median(bare.idle),
                    Median(child.rss) / Median(bare.rss));
    }
    std::printf("\n");
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 15;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
        else
            rest.push_back(argv[i]);
    }
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return 1;
    self[length] = '\0';
    if (const int failed = Compare_Processes(self, rounds)) return failed;

    int rest_count = static_cast<int>(rest.size());
    QApplication app(rest_count, rest.data());
    benchmark::Initialize(&rest_count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(rest_count, rest.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
