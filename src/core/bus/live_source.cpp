#include "core/bus/live_source.hpp"

#include <algorithm>

namespace kt::bus {

Live_Source::Live_Source(const replay::Device_Model& model) : replay_(model) {}

void Live_Source::Take(std::span<const Bus_Frame> frames, std::int64_t wall_us, const replay::Change_Sink& sink) {
    replay::Can_Frame frame;
    for (const Bus_Frame& f : frames) {
        ++counts_.received;
        if (f.kind == Bus_Frame::Kind::Error) {
            ++counts_.error_frames;
        } else if (f.fd) {
            ++counts_.fd;
        } else if (!f.extended) {
            ++counts_.standard;
        } else if (f.kind == Bus_Frame::Kind::Remote) {
            ++counts_.remote;
        } else {
            ++counts_.frames;
            frame.time_us = f.time_us;
            frame.id = f.id & replay::Max_Extended_Id;
            frame.len = static_cast<std::uint8_t>(f.len > 8 ? 8 : f.len);
            std::copy_n(f.data.begin(), frame.len, frame.data.begin());
            replay_.Feed(frame, sink);
        }
    }
    if (!frames.empty()) {
        clock_offset_us_ = frames.back().time_us - wall_us;
        any_frame_ = true;
    }
    counts_.matched = replay_.Matched();
    Count_Rate(frames.size(), wall_us);
}

void Live_Source::Advance(std::int64_t wall_us, const replay::Change_Sink& sink) {
    if (any_frame_) replay_.Advance_To(wall_us + clock_offset_us_, sink);
    Count_Rate(0, wall_us);
}

void Live_Source::Count_Rate(std::uint64_t frames, std::int64_t wall_us) {
    if (window_start_us_ == 0) window_start_us_ = wall_us;
    const std::int64_t span = wall_us - window_start_us_;
    if (span >= 1'000'000) {
        // The frames of this call arrived at its end: they belong to the
        // next window when the window is already over.
        rate_ = static_cast<double>(window_frames_) * 1e6 / static_cast<double>(span);
        window_start_us_ = wall_us;
        window_frames_ = 0;
    }
    window_frames_ += frames;
}

}  // namespace kt::bus
