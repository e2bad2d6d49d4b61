/*
 * Loads a trace through Load_Some, feeding every frame to a Receive_Replay with no sink and saving
 * the replay and reader position in snapshots_ at growing spacing. Go_To and Play_To work only
 * once loaded_ is set. Both go through Move, which either reads on from the moment shown or
 * restores the last snapshot at or before the target and reads from there. It applies frames up to
 * the target and leaves the first later one in pending_. Next_Frame is the only place that reads
 * frames, and it keeps their times from running backwards.
 */
#include "core/replay/trace_timeline.hpp"

#include <algorithm>

namespace kt::replay {

namespace {

// No one to tell: the replay then skips describing each change.
const Change_Sink No_Sink;

}  // namespace

// model_ is declared before replay_, so it is built first and replay_ can be made from it here.
Trace_Timeline::Trace_Timeline(const Device_Model& model, const QString& trace_path, Trace_Reader_Options options)
    : model_(model), options_(options), replay_(std::in_place, model_) {
    // A FIFO is refused instead of holding the window.
    if (const Status opened = Open_Trace_File(trace_path, file_); !opened) {
        // reader_ stays null; Load_Fraction tests it, and every other use is reached only after
        // failed_ is checked.
        failed_ = true;
        error_ = opened.error();
        return;
    }
    file_size_ = file_.size();
    reader_ = std::make_unique<Trace_Reader>(file_, options_);
    // One more than Max_Snapshots, because Keep_Snapshot pushes before thinning.
    snapshots_.reserve(Max_Snapshots + 1);
    // The start snapshot has the default position and time 0. Load_Some moves its time to the
    // first frame's, and thinning never removes it, so Move always finds one at or before its
    // target.
    snapshots_.push_back(Snapshot{0, Trace_Position{}, replay_->Save()});
}

Trace_Timeline::~Trace_Timeline() = default;

double Trace_Timeline::Load_Fraction() const {
    if (loaded_) return 1.0;
    if (!reader_ || file_size_ <= 0) return 0.0;
    return std::clamp(static_cast<double>(reader_->Bytes_Read()) / static_cast<double>(file_size_), 0.0, 1.0);
}

bool Trace_Timeline::Next_Frame(Can_Frame& frame) {
    if (at_end_ || failed_) return false;
    const Trace_Reader::Status s = reader_->Next(frame);
    if (s == Trace_Reader::Status::End) {
        at_end_ = true;
        return false;
    }
    if (s == Trace_Reader::Status::Failed) {
        failed_ = true;
        error_ = reader_->error();
        return false;
    }
    if (!any_frame_) {
        any_frame_ = true;
        latest_us_ = frame.time_us;
    }
    // A frame stamped 4.9 s after one at 5.0 s is handed on at 5.0 s.
    frame.time_us = std::max(frame.time_us, latest_us_);
    return true;
}

bool Trace_Timeline::Read_Frame() {
    // A frame already read past the last target is used before another is read.
    if (pending_) return true;
    Can_Frame frame;
    if (!Next_Frame(frame)) return false;
    pending_ = frame;
    return true;
}

void Trace_Timeline::Keep_Snapshot(std::int64_t time_us) {
    snapshots_.push_back(Snapshot{time_us, reader_->Position(), replay_->Save()});
    // At 257 copies, the first and those at indexes 2, 4, ..., 256 stay, 129 in all, and the
    // spacing doubles.
    if (snapshots_.size() > Max_Snapshots) {
        // Every other copy goes; the first (the start of the trace) stays.
        std::size_t kept = 1;
        for (std::size_t k = 2; k < snapshots_.size(); k += 2) {
            snapshots_[kept++] = std::move(snapshots_[k]);
        }
        snapshots_.erase(snapshots_.begin() + static_cast<std::ptrdiff_t>(kept), snapshots_.end());
        spacing_us_ *= 2;
    }
    next_snapshot_us_ = time_us + spacing_us_;
}

Trace_Timeline::Load Trace_Timeline::Load_Some(int max_frames) {
    if (loaded_) return Load::Done;
    if (failed_) return Load::Failed;
    // Straight from the reader: nothing is pending while loading.
    Can_Frame frame;
    for (int n = 0; n < max_frames; ++n) {
        const bool first = !any_frame_;
        if (!Next_Frame(frame)) {
            if (failed_) return Load::Failed;
            break;
        }
        // The first frame fixes the start, the first snapshot deadline and the start snapshot's
        // time.
        if (first) {
            start_us_ = frame.time_us;
            next_snapshot_us_ = start_us_ + spacing_us_;
            snapshots_.front().time_us = start_us_;
        }
        latest_us_ = frame.time_us;
        replay_->Feed(frame, No_Sink);
        // Taken after the frame is applied, so the saved position points to the line after it.
        if (frame.time_us >= next_snapshot_us_) Keep_Snapshot(frame.time_us);
    }
    if (!at_end_) return Load::More;
    loaded_ = true;
    counts_ = reader_->Counts();
    // A trace without frames leaves start and end at 0. The replay now stands at the end, and
    // now_us_ records that.
    end_us_ = any_frame_ ? latest_us_ : start_us_;
    now_us_ = end_us_;
    return Load::Done;
}

void Trace_Timeline::Restore(const Snapshot& s) {
    replay_->Restore(s.state);
    // The new reader reads on from the snapshot's line with its saved time and format. The pending
    // frame came from the old reader's place, so it is dropped.
    file_.seek(s.at.offset);
    reader_ = std::make_unique<Trace_Reader>(file_, options_, s.at);
    pending_.reset();
    latest_us_ = s.time_us;
    at_end_ = false;
    now_us_ = s.time_us;
}

Status Trace_Timeline::Go_To(std::int64_t time_us, const Change_Sink& sink) {
    return Move(time_us, sink, true);
}

Status Trace_Timeline::Play_To(std::int64_t time_us, const Change_Sink& sink) {
    return Move(time_us, sink, false);
}

Status Trace_Timeline::Move(std::int64_t time_us, const Change_Sink& sink, bool may_jump) {
    if (!loaded_ || failed_) return Error{error_.message};
    const std::int64_t target = std::clamp(time_us, start_us_, end_us_);
    // The last copy at or before the target.
    const auto after = std::upper_bound(snapshots_.begin(), snapshots_.end(), target,
                                        [](std::int64_t t, const Snapshot& s) { return t < s.time_us; });
    // The start snapshot is at start_us_, and the target is clamped to at least that, so after is
    // never the first element and prev is valid.
    const Snapshot& from = *std::prev(after);
    // Reads on when going forward and, for Go_To, only when no snapshot lies between the moment
    // shown and the target. From 10 s to 30 s with a snapshot at 29 s, Go_To restores that
    // snapshot while Play_To reads all the way.
    const bool read_on = target >= now_us_ && (!may_jump || from.time_us <= now_us_);
    if (!read_on) Restore(from);
    // After a restore the sink hears nothing, since the replay did not reach this state step by
    // step from what was shown.
    const Change_Sink& report = read_on ? sink : No_Sink;
    for (;;) {
        if (!Read_Frame()) {
            if (failed_) return Error{error_.message};
            break;
        }
        // A frame after the target stays pending for the next move.
        if (pending_->time_us > target) break;
        latest_us_ = pending_->time_us;
        replay_->Feed(*pending_, report);
        pending_.reset();
    }
    // Time-outs are applied up to the target, even when no frame falls exactly there.
    replay_->Advance_To(target, report);
    now_us_ = target;
    return Status::success();
}

}  // namespace kt::replay
