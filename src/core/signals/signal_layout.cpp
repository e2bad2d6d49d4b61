#include "core/signals/signal_layout.hpp"

#include <QLocale>

#include <cmath>

namespace kt::sig {

int Lsb_Position(const dbc::Signal& signal) {
    if (signal.order == dbc::Byte_Order::Intel) {
        return signal.start_bit;
    }
    int position = signal.start_bit;
    for (int i = 1; i < signal.length; ++i) {
        // Down through the byte; from bit 0 on to bit 7 of the next byte.
        position = position % 8 == 0 ? position + 15 : position - 1;
    }
    return position;
}

int More_Significant(int position, dbc::Byte_Order order) {
    if (order == dbc::Byte_Order::Intel) {
        return position + 1;
    }
    return position % 8 == 7 ? position - 15 : position + 1;
}

std::optional<std::uint64_t> Read_Raw(std::span<const std::uint8_t> data, int lsb, int bits,
                                      dbc::Byte_Order order) {
    if (bits < 1 || bits > 64) {
        return std::nullopt;
    }
    std::uint64_t raw = 0;
    int position = lsb;
    for (int i = 0; i < bits; ++i) {
        if (position < 0 || static_cast<std::size_t>(position / 8) >= data.size()) {
            return std::nullopt;
        }
        const unsigned bit = (data[static_cast<std::size_t>(position / 8)] >> (position % 8)) & 1u;
        raw |= std::uint64_t{bit} << i;
        position = More_Significant(position, order);
    }
    return raw;
}

Range_Kind Ranges_Of(int bits, bool is_signed) {
    if (is_signed) {
        return Range_Kind::None;
    }
    if (bits == 8 || bits == 16 || bits == 32) {
        return Range_Kind::Bytes;
    }
    if (bits == 2 || bits == 4) {
        return Range_Kind::Discrete;
    }
    return Range_Kind::None;
}

Value_State State_Of(std::uint64_t raw, int bits, bool is_signed) {
    switch (Ranges_Of(bits, is_signed)) {
        case Range_Kind::None:
            return Value_State::Valid;
        case Range_Kind::Discrete: {
            const std::uint64_t all = (std::uint64_t{1} << bits) - 1;  // 11 or 1111
            if (raw == all) return Value_State::Not_Available;
            if (raw == all - 1) return Value_State::Error;
            return Value_State::Valid;
        }
        case Range_Kind::Bytes: {
            const std::uint64_t top = raw >> (bits - 8);
            if (top <= 0xFA) return Value_State::Valid;
            if (top <= 0xFD) return Value_State::Reserved;  // FB parameter-specific, FC-FD reserved
            if (top == 0xFE) return Value_State::Error;
            return Value_State::Not_Available;
        }
    }
    return Value_State::Valid;
}

QString State_Word(Value_State state) {
    switch (state) {
        case Value_State::Valid:
            return QStringLiteral("valid");
        case Value_State::Reserved:
            return QStringLiteral("reserved");
        case Value_State::Error:
            return QStringLiteral("error");
        case Value_State::Not_Available:
            return QStringLiteral("not available");
        case Value_State::Not_Received:
            return QStringLiteral("not received");
    }
    return {};
}

namespace {

std::int64_t Signed_Of(std::uint64_t raw, int bits) {
    if (bits >= 64) {
        return static_cast<std::int64_t>(raw);
    }
    const std::uint64_t sign = std::uint64_t{1} << (bits - 1);
    if ((raw & sign) == 0) {
        return static_cast<std::int64_t>(raw);
    }
    // Two's complement: the value minus 2^bits, done without overflow.
    return -static_cast<std::int64_t>((~raw & (sign - 1)) + 1);
}

}  // namespace

QString Raw_Text(std::uint64_t raw, int bits, bool is_signed) {
    return is_signed ? QString::number(Signed_Of(raw, bits)) : QString::number(raw);
}

double Physical_Value(std::uint64_t raw, int bits, bool is_signed, double factor, double offset) {
    const double r = is_signed ? static_cast<double>(Signed_Of(raw, bits)) : static_cast<double>(raw);
    return r * factor + offset;
}

QString Plain_Number(double value) {
    if (!std::isfinite(value)) {
        return QString::number(value);
    }
    if (value == 0) {
        return QStringLiteral("0");  // also for -0
    }
    // Fifteen significant digits, what a double holds for sure: a scaled
    // value such as 3 * 1e-9 shows as 0.000000003, not with the binary
    // rounding of the product in its last digits.
    const double rounded = QString::number(value, 'g', 15).toDouble();
    return QString::number(rounded, 'f', QLocale::FloatingPointShortest);
}

QString Value_Text(std::uint64_t raw, int bits, bool is_signed, double factor, double offset) {
    if (factor == 1 && offset == 0) {
        return Raw_Text(raw, bits, is_signed);
    }
    return Plain_Number(Physical_Value(raw, bits, is_signed, factor, offset));
}

Range_Texts Ranges_Text(int bits, bool is_signed) {
    Range_Texts t;
    switch (Ranges_Of(bits, is_signed)) {
        case Range_Kind::None:
            break;
        case Range_Kind::Discrete:
            t.error = bits == 2 ? QStringLiteral("10b") : QStringLiteral("1110b");
            t.not_available = bits == 2 ? QStringLiteral("11b") : QStringLiteral("1111b");
            break;
        case Range_Kind::Bytes: {
            const int rest = (bits - 8) / 4;  // hex digits below the top byte
            const auto range = [&](int from, int to) {
                if (rest == 0 && from == to) {
                    return QStringLiteral("%1").arg(from, 2, 16, QLatin1Char('0')).toUpper();
                }
                return QStringLiteral("%1%2-%3%4")
                    .arg(from, 2, 16, QLatin1Char('0'))
                    .arg(QString(rest, QLatin1Char('0')))
                    .arg(to, 2, 16, QLatin1Char('0'))
                    .arg(QString(rest, QLatin1Char('F')))
                    .toUpper();
            };
            t.reserved = range(0xFB, 0xFD);
            t.error = range(0xFE, 0xFE);
            t.not_available = range(0xFF, 0xFF);
            break;
        }
    }
    return t;
}

}  // namespace kt::sig
