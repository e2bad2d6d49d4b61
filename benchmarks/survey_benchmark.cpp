// Survey speed against the replay on the same one-hour trace (about 1850
// frames a second on a loaded bus): the survey reads the trace as
// `ktconf survey` does (every group counted, every interval kept, every
// transport session rebuilt, the table formatted at the end), the replay as
// `ktconf replay --final` does. The survey should not be the slower one.
// max_rss_kb shows that memory follows the groups, not the trace.
#include "core/replay/receive_replay.hpp"
#include "core/replay/trace_reader.hpp"
#include "core/survey/bus_survey.hpp"
#include "core/survey/row_match.hpp"
#include "core/survey/survey_text.hpp"
#include "one_hour_trace.hpp"

#include <benchmark/benchmark.h>

namespace {

using kt::bench::Generated_Trace;
using kt::bench::Loaded_Model;
using kt::bench::Max_Rss_Kb;

void BM_Replay_Final_One_Hour(benchmark::State& state) {
    const kt::replay::Device_Model model = Loaded_Model();
    for (auto _ : state) {
        Generated_Trace trace;
        kt::replay::Trace_Reader reader(trace);
        kt::replay::Receive_Replay replay(model);
        const kt::replay::Change_Sink sink = [](const kt::replay::Input_Change&) {};
        kt::replay::Can_Frame frame;
        while (reader.Next(frame) == kt::replay::Trace_Reader::Status::Frame) replay.Feed(frame, sink);
        benchmark::DoNotOptimize(replay.Input().data());
        const auto frames = static_cast<double>(reader.Counts().frames);
        state.counters["frames"] = frames;
        state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    }
}
BENCHMARK(BM_Replay_Final_One_Hour)->Iterations(1)->Unit(benchmark::kSecond);

void BM_Survey_One_Hour(benchmark::State& state) {
    const kt::replay::Device_Model model = Loaded_Model();
    for (auto _ : state) {
        Generated_Trace trace;
        kt::replay::Trace_Reader reader(trace);
        kt::survey::Bus_Survey survey;
        kt::replay::Can_Frame frame;
        while (reader.Next(frame) == kt::replay::Trace_Reader::Status::Frame) survey.Feed(frame);
        QByteArray table;
        for (const kt::survey::Survey_Group* g : survey.Groups()) {
            table += kt::survey::Format_Group_Line(
                *g, kt::survey::Rows_Taking(model.receive, model.device_address, *g));
            table += '\n';
        }
        benchmark::DoNotOptimize(table.data());
        const auto frames = static_cast<double>(reader.Counts().frames);
        state.counters["frames"] = frames;
        state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
        state.counters["groups"] = static_cast<double>(survey.Group_Count());
        state.counters["tp_messages"] = static_cast<double>(survey.Tp().Completed());
        state.counters["max_rss_kb"] = static_cast<double>(Max_Rss_Kb());
    }
}
BENCHMARK(BM_Survey_One_Hour)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
