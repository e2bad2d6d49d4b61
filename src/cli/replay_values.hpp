#pragma once

#include "cli/commands.hpp"
#include "core/replay/device_model.hpp"

#include <QString>

namespace kt::cli {

// ktconf replay CONFIG TRACE --values [--csv FILE]: replays the trace and
// prints, for every captured receive signal of the signals folder, the
// value the PLC would compute from the input array at the end; with --csv
// also one column per signal value over time.
int Run_Replay_Values(const QString& dir, const QString& trace, const QString& csv, bool skip_bad,
                      const replay::Device_Model& model, const Streams& io);

}  // namespace kt::cli
