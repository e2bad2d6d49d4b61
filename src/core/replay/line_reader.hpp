#pragma once

#include <QIODevice>

#include <cstdint>
#include <memory>
#include <string_view>

namespace kt::replay {

// A blank between the fields of a trace line.
inline bool Is_Blank(char c) {
    return c == ' ' || c == '\t';
}

// Splits off the next blank-separated field of `rest`.
inline std::string_view Token(std::string_view& rest) {
    std::size_t i = 0;
    while (i < rest.size() && Is_Blank(rest[i])) ++i;
    std::size_t j = i;
    while (j < rest.size() && !Is_Blank(rest[j])) ++j;
    const std::string_view token = rest.substr(i, j - i);
    rest.remove_prefix(j);
    return token;
}

// Reads a device line by line through one fixed buffer, so memory stays the
// same whatever the length of the input. A line longer than the limit is
// reported as such and the rest of it is passed over.
class Line_Reader {
public:
    enum class Status { Line, Too_Long, End, Read_Error };

    // `first_line` and `offset` say where the device stands when reading
    // resumes in the middle of a file: the lines before it and its position.
    Line_Reader(QIODevice& in, int max_length, std::uint64_t first_line = 0, std::int64_t offset = 0);

    // The next line without its line end ("\n" or "\r\n"); valid until the
    // next call. A last line without a line end counts as a line.
    Status Next(std::string_view& line);

    // The number of the line last returned, counted from 1.
    std::uint64_t Line_Number() const { return line_number_; }
    // Bytes taken from the device so far (for a progress display).
    std::int64_t Bytes_Read() const { return bytes_read_; }
    // The position just after the line last returned: where the next line
    // starts. Reading can resume there (see the constructor).
    std::int64_t Consumed() const { return bytes_read_ - static_cast<std::int64_t>(end_ - begin_); }
    int Max_Length() const { return max_length_; }

private:
    bool Fill();  // more bytes into the buffer; false at the end or on error

    QIODevice& in_;
    int max_length_;
    std::size_t size_;
    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool at_end_ = false;
    bool failed_ = false;
    bool skipping_ = false;
    std::uint64_t line_number_ = 0;
    std::int64_t bytes_read_ = 0;
};

}  // namespace kt::replay
