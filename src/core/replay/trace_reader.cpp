/*
 * Turns text lines of a candump trace into Parsed_Line values and drives Trace_Reader, which pulls
 * lines from a Line_Reader, hands ASC logs to Parse_Asc_Line and all other lines to
 * Parse_Trace_Line, and returns only extended data frames. Parse_Trace_Line strips the optional
 * time stamp and the interface name, then sends a frame token containing '#' to Parse_Compact and
 * any other to Parse_Screen. Both check the bytes and finish with Classify_Id. The reader carries
 * the last time stamp, the detected format and the ASC settings from line to line; these are what
 * a Trace_Position saves, so a new reader can take over mid-file.
 */
#include "core/replay/trace_reader.hpp"

#include "core/common/file_guard.hpp"
#include "core/replay/asc_line.hpp"
#include "core/replay/line_reader.hpp"
#include "core/replay/output_values.hpp"

#include <array>
#include <limits>

namespace kt::replay {

namespace {

// An identifier above Max_Extended_Id is an error frame only when the bits above Max_Extended_Id
// equal exactly this value; Parse_Screen tests this bit alone.
constexpr std::uint32_t Error_Flag = 0x20000000;

// Hex digit values; -1 for anything else.
constexpr std::array<std::int8_t, 256> Hex_Table = [] {
    // Filled at compile time. Every one of the 256 entries starts as -1, so only the 22 characters
    // set below give a value.
    std::array<std::int8_t, 256> t{};
    t.fill(-1);
    for (int c = '0'; c <= '9'; ++c) t[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) t[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c) t[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'A' + 10);
    return t;
}();

// "(seconds.fraction)".
bool Parse_Time(std::string_view t, std::int64_t& us) {
    // At least three characters, so something stands between the parentheses; the inside goes to
    // Parse_Seconds.
    if (t.size() < 3 || t.front() != '(' || t.back() != ')') return false;
    return Parse_Seconds(t.substr(1, t.size() - 2), us);
}

// An identifier of 1 to 8 hex digits.
bool Parse_Id(std::string_view s, std::uint32_t& id) {
    // Eight hex digits fill exactly 32 bits, so the shifts below lose nothing: "18FEF100" gives
    // 0x18FEF100. On a bad digit, id is left partly built, and every caller then returns
    // Malformed.
    if (s.empty() || s.size() > 8) return false;
    id = 0;
    for (char c : s) {
        const int v = Hex_Digit_Value(c);
        if (v < 0) return false;
        id = (id << 4) | static_cast<std::uint32_t>(v);
    }
    return true;
}

// Sorts an identifier into data, 11-bit or error frame. False when the
// identifier is no CAN identifier at all.
bool Classify_Id(std::string_view text, std::uint32_t id, Parsed_Line& out) {
    // The length of the text decides, not the value: up to three digits is an 11-bit frame, so
    // "7FF" and "000" are Standard while "00000123" is extended. frame.id is set only for Data.
    if (text.size() <= 3) {
        out.kind = Line_Kind::Standard;
        return true;
    }
    if (id > Max_Extended_Id) {
        // Only the error flag may stand above the identifier bits; any other high bit makes the
        // line malformed.
        if ((id & ~Max_Extended_Id) == Error_Flag) {
            out.kind = Line_Kind::Error_Frame;
            return true;
        }
        out.why = "identifier above 29 bits";
        return false;
    }
    out.frame.id = id;
    out.kind = Line_Kind::Data;
    return true;
}

// why is kept as a bare pointer, so it must outlive the result; every caller passes a string
// literal, or a why that Classify_Id set from one.
Parsed_Line Malformed(const char* why) {
    Parsed_Line p;
    p.kind = Line_Kind::Malformed;
    p.why = why;
    return p;
}

// "ID#DATA", "ID#R", "ID##FDATA" (candump -L).
Parsed_Line Parse_Compact(std::string_view frame, Parsed_Line p) {
    // Parse_Trace_Line calls this only for frame tokens containing '#', so hash is never npos
    // here.
    const std::size_t hash = frame.find('#');
    const std::string_view id_text = frame.substr(0, hash);
    std::uint32_t id = 0;
    if (!Parse_Id(id_text, id)) return Malformed("identifier is not 1 to 8 hex digits");
    std::string_view data = frame.substr(hash + 1);
    // A second '#' marks CAN FD. Its bytes are only checked, not stored, and the identifier is not
    // classified, since Trace_Reader only counts such lines.
    if (!data.empty() && data.front() == '#') {
        // CAN FD: a flags digit, then up to 64 bytes.
        if (data.size() < 2 || Hex_Digit_Value(data[1]) < 0)
            return Malformed("CAN FD frame without its flags digit");
        data.remove_prefix(2);
        // 128 hex digits are 64 bytes; an odd count would split a byte.
        if (data.size() % 2 != 0 || data.size() > 128)
            return Malformed("CAN FD data is not whole bytes up to 64");
        for (char c : data) {
            if (Hex_Digit_Value(c) < 0) return Malformed("data is not hex");
        }
        p.kind = Line_Kind::Fd;
        return p;
    }
    // A remote frame has no data bytes. After R there may be only a length 0 to 8 and, after '_',
    // a length code 9 to F, as in "18FEF100#R8_9". Anything else left over is malformed.
    if (!data.empty() && (data.front() == 'R' || data.front() == 'r')) {
        data.remove_prefix(1);
        // An optional length digit, then an optional "_" and length code.
        if (!data.empty() && data.front() >= '0' && data.front() <= '8') data.remove_prefix(1);
        if (data.size() == 2 && data[0] == '_' && Hex_Digit_Value(data[1]) >= 9) data.remove_prefix(2);
        if (!data.empty()) return Malformed("remote frame with trailing text");
        if (!Classify_Id(id_text, id, p)) return Malformed(p.why);
        // Only an extended identifier becomes Remote; an 11-bit or error-flagged remote frame
        // keeps the kind Classify_Id gave it.
        if (p.kind == Line_Kind::Data) p.kind = Line_Kind::Remote;
        return p;
    }
    // A length code above 8 for 8 data bytes follows as "_X".
    if (data.size() >= 2 && data[data.size() - 2] == '_') {
        if (data.size() != 18 || Hex_Digit_Value(data.back()) < 9)
            return Malformed("length code suffix on fewer than 8 bytes");
        data.remove_suffix(2);
    }
    if (data.size() % 2 != 0) return Malformed("data is not whole bytes");
    // The limit of 16 digits keeps the writes below within the first 8 bytes of frame.data.
    if (data.size() > 16) return Malformed("more than 8 data bytes");
    for (std::size_t i = 0; i < data.size(); i += 2) {
        const int hi = Hex_Digit_Value(data[i]);
        const int lo = Hex_Digit_Value(data[i + 1]);
        if (hi < 0 || lo < 0) return Malformed("data is not hex");
        p.frame.data[i / 2] = static_cast<std::uint8_t>((hi << 4) | lo);
    }
    // An empty data part, as in "18FEF100#", gives a frame of length 0.
    p.frame.len = static_cast<std::uint8_t>(data.size() / 2);
    if (!Classify_Id(id_text, id, p)) return Malformed(p.why);
    return p;
}

// "ID  [N]  B0 B1 ..." (candump's screen format).
Parsed_Line Parse_Screen(std::string_view id_text, std::string_view rest, Parsed_Line p) {
    std::uint32_t id = 0;
    if (!Parse_Id(id_text, id)) return Malformed("identifier is not 1 to 8 hex digits");
    const std::string_view length = Token(rest);
    // The token right after the identifier must be "[N]", e.g. "[8]"; rest is then consumed token
    // by token.
    if (length.size() < 3 || length.front() != '[' || length.back() != ']') {
        return Malformed("no [length] after the identifier");
    }
    const std::string_view digits = length.substr(1, length.size() - 2);
    int n = 0;
    for (char c : digits) {
        // More than two digits is refused inside the loop. The loop always runs, since a token of
        // at least three characters leaves at least one digit between the brackets.
        if (c < '0' || c > '9' || digits.size() > 2) return Malformed("length is not a number");
        n = n * 10 + (c - '0');
    }
    // CAN FD lengths are printed with two digits.
    const bool fd = digits.size() == 2;
    if (fd ? n > 64 : n > 8) return Malformed("length too large");
    std::string_view first = Token(rest);
    if (first == "remote") {
        // Exactly the two tokens "remote request", with nothing after them.
        if (Token(rest) != "request" || !Token(rest).empty()) return Malformed("text after remote request");
        if (!Classify_Id(id_text, id, p)) return Malformed(p.why);
        if (p.kind == Line_Kind::Data) p.kind = Line_Kind::Remote;
        return p;
    }
    int count = 0;
    // Reads tokens until one is empty; on a line with no bytes the loop does not run, and n must
    // then be 0.
    for (std::string_view byte = first; !byte.empty(); byte = Token(rest)) {
        if (count == n) {
            // Error frames carry a trailing description with candump -e.
            if (byte == "ERRORFRAME" && (id & Error_Flag)) break;
            return Malformed("more data bytes than the length");
        }
        if (byte.size() != 2 || Hex_Digit_Value(byte[0]) < 0 || Hex_Digit_Value(byte[1]) < 0)
            return Malformed("data byte is not two hex digits");
        // CAN FD bytes are only checked, never stored; classic bytes go into frame.data by
        // position.
        if (!fd)
            p.frame.data[static_cast<std::size_t>(count)] =
                static_cast<std::uint8_t>((Hex_Digit_Value(byte[0]) << 4) | Hex_Digit_Value(byte[1]));
        ++count;
    }
    // A line that stops short, say "[8]" followed by three bytes, fails here.
    if (count != n) return Malformed("fewer data bytes than the length");
    if (fd) {
        p.kind = Line_Kind::Fd;
        return p;
    }
    p.frame.len = static_cast<std::uint8_t>(n);
    if (!Classify_Id(id_text, id, p)) return Malformed(p.why);
    return p;
}

}  // namespace

int Hex_Digit_Value(char c) {
    // The cast to unsigned char keeps a negative char, such as a byte of 0x80 or above where char
    // is signed, within the table's 0..255 index range.
    return Hex_Table[static_cast<unsigned char>(c)];
}

Parsed_Line Parse_Trace_Line(std::string_view line) {
    Parsed_Line p;
    std::string_view rest = line;
    std::string_view token = Token(rest);
    if (token.empty()) {
        p.kind = Line_Kind::Blank;
        return p;
    }
    // The time stamp is optional. When present it must parse, and the token after it is taken as
    // the interface name.
    if (token.front() == '(') {
        if (!Parse_Time(token, p.frame.time_us)) return Malformed("time stamp is not (seconds.fraction)");
        p.has_time = true;
        token = Token(rest);
    }
    // The interface name.
    if (token.empty()) return Malformed("no interface name");
    const std::string_view frame = Token(rest);
    if (frame.empty()) return Malformed("no frame after the interface name");
    // A '#' anywhere in the frame token selects the compact form. Otherwise the remaining tokens
    // are the screen form's length and bytes, and rest is handed over with them.
    if (frame.find('#') != std::string_view::npos) {
        // Some writers add the direction, R or T, after the frame.
        const std::string_view direction = Token(rest);
        if (!direction.empty() && direction != "R" && direction != "T") return Malformed("text after the frame");
        if (!Token(rest).empty()) return Malformed("text after the frame");
        return Parse_Compact(frame, p);
    }
    return Parse_Screen(frame, rest, p);
}

Trace_Reader::Trace_Reader(QIODevice& in, Trace_Reader_Options options)
    : lines_(in, options.max_line_length), options_(options) {}

// Seeding last_time_us_ lets a first line without a stamp take the saved time. Carrying format_
// and asc_ over keeps the format and ASC settings, which a reader starting past the first lines
// would not see again.
Trace_Reader::Trace_Reader(QIODevice& in, Trace_Reader_Options options, const Trace_Position& from)
    : lines_(in, options.max_line_length, from.line, from.offset),
      options_(options),
      last_time_us_(from.time_us),
      format_(from.format),
      asc_(from.asc) {}

Trace_Reader::Status Trace_Reader::Next(Can_Frame& frame) {
    for (;;) {
        std::string_view line;
        const Line_Reader::Status s = lines_.Next(line);
        if (s == Line_Reader::Status::End) return Status::End;
        if (s == Line_Reader::Status::Read_Error) {
            error_ = Error{QStringLiteral("cannot read past line %1").arg(lines_.Line_Number())};
            return Status::Failed;
        }
        Parsed_Line p;
        if (s == Line_Reader::Status::Too_Long) {
            // An over-long line is treated as malformed without being parsed; its error text is
            // built below from the limit, not from why.
            p = Malformed("");
        } else {
            // While the format is unknown, each line is offered to Detect_Trace_Format, and a line
            // it cannot place is parsed as candump.
            if (format_ == Trace_Format::Unknown) format_ = Detect_Trace_Format(line);
            if (format_ == Trace_Format::Asc) {
                // For a relative log, a line at 250000 µs that follows one at 1000000 µs ends up
                // at 1250000 µs.
                p = Parse_Asc_Line(line, asc_);
                // Relative time stamps count from the line before.
                if (p.has_time && asc_.relative) p.frame.time_us += last_time_us_;
            } else {
                p = Parse_Trace_Line(line);
            }
        }
        // The clock advances on every stamped line, skipped kinds included, so a later unstamped
        // data line takes the time of an 11-bit or error frame before it. A Malformed line never
        // carries a time, since Malformed builds a fresh result.
        if (p.has_time) last_time_us_ = p.frame.time_us;
        switch (p.kind) {
            case Line_Kind::Data:
                // Overwrites the frame's own time with the running clock. For a stamped line this
                // is the same value; for an unstamped one it is the previous stamp, or 0 at the
                // start.
                p.frame.time_us = last_time_us_;
                frame = p.frame;
                ++counts_.frames;
                return Status::Frame;
            case Line_Kind::Standard:
                ++counts_.standard;
                break;
            case Line_Kind::Remote:
                ++counts_.remote;
                break;
            case Line_Kind::Fd:
                ++counts_.fd;
                break;
            case Line_Kind::Error_Frame:
                ++counts_.error_frames;
                break;
            case Line_Kind::Blank:
                break;
            case Line_Kind::Comment:
                ++counts_.comments;
                break;
            case Line_Kind::Malformed:
                // With skip_bad, an over-long line is counted as bad too, and reading goes on.
                if (options_.skip_bad) {
                    ++counts_.bad_lines;
                    break;
                }
                if (s == Line_Reader::Status::Too_Long) {
                    error_ = Error{QStringLiteral("line %1: longer than %2 characters")
                                       .arg(lines_.Line_Number())
                                       .arg(options_.max_line_length)};
                } else {
                    // The message names the line number and the reason, and quotes at most the
                    // first 80 bytes of the line.
                    error_ = Error{
                        QStringLiteral("line %1: %2: %3")
                            .arg(lines_.Line_Number())
                            .arg(QLatin1String(p.why))
                            .arg(QString::fromUtf8(
                                line.data(), static_cast<qsizetype>(std::min<std::size_t>(line.size(), 80))))};
                }
                return Status::Failed;
        }
    }
}

Status Open_Trace_File(const QString& path, QFile& file) {
    return Open_Regular_File(path, file, std::numeric_limits<qint64>::max());
}

}  // namespace kt::replay
