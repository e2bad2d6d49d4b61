#pragma once

#include "core/common/result.hpp"
#include "core/replay/device_model.hpp"
#include "core/replay/receive_replay.hpp"
#include "core/replay/trace_reader.hpp"

#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kt::replay {

// A trace file replayed through the receive half, to be shown at any moment
// of it. The trace is read once, in steps, so that a window can keep
// painting in between (load_some). While reading, the state of the replay
// (Receive_Replay::Saved_State: the input array, the records' states and the
// transport sessions under way, not the lookup tables) is kept every so
// often of trace time, together with the place in the file; going to a
// moment starts from the state before it and reads on from there. The
// states are bounded: when there are too many, every other one goes and
// the spacing doubles. So memory does not grow with the trace.
//
// Times run as the replay sees them: a frame stamped earlier than the one
// before counts as arriving at the same time.
class Trace_Timeline {
public:
    static constexpr std::size_t Max_Snapshots = 256;
    static constexpr std::int64_t First_Spacing_us = 1'000'000;

    enum class Load { More, Done, Failed };

    // Opens the trace; error() is set when it can't be read.
    Trace_Timeline(const Device_Model& model, const QString& trace_path, Trace_Reader_Options options = {});
    ~Trace_Timeline();
    Trace_Timeline(const Trace_Timeline&) = delete;
    Trace_Timeline& operator=(const Trace_Timeline&) = delete;

    // Reads up to max_frames more frames. Done at the end of the trace;
    // Failed on a malformed line or a read error, with error() saying why.
    Load Load_Some(int max_frames);
    bool Loaded() const { return loaded_; }
    bool Failed() const { return failed_; }
    const Error& error() const { return error_; }
    // Bytes read of the trace's size, 0..1.
    double Load_Fraction() const;

    // The time of the first frame and the latest time of the trace (both
    // 0 for a trace without frames). Valid once loaded.
    std::int64_t Start_Us() const { return start_us_; }
    std::int64_t End_Us() const { return end_us_; }
    const Trace_Counts& Counts() const { return counts_; }
    std::size_t Snapshots() const { return snapshots_.size(); }
    std::int64_t Spacing_Us() const { return spacing_us_; }

    // Moves the replay to `time_us` (kept within start..end): every frame up
    // to that time applied, then the records whose time-out has passed
    // cleared. It reads on from the moment shown when that is shorter than
    // from the saved copy before the target, reporting each change to
    // `sink`; a jump (backwards, or from a copy) reports nothing. Fails
    // when the trace can no longer be read as it was when loaded.
    Status Go_To(std::int64_t time_us, const Change_Sink& sink);
    // Moves forward by reading on, however far, so every change on the way
    // is reported (playing); a time before the moment shown is a go_to.
    Status Play_To(std::int64_t time_us, const Change_Sink& sink);
    // The moment shown and the replay at that moment.
    std::int64_t Now_Us() const { return now_us_; }
    const Receive_Replay& Replay() const { return *replay_; }

private:
    // The replay once every frame before `at` is applied: those frames are
    // at or before time_us (the last of them at it, but at the start),
    // the frames from `at` at or after it.
    struct Snapshot {
        std::int64_t time_us;
        Trace_Position at;
        Receive_Replay::Saved_State state;
    };

    // The reader's next frame, its time kept from running backwards; false
    // at the end or on failure.
    bool Next_Frame(Can_Frame& frame);
    bool Read_Frame();  // pending_ filled; false at the end or on failure
    void Keep_Snapshot(std::int64_t time_us);
    void Restore(const Snapshot& s);
    Status Move(std::int64_t time_us, const Change_Sink& sink, bool may_jump);

    Device_Model model_;
    Trace_Reader_Options options_;
    QFile file_;
    std::int64_t file_size_ = 0;
    std::unique_ptr<Trace_Reader> reader_;
    std::optional<Receive_Replay> replay_;
    std::optional<Can_Frame> pending_;  // read but later than the moment shown
    std::int64_t latest_us_ = 0;        // latest frame time read
    bool any_frame_ = false;
    bool at_end_ = false;

    std::vector<Snapshot> snapshots_;
    std::int64_t spacing_us_ = First_Spacing_us;
    std::int64_t next_snapshot_us_ = 0;

    bool loaded_ = false;
    bool failed_ = false;
    Error error_;
    Trace_Counts counts_;
    std::int64_t start_us_ = 0;
    std::int64_t end_us_ = 0;
    std::int64_t now_us_ = 0;
};

}  // namespace kt::replay
