#pragma once

#include "core/dbc/dbc_database.hpp"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace kt::sig {

// Bit positions count byte * 8 + bit, bit 0 being the least significant bit
// of a byte, in a message or in an array alike.

// The position of a signal's least significant bit in its message. Intel:
// the start bit itself. Motorola: the start bit is the most significant bit
// in sawtooth numbering, and the bits run down through each byte and on to
// bit 7 of the next byte.
int Lsb_Position(const dbc::Signal& signal);

// The next more significant bit after `position` for the byte order.
int More_Significant(int position, dbc::Byte_Order order);

// The raw bits of a signal of `bits` (1..64) bits whose least significant
// bit is at `lsb`, read from `data`; nullopt when a bit lies past the end.
std::optional<std::uint64_t> Read_Raw(std::span<const std::uint8_t> data, int lsb, int bits,
                                      dbc::Byte_Order order);

// What a raw value means by the J1939 ranges.
enum class Value_State { Valid, Reserved, Error, Not_Available, Not_Received };

// The ranges that apply to a signal: unsigned signals of 8, 16 and 32 bits
// (valid up to FA.., FB.. parameter-specific, FC..-FD.. reserved, FE..
// error, FF.. not available), unsigned 2-bit (10 error, 11 not available)
// and 4-bit (1110 error, 1111 not available) discretes. Others have none.
enum class Range_Kind { None, Bytes, Discrete };
Range_Kind Ranges_Of(int bits, bool is_signed);

// The state of an unsigned raw value of a signal.
Value_State State_Of(std::uint64_t raw, int bits, bool is_signed);

// "valid", "reserved", "error", "not available", "not received".
QString State_Word(Value_State state);

// The raw value as a decimal integer: sign-extended for a signed signal.
QString Raw_Text(std::uint64_t raw, int bits, bool is_signed);

// raw * factor + offset as a plain decimal number: no exponent, no
// thousands separator, no trailing zeros, rounded to 15 significant digits
// (what a double carries for sure). With factor 1 and offset 0 the raw integer itself, so
// that 64-bit values stay exact.
QString Value_Text(std::uint64_t raw, int bits, bool is_signed, double factor, double offset);
double Physical_Value(std::uint64_t raw, int bits, bool is_signed, double factor, double offset);

// A number (factor, offset, minimum, maximum) in the same plain form.
QString Plain_Number(double value);

// The error and not-available ranges of a signal as raw hex ranges, for the
// report: e.g. "FE00-FEFF" and "FF00-FFFF"; empty when none apply.
struct Range_Texts {
    QString reserved, error, not_available;
};
Range_Texts Ranges_Text(int bits, bool is_signed);

}  // namespace kt::sig
