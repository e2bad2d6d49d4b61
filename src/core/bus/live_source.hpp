#pragma once

#include "core/bus/bus_frame.hpp"
#include "core/replay/device_model.hpp"
#include "core/replay/receive_replay.hpp"

#include <cstdint>
#include <span>

namespace kt::bus {

// What a live source has seen, by what became of each frame.
struct Live_Counts {
    std::uint64_t received = 0;      // every frame taken from the bus
    std::uint64_t frames = 0;        // extended data frames fed to the replay
    std::uint64_t matched = 0;       // frames (and rebuilt TP messages) that a receive row took
    std::uint64_t standard = 0;      // 11-bit frames, skipped
    std::uint64_t remote = 0;        // remote frames, skipped
    std::uint64_t fd = 0;            // CAN FD frames, skipped
    std::uint64_t error_frames = 0;  // error frames, skipped

    std::uint64_t Skipped() const { return standard + remote + fd + error_frames; }
};

// The receive half of the device fed from a live bus instead of a trace:
// the same Receive_Replay, so receive rows, transport protocol reassembly,
// time-outs and the input array behave exactly as in the replay. Extended
// data frames go to the replay; 11-bit, remote, CAN FD and error frames are
// counted and skipped, as the trace reader skips them.
//
// Frames carry their own time (device stamp or arrival). Time-outs run on
// the same clock between frames: `advance` maps the wall clock onto the
// frames' clock by the difference seen at the latest batch.
class Live_Source {
public:
    explicit Live_Source(const replay::Device_Model& model);

    // Feeds a batch taken from the bus at `wall_us` (microseconds since
    // the epoch). Changes of the input array go to `sink`.
    void Take(std::span<const Bus_Frame> frames, std::int64_t wall_us, const replay::Change_Sink& sink);
    // Clears the rows whose time-out has passed by `wall_us`.
    void Advance(std::int64_t wall_us, const replay::Change_Sink& sink);

    const replay::Receive_Replay& Replay() const { return replay_; }
    const Live_Counts& Counts() const { return counts_; }
    // Frames per second over the latest whole second of the wall clock.
    double Frames_Per_Second() const { return rate_; }

private:
    void Count_Rate(std::uint64_t frames, std::int64_t wall_us);

    replay::Receive_Replay replay_;
    Live_Counts counts_;
    std::int64_t clock_offset_us_ = 0;  // frame clock minus wall clock
    bool any_frame_ = false;
    std::int64_t window_start_us_ = 0;
    std::uint64_t window_frames_ = 0;
    double rate_ = 0;
};

}  // namespace kt::bus
