// The Data Map's replay of one hour of trace, next to `ktconf replay
// --final` on the same trace (ui_benchmark_replay.cpp).
#pragma once

namespace kt::bench {

// The replay benchmark's own ways of starting ui_benchmark: as the Data Map
// child of a round (--replay-child FOLDER TRACE RESULT), or for the replay
// benchmark alone (--replay-only [--rounds=N]). Returns the exit code, or
// -1 for any other start. Called once the QApplication exists.
int Replay_Benchmark_Main(int argc, char** argv);

// Measures the replay in `rounds` rounds and prints its lines.
void Replay_Benchmark(int rounds);

}  // namespace kt::bench
