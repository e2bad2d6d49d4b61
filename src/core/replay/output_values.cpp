#include "core/replay/output_values.hpp"

#include "core/replay/device_model.hpp"
#include "core/replay/trace_reader.hpp"

namespace kt::replay {

namespace {

bool Is_Blank(char c) {
    return c == ' ' || c == '\t';
}

std::vector<std::string_view> Tokens(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && Is_Blank(s[i])) ++i;
        std::size_t j = i;
        while (j < s.size() && !Is_Blank(s[j])) ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

bool Parse_Hex(std::string_view s, std::vector<std::uint8_t>& bytes) {
    if (s.empty() || s.size() % 2 != 0) return false;
    bytes.clear();
    for (std::size_t i = 0; i < s.size(); i += 2) {
        const int hi = Hex_Digit_Value(s[i]);
        const int lo = Hex_Digit_Value(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes.push_back(static_cast<std::uint8_t>((hi << 4) | lo));
    }
    return true;
}

}  // namespace

bool Parse_Seconds(std::string_view t, std::int64_t& us) {
    std::int64_t seconds = 0;
    std::size_t i = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        if (i >= 12) return false;
        seconds = seconds * 10 + (t[i] - '0');
    }
    if (i == 0) return false;
    std::int64_t fraction = 0;
    int digits = 0;
    if (i < t.size()) {
        if (t[i] != '.' || i + 1 == t.size()) return false;
        for (++i; i < t.size(); ++i) {
            if (t[i] < '0' || t[i] > '9') return false;
            if (digits < 6) {
                fraction = fraction * 10 + (t[i] - '0');
                ++digits;
            }
        }
    }
    for (; digits < 6; ++digits) fraction *= 10;
    us = seconds * 1000000 + fraction;
    return true;
}

Output_Values_Reader::Output_Values_Reader(QIODevice& in, int array_size)
    : lines_(in, 2 * Max_Array_Size + 64), array_size_(array_size) {}

Output_Values_Reader::Status Output_Values_Reader::Fail(const QString& why) {
    error_ = Error{QStringLiteral("line %1: %2").arg(lines_.Line_Number()).arg(why)};
    return Status::Failed;
}

Output_Values_Reader::Status Output_Values_Reader::Next(Value_Change& change) {
    for (;;) {
        std::string_view line;
        const Line_Reader::Status s = lines_.Next(line);
        if (s == Line_Reader::Status::End) return Status::End;
        if (s == Line_Reader::Status::Read_Error) return Fail(QStringLiteral("cannot be read"));
        if (s == Line_Reader::Status::Too_Long) {
            return Fail(QStringLiteral("longer than %1 characters").arg(lines_.Max_Length()));
        }
        const std::vector<std::string_view> t = Tokens(line);
        if (t.empty() || t.front().front() == '#') continue;
        if (constant_) return Fail(QStringLiteral("a constant array is one line of hex digits alone"));
        if (t.size() == 1) {
            if (changes_ > 0) return Fail(QStringLiteral("expected TIME OFFSET HEXBYTES"));
            if (!Parse_Hex(t[0], change.bytes)) return Fail(QStringLiteral("not an even number of hex digits"));
            constant_ = true;
            change.time_us = 0;
            change.offset = 0;
        } else if (t.size() == 3) {
            if (!Parse_Seconds(t[0], change.time_us))
                return Fail(QStringLiteral("time is not a number of seconds"));
            if (change.time_us < last_time_) return Fail(QStringLiteral("time earlier than the line before"));
            bool ok = false;
            const int offset = QByteArray(t[1].data(), static_cast<qsizetype>(t[1].size())).toInt(&ok);
            if (!ok || offset < 0 || t[1].front() == '+')
                return Fail(QStringLiteral("offset is not a byte number"));
            change.offset = offset;
            if (!Parse_Hex(t[2], change.bytes))
                return Fail(QStringLiteral("bytes are not an even number of hex digits"));
        } else {
            return Fail(QStringLiteral("expected TIME OFFSET HEXBYTES or one hex string"));
        }
        if (static_cast<std::int64_t>(change.offset) + static_cast<std::int64_t>(change.bytes.size()) >
            array_size_) {
            return Fail(QStringLiteral("bytes %1 to %2 lie outside the output array of %3 bytes")
                            .arg(change.offset)
                            .arg(static_cast<std::int64_t>(change.offset) +
                                 static_cast<std::int64_t>(change.bytes.size()) - 1)
                            .arg(array_size_));
        }
        last_time_ = change.time_us;
        ++changes_;
        return Status::Change;
    }
}

}  // namespace kt::replay
