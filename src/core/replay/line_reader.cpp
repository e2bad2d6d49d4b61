#include "core/replay/line_reader.hpp"

#include <algorithm>
#include <cstring>

namespace kt::replay {

namespace {
constexpr std::size_t Chunk = std::size_t{32} * 1024;
}

Line_Reader::Line_Reader(QIODevice& in, int max_length, std::uint64_t first_line, std::int64_t offset)
    : in_(in),
      max_length_(std::max(1, max_length)),
      size_(static_cast<std::size_t>(max_length_) + 2 + Chunk),
      buffer_(std::make_unique_for_overwrite<char[]>(size_)),
      line_number_(first_line),
      bytes_read_(offset) {}

bool Line_Reader::Fill() {
    if (at_end_) {
        return false;
    }
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == size_) {
        return true;  // full: the caller decides what a full buffer means
    }
    const qint64 got = in_.read(buffer_.get() + end_, static_cast<qint64>(size_ - end_));
    if (got < 0) {
        failed_ = true;
        at_end_ = true;
        return false;
    }
    if (got == 0) {
        // A sequential device may have nothing now but more later.
        if (in_.isSequential() && in_.waitForReadyRead(-1)) {
            return Fill();
        }
        at_end_ = true;
        return false;
    }
    end_ += static_cast<std::size_t>(got);
    bytes_read_ += got;
    return true;
}

Line_Reader::Status Line_Reader::Next(std::string_view& line) {
    const auto limit = static_cast<std::size_t>(max_length_);
    for (;;) {
        const char* start = buffer_.get() + begin_;
        const std::size_t avail = end_ - begin_;
        const void* nl = std::memchr(start, '\n', avail);
        if (skipping_) {
            if (nl) {
                begin_ += static_cast<std::size_t>(static_cast<const char*>(nl) - start) + 1;
                skipping_ = false;
                continue;
            }
            begin_ = end_;
            if (!Fill()) {
                return failed_ ? Status::Read_Error : Status::End;
            }
            continue;
        }
        std::size_t length = 0;
        bool whole = false;
        if (nl) {
            length = static_cast<std::size_t>(static_cast<const char*>(nl) - start);
            whole = true;
        } else if (avail > limit + 1) {
            length = avail;  // already too long, whatever follows
        } else {
            const std::size_t before = avail;
            if (Fill() && end_ - begin_ > before) {
                continue;
            }
            if (failed_) {
                return Status::Read_Error;
            }
            if (avail == 0) {
                return Status::End;
            }
            // Fill() has moved the unread bytes to the front of the buffer.
            start = buffer_.get() + begin_;
            length = avail;  // the last line, without a line end
            whole = true;
        }
        std::size_t shown = length;
        if (shown > 0 && start[shown - 1] == '\r') {
            --shown;
        }
        ++line_number_;
        if (shown > limit) {
            if (whole) {
                begin_ += std::min(length + 1, avail);
            } else {
                begin_ = end_;
                skipping_ = true;
            }
            return Status::Too_Long;
        }
        line = std::string_view(start, shown);
        begin_ += std::min(length + 1, avail);
        return Status::Line;
    }
}

}  // namespace kt::replay
