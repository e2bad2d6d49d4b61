// One hour of trace (benchmarks/one_hour_trace.hpp, 6.67 million frames,
// written to a file first) replayed into the Data Map window through
// "Replay trace…", next to `ktconf replay CONFIG TRACE --final` on the same
// file and configuration. Three lines:
//   the CPU time from the click to the map painted at the end of the trace,
//     over ktconf's (goal 1.3);
//   the peak memory growth over ktconf's (goal 1.5);
//   the longest event-loop pass while loading, and while playing at 100x
//     with jumps along the timeline (goal 25 ms each).
//
// How: two memories in one process can't be told apart (a heap that grew
// earlier is reused, Qt caches stay), so each measurement is a fresh
// process, floor and action alternating round by round:
// - ktconf runs as a child; wait4() gives its CPU time (user + system), and
//   /proc its peak resident set (VmHWM) as it stands at its exit. Its growth and time are taken over a run of
//   `ktconf --version` (the same process start, the Qt core and the
//   application object, nothing read), so both sides count only what the
//   replay itself costs: reading the configuration, compiling it, reading
//   the trace.
// - The Data Map runs as a child of its own (this program again, with
//   --replay-child): it opens the window on the configuration and shows it,
//   lets it settle, reads its resident set (VmRSS), resets the peak mark
//   (writing 5 to /proc/self/clear_refs), clicks "Replay trace…", runs the
//   event loop until the load is done and the map has been painted, and
//   reads the peak (VmHWM). Its growth is peak minus the resident set
//   before the click; its time the process CPU time from the click to that
//   paint. It also gives the input array it shows, which must equal what
//   ktconf prints, or the round counts as failed.
// - An event-loop pass: the time between two firings of a 0 ms timer in
//   the window's thread (whatever ran between them held the loop), in CPU
//   time of that thread, so other programs on the machine don't make it
//   longer; the wall-clock figure goes to standard error.
// The ratios are medians of each round's ratio: a round's floor and action
// run back to back, so a spell of load from elsewhere on the machine
// weighs on both. The longest pass is the longest of all rounds.
#include "ui_benchmark_replay.hpp"
#include "ui_bench_support.hpp"

#include "core/common/configuration_paths.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/locations.hpp"
#include "core/workspace/workspace.hpp"
#include "one_hour_trace.hpp"
#include "ui/base/ports.hpp"
#include "ui/datamap/data_map_window.hpp"
#include "ui/datamap/replay_panel.hpp"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>
#include <csignal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace kt::bench {

namespace {

constexpr const char* Child_Flag = "--replay-child";

double Clock_Ms(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A field of a process's status file in kB (VmRSS, VmHWM).
long Status_Kb(const QString& path, const char* field) {
    QFile status(path);
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

class Trace_Chooser final : public File_Chooser {
public:
    explicit Trace_Chooser(QString path) : path_(std::move(path)) {}
    QString Open_File(QWidget*, const QString&, const QString&) override { return path_; }
    QString Save_File(QWidget*, const QString&, const QString&, const QString&) override { return {}; }

private:
    QString path_;
};

// The longest time the event loop went without coming round to a 0 ms
// timer, in CPU time of this thread and in wall time.
class Pass_Probe {
public:
    Pass_Probe() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            Mark();
            if (on_pass) on_pass();
        });
    }
    void Start() {
        Reset();
        timer_.start();
    }
    void Reset() {
        longest_cpu = longest_wall = 0;
        last_cpu_ = Clock_Ms(CLOCK_THREAD_CPUTIME_ID);
        wall_.start();
        last_wall_ = 0;
    }

    std::function<void()> on_pass;
    double longest_cpu = 0;
    double longest_wall = 0;

private:
    void Mark() {
        const double cpu = Clock_Ms(CLOCK_THREAD_CPUTIME_ID);
        const auto wall = static_cast<double>(wall_.nsecsElapsed()) / 1e6;
        longest_cpu = std::max(longest_cpu, cpu - last_cpu_);
        longest_wall = std::max(longest_wall, wall - last_wall_);
        last_cpu_ = cpu;
        last_wall_ = wall;
    }

    QTimer timer_;
    QElapsedTimer wall_;
    double last_cpu_ = 0;
    double last_wall_ = 0;
};

// Calls `on_paint` as a widget is about to paint.
class Paint_Watch final : public QObject {
public:
    std::function<void()> on_paint;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && on_paint) on_paint();
        return QObject::eventFilter(watched, event);
    }
};

QByteArray Hex(const std::vector<std::uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()))
        .toHex()
        .toUpper();
}

// A finished child: its CPU time and its peak resident set.
struct Child_Run {
    bool ok = false;
    double cpu_ms = 0;
    long peak_kb = 0;
};

// Runs `program` with `args`, its standard output to `out` (or nowhere).
// The child's peak resident set is read from /proc while it stands stopped
// at its exit (traced for that alone): the maximum wait4() gives is no use
// here, as Linux carries the peak of the memory the child was forked with
// (this benchmark's) over the exec.
Child_Run Run(const QString& program, const QStringList& args, const QString& out = {}) {
    std::vector<QByteArray> strings{QFile::encodeName(program)};
    for (const QString& a : args) strings.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    const QByteArray out_path = out.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(out);
    Child_Run run;
    const pid_t pid = fork();
    if (pid < 0) return run;
    if (pid == 0) {
        const int fd = ::open(out_path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || ::dup2(fd, 1) < 0 || ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    // Stopped at the exec: from there on, stop once more at the exit.
    if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return run;
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT));
    ::ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    rusage usage{};
    for (;;) {
        if (::wait4(pid, &status, 0, &usage) != pid) return run;
        if (!WIFSTOPPED(status)) break;
        long signal = 0;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            run.peak_kb = Status_Kb(QStringLiteral("/proc/%1/status").arg(pid), "VmHWM");
        } else {
            signal = WSTOPSIG(status);  // a signal of its own: handed on
        }
        ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(signal));
    }
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.peak_kb > 0;
    run.cpu_ms = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    return run;
}

QByteArray Read_All(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the Data Map child reports, one figure a field, then the input
// array it shows.
struct Map_Result {
    double cpu_ms = 0;
    double rss_before_kb = 0;
    double peak_kb = 0;
    double load_pass_cpu = 0, load_pass_wall = 0;
    double play_pass_cpu = 0, play_pass_wall = 0;
    QByteArray input;
};

}  // namespace

int Replay_Benchmark_Main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--replay-only") == 0) {
        int rounds = 11;
        for (int i = 2; i < argc; ++i) {
            if (std::strncmp(argv[i], "--rounds=", 9) == 0) rounds = std::max(1, std::atoi(argv[i] + 9));
        }
        Replay_Benchmark(rounds);
        return 0;
    }
    if (argc != 5 || std::strcmp(argv[1], Child_Flag) != 0) return -1;
    const QString folder = QFile::decodeName(argv[2]);
    const QString trace = QFile::decodeName(argv[3]);
    const QString result = QFile::decodeName(argv[4]);

    Text_Table texts;
    texts.Load_Default_Texts();
    Workspace workspace(Resolve_Locations(folder, {}, Install_Paths{}, {}));
    workspace.Set_Active_Configuration(QStringLiteral("Bench"));
    Trace_Chooser files(trace);
    Data_Map_Window window(workspace, texts, files);
    window.Reset_For_Opening();
    window.show();
    auto* panel = window.findChild<Replay_Panel*>(QStringLiteral("P_Replay"));
    auto* map = window.findChild<QWidget*>(QStringLiteral("I_Map"));
    auto* speed = window.findChild<QComboBox*>(QStringLiteral("CB_Speed"));
    if (panel == nullptr || map == nullptr || speed == nullptr) return 2;
    Paint_Watch painted;
    map->installEventFilter(&painted);
    for (int k = 0; k < 5; ++k) Settle();

    Map_Result r;
    Pass_Probe probe;
    QEventLoop loop;

    // Loading: from the click to the map painted at the end.
    r.rss_before_kb = static_cast<double>(Status_Kb(QStringLiteral("/proc/self/status"), "VmRSS"));
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) return 3;
    }
    double cpu_start = 0;
    bool clicked = false;
    // The window is fresh: the trace is loaded only once its end is shown.
    bool end_painted = false;
    painted.on_paint = [&] { end_painted = end_painted || panel->Session().Loaded(); };
    probe.on_pass = [&] {
        if (end_painted || (clicked && !panel->Loading() && !panel->Session().Loaded())) loop.quit();
    };
    probe.Start();
    QTimer::singleShot(0, [&] {
        cpu_start = Clock_Ms(CLOCK_PROCESS_CPUTIME_ID);
        clicked = true;
        panel->Choose_Trace();
    });
    loop.exec();
    r.cpu_ms = Clock_Ms(CLOCK_PROCESS_CPUTIME_ID) - cpu_start;
    r.peak_kb = static_cast<double>(Status_Kb(QStringLiteral("/proc/self/status"), "VmHWM"));
    r.load_pass_cpu = probe.longest_cpu;
    r.load_pass_wall = probe.longest_wall;
    if (!panel->Session().Loaded()) return 4;
    r.input = Hex(panel->Look().bytes);

    // Playing at the fastest speed from the start, with a jump along the
    // timeline every 150 ms, back and forth, for two seconds.
    const std::int64_t span = panel->Session().Span_Us();
    int jumps = 0;
    QTimer jumper;
    jumper.setInterval(150);
    QObject::connect(&jumper, &QTimer::timeout, [&] {
        ++jumps;
        panel->Go_To((std::int64_t{jumps} * 1'237'000'017) % span);
        if (!panel->Playing()) panel->Play_Or_Pause();
    });
    probe.on_pass = nullptr;
    painted.on_paint = nullptr;
    QTimer::singleShot(0, [&] {
        speed->setCurrentIndex(speed->count() - 1);
        panel->Go_To(0);
        panel->Play_Or_Pause();
        jumper.start();
        probe.Reset();
    });
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
    r.play_pass_cpu = probe.longest_cpu;
    r.play_pass_wall = probe.longest_wall;
    if (!panel->Session().Loaded() || jumps < 5) return 5;

    QFile out(result);
    if (!out.open(QIODevice::WriteOnly)) return 6;
    out.write(QByteArray::number(r.cpu_ms) + ' ' + QByteArray::number(r.rss_before_kb) + ' ' +
              QByteArray::number(r.peak_kb) + ' ' + QByteArray::number(r.load_pass_cpu) + ' ' +
              QByteArray::number(r.load_pass_wall) + ' ' + QByteArray::number(r.play_pass_cpu) + ' ' +
              QByteArray::number(r.play_pass_wall) + ' ' + r.input + '\n');
    return 0;
}

void Replay_Benchmark(int rounds) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("PROJECTS/Bench"));
    QDir().mkpath(folder);
    const Configuration_Paths paths(folder);
    Write_Loaded_Configuration(paths);
    {
        QFile send(paths.Send_Frame);
        if (!send.open(QIODevice::WriteOnly) || send.write("<Receive_J1939></Receive_J1939>") < 0) std::abort();
    }
    const QString trace = dir.filePath(QStringLiteral("one_hour.log"));
    {
        Generated_Trace generated;
        QFile file(trace);
        if (!file.open(QIODevice::WriteOnly)) std::abort();
        QByteArray chunk;
        while (!(chunk = generated.read(1 << 20)).isEmpty()) {
            if (file.write(chunk) != chunk.size()) std::abort();
        }
    }
    const QString ktconf = QCoreApplication::applicationDirPath() + QStringLiteral("/ktconf");
    const QString self = QCoreApplication::applicationFilePath();
    const QString printed = dir.filePath(QStringLiteral("printed.txt"));
    const QString result = dir.filePath(QStringLiteral("result.txt"));

    std::vector<double> bare_cpu, bare_rss, floor_cpu, floor_growth, map_cpu, map_growth, time_ratio,
        memory_ratio;
    double load_pass = 0, load_pass_wall = 0, play_pass = 0, play_pass_wall = 0;
    int failed = 0;
    for (int n = 0; n < rounds; ++n) {
        const Child_Run bare = Run(ktconf, {QStringLiteral("--version")});
        const Child_Run floor =
            Run(ktconf, {QStringLiteral("replay"), folder, trace, QStringLiteral("--final")}, printed);
        QFile::remove(result);
        const Child_Run map = Run(self, {QString::fromLatin1(Child_Flag), dir.path(), trace, result});
        const QList<QByteArray> fields = Read_All(result).trimmed().split(' ');
        const QByteArray expected = Read_All(printed).trimmed().toUpper().replace(' ', "");
        if (!bare.ok || !floor.ok || !map.ok || fields.size() != 8 || fields[7] != expected) {
            std::fprintf(stderr, "Data Map replay: round %d failed (ktconf %d/%d, Data Map %d, %s)\n", n + 1,
                         bare.ok, floor.ok, map.ok, fields.size() == 8 ? "other input array" : "no result");
            ++failed;
            continue;
        }
        std::fprintf(stderr, "  round %d: Data Map %.0f ms, %s kB more; ktconf %.0f ms, %ld kB more\n", n + 1,
                     fields[0].toDouble(),
                     qPrintable(QString::number(fields[2].toDouble() - fields[1].toDouble())),
                     floor.cpu_ms - bare.cpu_ms, floor.peak_kb - bare.peak_kb);
        bare_cpu.push_back(bare.cpu_ms);
        bare_rss.push_back(static_cast<double>(bare.peak_kb));
        floor_cpu.push_back(floor.cpu_ms - bare.cpu_ms);
        floor_growth.push_back(static_cast<double>(floor.peak_kb - bare.peak_kb));
        map_cpu.push_back(fields[0].toDouble());
        map_growth.push_back(fields[2].toDouble() - fields[1].toDouble());
        time_ratio.push_back(map_cpu.back() / floor_cpu.back());
        memory_ratio.push_back(map_growth.back() / floor_growth.back());
        load_pass = std::max(load_pass, fields[3].toDouble());
        load_pass_wall = std::max(load_pass_wall, fields[4].toDouble());
        play_pass = std::max(play_pass, fields[5].toDouble());
        play_pass_wall = std::max(play_pass_wall, fields[6].toDouble());
    }
    if (map_cpu.empty()) {
        std::printf("Data Map replay of one hour: failed\n");
        return;
    }
    std::fprintf(stderr,
                 "Data Map replay of one hour: %.0f ms, %.0f kB more memory; ktconf replay --final %.0f ms, "
                 "%.0f kB more (over ktconf --version: %.0f ms, %.0f kB); longest pass in wall time %.1f ms "
                 "loading, %.1f ms playing; %d of %d rounds failed\n",
                 Median(map_cpu), Median(map_growth), Median(floor_cpu), Median(floor_growth), Median(bare_cpu),
                 Median(bare_rss), load_pass_wall, play_pass_wall, failed, rounds);
    std::printf("Data Map replay of one hour, end shown / ktconf replay --final: ratio %.2f (goal 1.3)\n",
                Median(time_ratio));
    std::printf("Data Map replay of one hour, memory growth / ktconf replay --final: ratio %.2f (goal 1.5)\n",
                Median(memory_ratio));
    std::printf(
        "Data Map replay of one hour, longest event-loop pass: %.1f ms loading, %.1f ms playing (goal 25)\n",
        load_pass, play_pass);
}

}  // namespace kt::bench
