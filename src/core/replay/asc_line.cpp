#include "core/replay/asc_line.hpp"

#include "core/replay/line_reader.hpp"
#include "core/replay/output_values.hpp"

namespace kt::replay {

namespace {

constexpr std::uint32_t Max_Standard_Id = 0x7FF;

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Same_Word(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != lower[i]) return false;
    }
    return true;
}

int Digit(char c, bool decimal) {
    if (c >= '0' && c <= '9') return c - '0';
    if (decimal) return -1;
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A number of up to `max_digits` digits in the log's base, at most `limit`.
bool Parse_Number(std::string_view s, bool decimal, std::uint32_t limit, std::uint32_t& value) {
    const std::size_t max_digits = decimal ? 10 : 8;
    if (s.empty() || s.size() > max_digits) return false;
    std::uint64_t v = 0;
    for (char c : s) {
        const int d = Digit(c, decimal);
        if (d < 0) return false;
        v = v * (decimal ? 10 : 16) + static_cast<std::uint64_t>(d);
    }
    if (v > limit) return false;
    value = static_cast<std::uint32_t>(v);
    return true;
}

bool All_Digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// A time stamp as the log writes it: digits, a point and digits.
bool Is_Time(std::string_view s) {
    const std::size_t point = s.find('.');
    return point != std::string_view::npos && point > 0 && All_Digits(s.substr(0, point)) &&
           (point + 1 == s.size() || All_Digits(s.substr(point + 1)));
}

bool Header_Word(std::string_view first, std::string_view second) {
    if (first.substr(0, 2) == "//") return true;
    if (Same_Word(first, "date") || Same_Word(first, "base")) return true;
    if (Same_Word(first, "internal") || Same_Word(first, "no"))
        return Same_Word(second, "internal") || Same_Word(second, "events");
    return (Same_Word(first, "begin") || Same_Word(first, "end")) && Same_Word(second, "triggerblock");
}

Parsed_Line Kind(Line_Kind kind, const char* why = "") {
    Parsed_Line p;
    p.kind = kind;
    p.why = why;
    return p;
}

// "base hex|dec  timestamps absolute|relative".
Parsed_Line Base_Line(std::string_view rest, Asc_Settings& settings) {
    const std::string_view base = Token(rest);
    if (!Same_Word(base, "hex") && !Same_Word(base, "dec"))
        return Kind(Line_Kind::Malformed, "base is not hex or dec");
    Asc_Settings s;
    s.decimal = Same_Word(base, "dec");
    const std::string_view word = Token(rest);
    if (!word.empty()) {
        const std::string_view how = Token(rest);
        if (!Same_Word(word, "timestamps") || !(Same_Word(how, "absolute") || Same_Word(how, "relative")))
            return Kind(Line_Kind::Malformed, "timestamps are not absolute or relative");
        s.relative = Same_Word(how, "relative");
    }
    settings = s;
    return Kind(Line_Kind::Comment);
}

// "<id>[x] Rx|Tx d <dlc> <bytes...> [fields...]" after the channel.
Parsed_Line Frame_Line(std::string_view id_text, std::string_view rest, const Asc_Settings& settings,
                       Parsed_Line p) {
    const bool extended = !id_text.empty() && Lower(id_text.back()) == 'x';
    if (extended) id_text.remove_suffix(1);
    std::uint32_t id = 0;
    if (!Parse_Number(id_text, settings.decimal, extended ? Max_Extended_Id : Max_Standard_Id, id))
        return Kind(Line_Kind::Malformed, extended ? "identifier is not 29 bits" : "identifier is not 11 bits");
    Token(rest);  // Rx or Tx, already seen
    const std::string_view type = Token(rest);
    const bool remote = Same_Word(type, "r");
    if (!remote && !Same_Word(type, "d")) return Kind(Line_Kind::Malformed, "frame type is not d or r");
    if (!remote) {
        std::uint32_t dlc = 0;
        if (!Parse_Number(Token(rest), settings.decimal, 15, dlc))
            return Kind(Line_Kind::Malformed, "length code is not 0 to 15");
        // A classic frame carries 8 bytes at most, whatever its code says.
        const std::uint32_t n = dlc > 8 ? 8 : dlc;
        for (std::uint32_t k = 0; k < n; ++k) {
            std::uint32_t byte = 0;
            const std::string_view b = Token(rest);
            if (b.empty()) return Kind(Line_Kind::Malformed, "fewer data bytes than the length");
            if (!Parse_Number(b, settings.decimal, 255, byte) || (!settings.decimal && b.size() > 2))
                return Kind(Line_Kind::Malformed, "data byte is not a byte");
            p.frame.data[k] = static_cast<std::uint8_t>(byte);
        }
        p.frame.len = static_cast<std::uint8_t>(n);
    }
    if (!extended) {
        p.kind = Line_Kind::Standard;
        return p;
    }
    p.frame.id = id;
    p.kind = remote ? Line_Kind::Remote : Line_Kind::Data;
    return p;
}

}  // namespace

Trace_Format Detect_Trace_Format(std::string_view first_line) {
    std::string_view rest = first_line;
    const std::string_view first = Token(rest);
    if (first.empty()) return Trace_Format::Unknown;
    if (first.front() == '(') return Trace_Format::Candump;
    const std::string_view second = Token(rest);
    if (Header_Word(first, second)) return Trace_Format::Asc;
    if (Is_Time(first) && !second.empty()) return Trace_Format::Asc;
    return Trace_Format::Candump;
}

Parsed_Line Parse_Asc_Line(std::string_view line, Asc_Settings& settings) {
    std::string_view rest = line;
    const std::string_view first = Token(rest);
    if (first.empty()) return Kind(Line_Kind::Blank);
    if (!Is_Time(first)) {
        std::string_view after = rest;
        const std::string_view second = Token(after);
        if (!Header_Word(first, second)) return Kind(Line_Kind::Malformed, "not a line of a Vector ASC log");
        if (Same_Word(first, "base")) return Base_Line(rest, settings);
        return Kind(Line_Kind::Comment);
    }
    Parsed_Line p;
    if (!Parse_Seconds(first, p.frame.time_us)) return Kind(Line_Kind::Malformed, "time stamp is too large");
    p.has_time = true;
    const std::string_view channel = Token(rest);
    if (Same_Word(channel, "canfd")) {
        // "CANFD <channel> Rx|Tx <id> ..." or "... ErrorFrame".
        std::string_view fields = rest;
        Token(fields);
        Token(fields);
        p.kind = Same_Word(Token(fields), "errorframe") ? Line_Kind::Error_Frame : Line_Kind::Fd;
        return p;
    }
    if (!All_Digits(channel)) {
        p.kind = Line_Kind::Comment;  // an event of the analyser
        return p;
    }
    const std::string_view id_text = Token(rest);
    if (Same_Word(id_text, "errorframe")) {
        p.kind = Line_Kind::Error_Frame;
        return p;
    }
    std::string_view fields = rest;
    const std::string_view direction = Token(fields);
    if (!Same_Word(direction, "rx") && !Same_Word(direction, "tx")) {
        p.kind = Line_Kind::Comment;  // a status or statistics line of the channel
        return p;
    }
    return Frame_Line(id_text, rest, settings, p);
}

}  // namespace kt::replay
