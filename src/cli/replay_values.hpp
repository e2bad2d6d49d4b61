#pragma once

#include "cli/commands.hpp"
#include "core/replay/device_model.hpp"
#include "core/replay/receive_replay.hpp"
#include "core/signals/placed_signals.hpp"
#include "core/signals/signal_reading.hpp"

#include <QString>

#include <cstdio>
#include <unordered_map>
#include <vector>

namespace kt::cli {

// The captured receive signals of a configuration's signals folder, read
// from the input array of a replay (a trace's or a live bus's) as the PLC
// would compute them.
class Signal_Values {
public:
    // Loads the signals folder of `dir`; its hints go to io.err as
    // "ktconf COMMAND: ...".
    Signal_Values(const Configuration_Paths& paths, const replay::Device_Model& model, const char* command,
                  const Streams& io);
    Signal_Values(const Signal_Values&) = delete;
    Signal_Values& operator=(const Signal_Values&) = delete;

    const std::vector<const sig::Placed_Signal*>& Shown() const { return shown_; }
    sig::Signal_Reading Read(const sig::Placed_Signal& s, const replay::Receive_Replay& replay) const;
    // The table of --values: a header, then per signal row, message, signal,
    // raw, value, unit and state, tab-separated.
    void Print(const replay::Receive_Replay& replay, std::FILE* out) const;

private:
    sig::Signal_Map placed_;
    std::vector<const sig::Placed_Signal*> shown_;
    std::unordered_map<int, int> rule_of_row_;  // row -> its record in the model
};

// ktconf replay CONFIG TRACE --values [--csv FILE]: replays the trace and
// prints, for every captured receive signal of the signals folder, the
// value the PLC would compute from the input array at the end; with --csv
// also one column per signal value over time.
int Run_Replay_Values(const Configuration_Paths& paths, const QString& trace, const QString& csv, bool skip_bad,
                      const replay::Device_Model& model, const Streams& io);

}  // namespace kt::cli
