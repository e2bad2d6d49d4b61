#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

namespace kt {

// The integer-text rule used by every window and document reader:
// optional leading blanks, an optional "+" or "-", then either decimal digits
// only, or hexadecimal digits only after one of the prefixes "$", "x", "X",
// "0x", "0X". The value must fit in a signed 32-bit integer. Anything after
// the number (a trailing blank included), an empty text, a lone sign or a
// lone prefix makes the conversion fail.
std::optional<std::int32_t> Try_Str_To_Int(const QString& text);

// The same rule on UTF-8 text, read in place: every character the rule
// accepts is ASCII, so any other byte makes the conversion fail exactly as
// the character it belongs to does.
std::optional<std::int32_t> Try_Text_To_Int(std::string_view text);

// The same on text that ends at its first NUL byte, as XML parsers hand
// attribute values over; short plain decimals are read without measuring
// the text first.
std::optional<std::int32_t> Try_C_Text_To_Int(const char* text);

// The same rule, yielding `fallback` when the text does not convert.
std::int32_t Str_To_Int(const QString& text, std::int32_t fallback);

}  // namespace kt
