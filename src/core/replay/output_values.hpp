#pragma once

#include "core/common/result.hpp"
#include "core/replay/line_reader.hpp"

#include <QIODevice>

#include <cstdint>
#include <vector>

namespace kt::replay {

// One change of the output array: bytes written at an offset at a time
// (microseconds from the start of the run).
struct Value_Change {
    std::int64_t time_us = 0;
    int offset = 0;
    std::vector<std::uint8_t> bytes;
};

// Reads the values of the output array over time. Either lines of
//     TIME OFFSET HEXBYTES     (seconds, decimal byte offset, hex digits)
// in time order, or a single line of hex digits: the array's first bytes
// from the start on. Blank lines and lines starting with '#' are passed
// over. Every write must lie inside the array of array_size bytes.
class Output_Values_Reader {
public:
    enum class Status { Change, End, Failed };

    Output_Values_Reader(QIODevice& in, int array_size);

    Status Next(Value_Change& change);
    const Error& error() const { return error_; }

private:
    Status Fail(const QString& why);

    Line_Reader lines_;
    int array_size_;
    Error error_;
    std::int64_t last_time_ = 0;
    int changes_ = 0;
    bool constant_ = false;
};

// "seconds[.fraction]" to microseconds; false when it is not such a number
// or above 10^12 seconds.
bool Parse_Seconds(std::string_view text, std::int64_t& us);

}  // namespace kt::replay
