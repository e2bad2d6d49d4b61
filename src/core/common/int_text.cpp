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

}  // namespace

std::optional<std::int32_t> Try_Str_To_Int(const QString& text) {
    return Convert(text.size(), [&text](qsizetype i) { return static_cast<char32_t>(text[i].unicode()); });
}

std::optional<std::int32_t> Try_Text_To_Int(std::string_view text) {
    // Most numbers in the documents are a few plain decimal digits: read
    // those at once. Nine digits always fit; anything else takes the rule.
    if (!text.empty() && text.size() <= 9) {
        std::int32_t value = 0;
        std::size_t i = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
        if (i == text.size()) return value;
    }
    // Bytes of 0x80 and above stay above every character the rule accepts.
    return Convert(static_cast<qsizetype>(text.size()), [text](qsizetype i) {
        return static_cast<char32_t>(static_cast<unsigned char>(text[static_cast<std::size_t>(i)]));
    });
}

std::optional<std::int32_t> Try_C_Text_To_Int(const char* text) {
    // The same short-decimal shortcut, without measuring the text first.
    std::int32_t value = 0;
    std::size_t i = 0;
    for (; i < 9 && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    if (i > 0 && text[i] == '\0') return value;
    return Try_Text_To_Int(std::string_view(text));
}

std::int32_t Str_To_Int(const QString& text, std::int32_t fallback) {
    return Try_Str_To_Int(text).value_or(fallback);
}

}  // namespace kt
