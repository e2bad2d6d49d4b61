#include "core/common/int_text.hpp"

#include <limits>

namespace kt {

namespace {

int Digit_Value(char32_t u, int base) {
    int v = -1;
    if (u >= '0' && u <= '9') {
        v = static_cast<int>(u - '0');
    } else if (u >= 'a' && u <= 'f') {
        v = static_cast<int>(u - 'a') + 10;
    } else if (u >= 'A' && u <= 'F') {
        v = static_cast<int>(u - 'A') + 10;
    }
    return v < base ? v : -1;
}

// The rule over `n` code units read by `at(i)`, for UTF-16 and UTF-8 alike.
template <class At>
std::optional<std::int32_t> Convert(qsizetype n, At at) {
    qsizetype i = 0;
    while (i < n && at(i) == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < n && (at(i) == '+' || at(i) == '-')) {
        negative = at(i) == '-';
        ++i;
    }
    int base = 10;
    if (i < n && at(i) == '$') {
        base = 16;
        ++i;
    } else if (i < n && (at(i) == 'x' || at(i) == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && at(i) == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == n) {
        return std::nullopt;  // empty, lone sign or lone prefix
    }
    // Accumulate the magnitude in 64 bits and stop as soon as it can no
    // longer fit, so long digit strings cannot overflow.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (; i < n; ++i) {
        const int d = Digit_Value(at(i), base);
        if (d < 0) {
            return std::nullopt;
        }
        value = value * base + d;
        if (value > limit) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

// Most numbers in the documents are a few plain decimal digits, read at
// once before the rule. Nine digits always fit.
constexpr std::size_t Short_Decimal_Digits = 9;

// Reads the plain decimal digits at the start of `text`, at most `most` of
// them, into `value`; returns how many it read.
std::size_t Leading_Digits(const char* text, std::size_t most, std::int32_t& value) {
    std::size_t i = 0;
    for (; i < most && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    return i;
}

// The rule over UTF-8 bytes: bytes of 0x80 and above stay above every
// character the rule accepts.
std::optional<std::int32_t> Convert_Bytes(std::string_view text) {
    return Convert(static_cast<qsizetype>(text.size()), [text](qsizetype i) {
        return static_cast<char32_t>(static_cast<unsigned char>(text[static_cast<std::size_t>(i)]));
    });
}

}  // namespace

std::optional<std::int32_t> Try_Str_To_Int(const QString& text) {
    return Convert(text.size(), [&text](qsizetype i) { return static_cast<char32_t>(text[i].unicode()); });
}

std::optional<std::int32_t> Try_Text_To_Int(std::string_view text) {
    if (!text.empty() && text.size() <= Short_Decimal_Digits) {
        std::int32_t value = 0;
        if (Leading_Digits(text.data(), text.size(), value) == text.size()) return value;
    }
    return Convert_Bytes(text);
}

std::optional<std::int32_t> Try_C_Text_To_Int(const char* text) {
    // The shortcut without measuring the text first: a NUL right after the
    // digits ends it.
    std::int32_t value = 0;
    const std::size_t digits = Leading_Digits(text, Short_Decimal_Digits, value);
    if (digits > 0 && text[digits] == '\0') return value;
    return Convert_Bytes(std::string_view(text));
}

std::int32_t Str_To_Int(const QString& text, std::int32_t fallback) {
    return Try_Str_To_Int(text).value_or(fallback);
}

}  // namespace kt
