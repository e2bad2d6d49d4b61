// Listening to a full bus: a sender hosts Qt's virtual CAN bus on a free
// 127.0.0.1 port in this process and writes 8,000 frames a second (about a
// 1 Mbit/s bus) for a few seconds; the live source takes them as the bus
// reports them, feeds the model and records them, as the Data Map's live
// panel does. Measured: the time spent in that work per frame and as a
// share of the wall clock, the largest batch waiting, and the memory. The
// floor is the same frames replayed from a candump file.
#include "core/bus/candump_recorder.hpp"
#include "core/bus/live_source.hpp"
#include "core/bus/qt_can_bus.hpp"
#include "core/replay/device_model.hpp"
#include "core/replay/receive_replay.hpp"
#include "core/replay/trace_reader.hpp"

#include <QCanBus>
#include <QCanBusDevice>
#include <QCanBusFrame>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

namespace {

// Each live and replay case moves Frames_Per_Second × Seconds = 32,000 frames, so the floor and
// the live run see the same frames. Frame k belongs to group k % Messages, so the 54 groups repeat
// in turn.
constexpr int Frames_Per_Second = 8000;
constexpr int Seconds = 4;
constexpr int Messages = 54;

// Frame k of the bus: cyclic groups from four senders with changing data.
kt::replay::Can_Frame Frame(int k) {
    kt::replay::Can_Frame f;
    const int m = k % Messages;
    const std::uint32_t pgn = 0xFE00 + static_cast<std::uint32_t>(m) * 3;
    // The id takes priority 6 in bits 26 to 28, the PGN from bit 8 and a source address of m % 4.
    // For k = 5: m = 5, pgn = 0xFE0F, and id = 0x18000000 | 0xFE0F00 | 1 = 0x18FE0F01.
    f.id = (6u << 26) | (pgn << 8) | static_cast<std::uint32_t>(m % 4);
    f.len = 8;
    for (int i = 0; i < 8; ++i) f.data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 17 + m);
    // Byte 0 becomes k >> 6, so a group's data changes once every 64 frames. The other bytes stay
    // fixed per group.
    f.data[0] = static_cast<std::uint8_t>(k >> 6);
    // Frames are 1,000,000 / 8000 = 125 µs apart. For example, frame 16 falls 2000 µs after the
    // base time.
    f.time_us = 1'700'000'000'000'000 + std::int64_t{k} * 1'000'000 / Frames_Per_Second;
    return f;
}

// Receive rows for every third group from its sender, time-outs on.
kt::replay::Device_Model Model() {
    kt::replay::Device_Model m;
    m.input_size = 496;
    m.device_address = 5;
    // Rows 0 to 53 take group r from its sender r % 4. Rows 54 to 60 reuse groups 0 to 6 with
    // source address 9, which Frame never sends from.
    for (int r = 0; r < 61; ++r) {
        kt::replay::Receive_Rule rule;
        rule.row = r + 1;
        const int msg = r % Messages;
        rule.pgn = 0xFE00 + static_cast<std::uint32_t>(msg) * 3;
        rule.sa = static_cast<std::uint8_t>(r < Messages ? msg % 4 : 9);
        rule.identifier = (rule.pgn << 8) | rule.sa;
        // Each row gets its own 8-byte slot, so row 60 starts at byte 480, inside the 496 input
        // bytes.
        rule.data_offset = static_cast<std::uint16_t>(r * 8);
        rule.start_byte = static_cast<std::uint16_t>(r % 4);
        rule.num_byte = 4;
        // A 1000 ms time-out is set on every row, so time-out tracking is part of the measured
        // work.
        rule.cancel_ms = 1000;
        m.receive.push_back(rule);
    }
    return m;
}

// ru_maxrss is the peak resident size in kilobytes on Linux. A difference of two readings shows
// only growth beyond an earlier peak.
long Max_Rss_Kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_Floor_Replay_From_File(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bus.log"));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly)) std::abort();
        // The 32,000 frames are written as extended-id candump lines. The inner scope closes the
        // file before it is read.
        for (int k = 0; k < Frames_Per_Second * Seconds; ++k) {
            const kt::replay::Can_Frame f = Frame(k);
            kt::bus::Bus_Frame b;
            b.time_us = f.time_us;
            b.id = f.id;
            b.extended = true;
            b.len = f.len;
            std::copy_n(f.data.begin(), 8, b.data.begin());
            out.write(kt::bus::Candump_Line(b, "can0") + '\n');
        }
    }
    const kt::replay::Device_Model model = Model();
    for (auto _ : state) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) std::abort();
        kt::replay::Trace_Reader reader(in);
        kt::replay::Receive_Replay replay(model);
        kt::replay::Can_Frame frame;
        QElapsedTimer t;
        // The timer starts after the file is opened, so it covers only reading, parsing and
        // feeding. The sink drops each change.
        t.start();
        while (reader.Next(frame) == kt::replay::Trace_Reader::Status::Frame)
            replay.Feed(frame, [](const kt::replay::Input_Change&) {});
        const double frames = static_cast<double>(reader.Counts().frames);
        state.counters["us_per_frame"] = static_cast<double>(t.nsecsElapsed()) / 1000.0 / frames;
        state.counters["frames"] = frames;
    }
}
BENCHMARK(BM_Floor_Replay_From_File)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Live_Full_Bus(benchmark::State& state) {
    for (auto _ : state) {
        QTcpServer probe;
        // Port 0 lets the system pick a free port. The probe closes again at once so the virtual
        // CAN server can take that port.
        probe.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        const QString url = QStringLiteral("tcp://127.0.0.1:%1/can0").arg(probe.serverPort());
        probe.close();
        // The sender is created on the URL first, the side that hosts the virtual bus. The
        // backend's bus then joins it as a second client.
        std::unique_ptr<QCanBusDevice> sender(
            QCanBus::instance()->createDevice(QStringLiteral("virtualcan"), url));
        if (!sender || !sender->connectDevice()) std::abort();
        kt::bus::Qt_Can_Bus_Backend backend;
        kt::Result<std::unique_ptr<kt::bus::Can_Bus>> opened = backend.Open(QStringLiteral("virtualcan"), url);
        if (!opened) std::abort();
        std::unique_ptr<kt::bus::Can_Bus> bus = std::move(opened).value();
        QElapsedTimer wait;
        wait.start();
        // Waits until both ends report connected and at least 300 ms have passed. The wait gives
        // up after 10 s without aborting.
        while ((sender->state() != QCanBusDevice::ConnectedState ||
                bus->Current_State() != kt::bus::Can_Bus::State::Connected || wait.elapsed() < 300) &&
               wait.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

        QTemporaryDir dir;
        kt::bus::Candump_Recorder recorder;
        if (!recorder.Open(dir.filePath(QStringLiteral("rec.log")), "can0", 0)) std::abort();
        kt::bus::Live_Source live(Model());
        std::vector<kt::bus::Bus_Frame> batch;
        std::int64_t work_ns = 0;
        std::size_t largest_batch = 0;
        // The first handler drains the bus in batches of up to 4096 frames until Take_Frames
        // returns 0. Each batch is recorded first, then given to the live source stamped with the
        // wall clock in microseconds. Only time spent inside this handler adds to work_ns.
        bus->Set_Handlers({[&] {
                               QElapsedTimer t;
                               t.start();
                               for (;;) {
                                   batch.clear();
                                   if (bus->Take_Frames(batch, 4096) == 0) break;
                                   largest_batch = std::max(largest_batch, batch.size());
                                   recorder.Write(batch);
                                   live.Take(batch, QDateTime::currentMSecsSinceEpoch() * 1000,
                                             [](const kt::replay::Input_Change&) {});
                               }
                               work_ns += t.nsecsElapsed();
                           },
                           {}});
        // The peak is read after setup, so rss_growth_kb covers only sending and receiving.
        const long rss_before = Max_Rss_Kb();
        const int total = Frames_Per_Second * Seconds;
        QElapsedTimer clock;
        clock.start();
        int sent = 0;
        while (sent < total) {
            // Frames are sent as the clock makes them due, capped at the total. At 2.5 ms elapsed,
            // due = 2,500,000 × 8000 / 10⁹ = 20. Sender and receiver share this thread, so
            // processEvents is what sends and delivers them.
            const auto due = std::min<qint64>(total, clock.nsecsElapsed() * Frames_Per_Second / 1'000'000'000);
            for (; sent < due; ++sent) {
                const kt::replay::Can_Frame f = Frame(sent);
                QCanBusFrame out(f.id, QByteArray(reinterpret_cast<const char*>(f.data.data()), 8));
                out.setExtendedFrameFormat(true);
                sender->writeFrame(out);
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        wait.restart();
        // The drain waits up to 20 s for the stragglers, and that time counts in wall_s.
        while (live.Counts().received < static_cast<std::uint64_t>(total) && wait.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double wall_s = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        const auto received = static_cast<double>(live.Counts().received);
        (void)recorder.Close();
        state.counters["frames_received"] = received;
        state.counters["frames_per_second"] = received / wall_s;
        state.counters["us_per_frame"] = static_cast<double>(work_ns) / 1000.0 / received;
        // busy_share is the share of the wall clock spent in the handler. For example, 0.4 s of
        // work over 4.2 s gives about 0.095.
        state.counters["busy_share"] = static_cast<double>(work_ns) / 1e9 / wall_s;
        state.counters["largest_batch"] = static_cast<double>(largest_batch);
        state.counters["rss_growth_kb"] = static_cast<double>(Max_Rss_Kb() - rss_before);
        bus->Close();
        sender->disconnectDevice();
    }
}
BENCHMARK(BM_Live_Full_Bus)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The event processing and the Qt CAN devices above need a QCoreApplication, made before any
    // benchmark runs.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
