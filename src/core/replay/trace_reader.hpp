#pragma once

#include "core/common/result.hpp"
#include "core/replay/can_frame.hpp"
#include "core/replay/line_reader.hpp"

#include <QFile>
#include <QIODevice>
#include <QString>

#include <cstdint>

namespace kt::replay {

// Lines of a trace, by what became of them.
struct Trace_Counts {
    std::uint64_t frames = 0;        // extended data frames handed on
    std::uint64_t standard = 0;      // 11-bit frames, skipped
    std::uint64_t remote = 0;        // remote frames, skipped
    std::uint64_t fd = 0;            // CAN FD frames, skipped
    std::uint64_t error_frames = 0;  // error frames, skipped
    std::uint64_t bad_lines = 0;     // malformed lines skipped with skip_bad
    std::uint64_t comments = 0;      // header, comment and event lines of an ASC log, skipped
};

// The two trace formats, told by the first line that is not blank.
enum class Trace_Format : std::uint8_t { Unknown, Candump, Asc };

// What the header of an ASC log says about the lines after it.
struct Asc_Settings {
    bool decimal = false;   // "base dec": identifiers and data bytes in decimal
    bool relative = false;  // "timestamps relative": each time counts from the line before
};

struct Trace_Reader_Options {
    bool skip_bad = false;       // count and pass over malformed lines instead of failing
    int max_line_length = 1024;  // longer lines are malformed
};

// Reads a candump trace or a Vector ASC log (see asc_line.hpp) as a stream
// of extended data frames; the first line that is not blank tells which.
// Two candump line forms are read, and may be mixed:
//   candump -L:      (1700000000.123456) can0 18FEF100#0102030405060708
//   screen format:   can0  18FEF100   [8]  01 02 03 04 05 06 07 08
// The screen format may start with a "(seconds.fraction)" time stamp, as
// candump -t prints it. A line without a time stamp takes the time of the
// line before it (0 at the start). An identifier of more than three hex
// digits is extended. 11-bit, remote, CAN FD and error frames are counted
// and skipped; blank lines are passed over.
// Where a reader stands between two lines: enough to read on from there
// with a new reader, as a long trace is revisited from a saved point.
struct Trace_Position {
    std::int64_t offset = 0;   // byte offset of the next line
    std::uint64_t line = 0;    // lines before it
    std::int64_t time_us = 0;  // the time a line without a time stamp takes
    Trace_Format format = Trace_Format::Unknown;
    Asc_Settings asc;
};

class Trace_Reader {
public:
    enum class Status { Frame, End, Failed };

    explicit Trace_Reader(QIODevice& in, Trace_Reader_Options options = {});
    // Reads on from `from`; the device must already stand at from.offset.
    Trace_Reader(QIODevice& in, Trace_Reader_Options options, const Trace_Position& from);

    // The next extended data frame. Failed on a malformed line (unless
    // skip_bad) or when the device cannot be read; error() then says why,
    // naming the line.
    Status Next(Can_Frame& frame);

    const Trace_Counts& Counts() const { return counts_; }
    const Error& error() const { return error_; }
    std::uint64_t Line_Number() const { return lines_.Line_Number(); }
    std::int64_t Bytes_Read() const { return lines_.Bytes_Read(); }
    Trace_Position Position() const {
        return {lines_.Consumed(), lines_.Line_Number(), last_time_us_, format_, asc_};
    }
    Trace_Format Format() const { return format_; }

private:
    Line_Reader lines_;
    Trace_Reader_Options options_;
    Trace_Counts counts_;
    Error error_;
    std::int64_t last_time_us_ = 0;
    Trace_Format format_ = Trace_Format::Unknown;
    Asc_Settings asc_;
};

// What one line holds. Exposed for tests and for readers of single lines.
enum class Line_Kind { Data, Standard, Remote, Fd, Error_Frame, Blank, Comment, Malformed };

struct Parsed_Line {
    Line_Kind kind = Line_Kind::Malformed;
    bool has_time = false;
    Can_Frame frame;
    const char* why = "";  // for Malformed: what is wrong
};

Parsed_Line Parse_Trace_Line(std::string_view line);

// The value of a hex digit (0-9, a-f, A-F), -1 for any other character.
int Hex_Digit_Value(char c);

// Opens a trace file for a Trace_Reader the way every reader of outside
// files opens its file (Open_Regular_File): without blocking, so a FIFO is
// refused at once instead of waiting for a writer, and only a regular file
// passes. A trace is read line by line through a fixed buffer, so its size
// has no limit.
Status Open_Trace_File(const QString& path, QFile& file);

}  // namespace kt::replay
