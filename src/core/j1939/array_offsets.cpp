/*
 * Works out how many bytes each receive or transmit row moves and where it lands in its
 * EtherNet/IP array. Text cells are parsed into optional numbers, and the receive or transmit rule
 * turns them into a Row_Bytes. Place_Rows then runs one Running_Offset over the rows before the
 * table's end, so each row starts where the previous row's advance left off. Each place also
 * records whether the row's bytes stay within the array size.
 */
#include "core/j1939/array_offsets.hpp"

#include "core/common/int_text.hpp"

namespace kt::j1939 {

namespace {

constexpr std::int32_t Frame_Bytes = 8;

std::uint16_t U16(std::int32_t v) {
    return static_cast<std::uint16_t>(v);
}

// Serves both tables; bytes_of supplies the receive or transmit rule. A fresh Running_Offset
// starts at 0 on each call, so the two arrays are placed independently.
template <typename Row, typename Bytes_Of>
std::vector<Row_Place> Place_Rows(std::span<const Row> rows, int array_size, Bytes_Of bytes_of) {
    std::vector<Row_Place> places;
    const std::size_t end = Rows_Before_End(rows);
    places.reserve(end);
    Running_Offset offset;
    for (std::size_t r = 0; r < end; ++r) {
        Row_Place p;
        p.row = static_cast<int>(r) + 1;
        p.bytes = bytes_of(rows[r]);
        // The next row starts at first + advance, which differs from first + num_byte when the
        // count doesn't fit 16 bits. A count of 70000 advances by 70000 while num_byte holds 4464.
        p.first = offset.Place(p.bytes);
        // The sum is taken in 64 bits so that a first near 2^32 cannot wrap. For example, first 24
        // and num_byte 8 fit an array of 32 (32 <= 32) but not one of 31.
        p.fits = std::int64_t{p.first} + p.bytes.num_byte <= std::int64_t{array_size};
        places.push_back(p);
    }
    return places;
}

}  // namespace

namespace {

// The receive rule on converted texts: `tp_y` when TP is exactly "Y".
Row_Bytes Receive_Bytes(bool tp_y, std::optional<std::int32_t> tp_start, std::optional<std::int32_t> tp_nbyte) {
    Row_Bytes b;
    if (tp_y) {
        b.tp = true;
        // With TP, a missing or non-number start or count becomes 0, so such a row may take no
        // byte and advance nothing.
        b.start_byte = U16(tp_start.value_or(0));
        b.num_byte = U16(tp_nbyte.value_or(0));
        // The offset grows by the 16-bit count the record holds.
        b.advance = b.num_byte;
        return b;
    }
    // Because -1 marks a non-number, a cell that actually reads -1 is handled like a missing one.
    const std::int32_t start = tp_start.value_or(-1);
    const std::int32_t count = tp_nbyte.value_or(-1);
    if (start == -1 || count == -1) {
        // A frame without usable bounds is taken whole: one CAN frame.
        b.num_byte = Frame_Bytes;
        b.advance = Frame_Bytes;
        return b;
    }
    b.start_byte = U16(start);
    b.num_byte = U16(count);
    b.advance = static_cast<std::uint32_t>(count);
    return b;
}

Row_Bytes Transmit_Bytes(std::optional<std::int32_t> tp_numbyte) {
    Row_Bytes b;
    // TP is set only above 8 bytes. A count of exactly 8, or a missing count, is one frame without
    // TP.
    const std::int32_t count = tp_numbyte.value_or(Frame_Bytes);
    b.tp = count > Frame_Bytes;
    b.num_byte = U16(count);
    b.advance = static_cast<std::uint32_t>(count);
    return b;
}

}  // namespace

Row_Bytes Receive_Row_Bytes(const QString& tp, const QString& tp_start, const QString& tp_nbyte) {
    // The comparison is exact and case-sensitive, so "y" or " Y" counts as no TP.
    return Receive_Bytes(tp == QLatin1String("Y"), Try_Str_To_Int(tp_start), Try_Str_To_Int(tp_nbyte));
}

Row_Bytes Receive_Row_Bytes(std::string_view tp, std::string_view tp_start, std::string_view tp_nbyte) {
    return Receive_Bytes(tp == "Y", Try_Text_To_Int(tp_start), Try_Text_To_Int(tp_nbyte));
}

Row_Bytes Receive_Row_Bytes(const Receive_Row& row) {
    return Receive_Row_Bytes(row.TP, row.TP_Start, row.TP_NByte);
}

Row_Bytes Transmit_Row_Bytes(const QString& tp_numbyte) {
    return Transmit_Bytes(Try_Str_To_Int(tp_numbyte));
}

Row_Bytes Transmit_Row_Bytes(std::string_view tp_numbyte) {
    return Transmit_Bytes(Try_Text_To_Int(tp_numbyte));
}

Row_Bytes Transmit_Row_Bytes(const Transmit_Row& row) {
    return Transmit_Row_Bytes(row.TP_NumByte);
}

QString Row_Place::Range_Text() const {
    // A row of zero bytes gets no range, because Last() would be first - 1.
    if (bytes.num_byte == 0) {
        return {};
    }
    return QStringLiteral("%1..%2").arg(first).arg(Last());
}

std::vector<Row_Place> Place_Receive_Rows(std::span<const Receive_Row> rows, int array_size) {
    return Place_Rows(rows, array_size, [](const Receive_Row& r) { return Receive_Row_Bytes(r); });
}

std::vector<Row_Place> Place_Transmit_Rows(std::span<const Transmit_Row> rows, int array_size) {
    return Place_Rows(rows, array_size, [](const Transmit_Row& r) { return Transmit_Row_Bytes(r); });
}

}  // namespace kt::j1939
