#pragma once

#include "core/documents/receive_table.hpp"
#include "core/documents/transmit_table.hpp"

#include <QString>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kt::j1939 {

// How many bytes one frame-table row moves between the CAN frame and the
// EtherNet/IP array, by the rules of the frame image. The compiler builds
// its records from this, so the offsets shown anywhere are the image's.
struct Row_Bytes {
    std::uint16_t start_byte = 0;  // Start_Byte of the record
    std::uint16_t num_byte = 0;    // Num_Byte of the record
    std::uint32_t advance = 0;     // what the running offset grows by (32-bit, wrapping)
    bool tp = false;               // TP_Flag of the record
};

// A receive row: with TP exactly "Y", Start and Count as numbers (0 when not
// a number); otherwise Start and Count when both are numbers, else the whole
// 8-byte frame. A missing attribute reads as an empty text.
Row_Bytes Receive_Row_Bytes(const QString& tp, const QString& tp_start, const QString& tp_nbyte);
// The same on UTF-8 attribute texts read in place.
Row_Bytes Receive_Row_Bytes(std::string_view tp, std::string_view tp_start, std::string_view tp_nbyte);
Row_Bytes Receive_Row_Bytes(const Receive_Row& row);

// A transmit row: the byte count (8 when not a number); more than 8 go by
// the transport protocol.
Row_Bytes Transmit_Row_Bytes(const QString& tp_numbyte);
Row_Bytes Transmit_Row_Bytes(std::string_view tp_numbyte);
Row_Bytes Transmit_Row_Bytes(const Transmit_Row& row);

// The running data offset of one half of the frame image: it starts at 0
// and grows by each row's advance in 32-bit unsigned arithmetic.
class Running_Offset {
public:
    // The offset of the next row, then moves past it.
    std::uint32_t Place(const Row_Bytes& bytes) {
        const std::uint32_t at = next_;
        next_ += bytes.advance;
        return at;
    }
    std::uint32_t Next() const { return next_; }

private:
    std::uint32_t next_ = 0;
};

// Where one row lands in its array.
struct Row_Place {
    int row = 0;              // 1-based row number
    std::uint32_t first = 0;  // running offset of the row's first byte
    Row_Bytes bytes;
    bool fits = true;  // first + num_byte <= the array size

    // Data_Offset as the image holds it (the low 16 bits).
    std::uint16_t Data_Offset() const { return static_cast<std::uint16_t>(first); }
    // The last byte; only meaningful when num_byte > 0.
    std::uint32_t Last() const { return first + bytes.num_byte - 1u; }
    // "24..31", or an empty text for a row that takes no byte.
    QString Range_Text() const;
};

// The places of the rows before the table's end (the first row with an
// empty PGN), against an array of `array_size` bytes (Eth_NumByte_IN or
// Eth_NumByte_OUT). Works for any number of rows.
std::vector<Row_Place> Place_Receive_Rows(std::span<const Receive_Row> rows, int array_size);
std::vector<Row_Place> Place_Transmit_Rows(std::span<const Transmit_Row> rows, int array_size);

// Index (0-based) of the first row with an empty PGN, or rows.size().
template <typename Row>
std::size_t Rows_Before_End(std::span<const Row> rows) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].PGN.isEmpty()) {
            return r;
        }
    }
    return rows.size();
}

}  // namespace kt::j1939
