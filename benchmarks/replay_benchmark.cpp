// Replay speed: one hour of a loaded 250 kbit/s J1939 bus (about 1850
// frames a second), generated line by line as the replay reads it, so no
// trace is held in memory or on disk. The floor is the same trace pulled
// through the line reader alone; the replay adds parsing, matching,
// transport protocol reassembly and time-outs on top of it.
#include "core/replay/line_reader.hpp"
#include "core/replay/receive_replay.hpp"
#include "core/replay/trace_reader.hpp"
#include "one_hour_trace.hpp"

#include <benchmark/benchmark.h>

namespace {

using kt::bench::Generated_Trace;
using kt::bench::Loaded_Model;
using kt::bench::Max_Rss_Kb;

void BM_Floor_Line_Reader(benchmark::State& state) {
    for (auto _ : state) {
        Generated_Trace trace;
        kt::replay::Line_Reader lines(trace, 1024);
        std::string_view line;
        std::int64_t n = 0;
        while (lines.Next(line) == kt::replay::Line_Reader::Status::Line) ++n;
        state.counters["frames_per_second"] =
            benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
    }
}
BENCHMARK(BM_Floor_Line_Reader)->Iterations(1)->Unit(benchmark::kSecond);

void BM_Replay_One_Hour(benchmark::State& state) {
    const kt::replay::Device_Model model = Loaded_Model();
    for (auto _ : state) {
        Generated_Trace trace;
        kt::replay::Trace_Reader reader(trace);
        kt::replay::Receive_Replay replay(model);
        std::uint64_t changes = 0;
        const kt::replay::Change_Sink sink = [&](const kt::replay::Input_Change&) { ++changes; };
        kt::replay::Can_Frame frame;
        while (reader.Next(frame) == kt::replay::Trace_Reader::Status::Frame) replay.Feed(frame, sink);
        const auto frames = static_cast<double>(reader.Counts().frames);
        state.counters["frames"] = frames;
        state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
        state.counters["changes"] = static_cast<double>(changes);
        state.counters["tp_messages"] = static_cast<double>(replay.Tp().Completed());
        state.counters["max_rss_kb"] = static_cast<double>(Max_Rss_Kb());
    }
}
BENCHMARK(BM_Replay_One_Hour)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
