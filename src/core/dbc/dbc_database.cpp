/*
 * Derives byte positions, J1939 eligibility and lookups from the parsed DBC model. A signal's
 * start bit and length become the bytes it occupies, and Covered_Bytes joins several of those into
 * one span. A message's extended flag and frame format decide whether it is J1939, and
 * Import_Refusal adds the length limits to say whether it can become a table row; Refusal_Text
 * words that verdict. Find searches the database by name or by PGN.
 */
#include "core/dbc/dbc_database.hpp"

#include "core/common/int_text.hpp"

#include <algorithm>

namespace kt::dbc {

Byte_Range Signal::Bytes() const {
    int first_bit = start_bit;
    if (order == Byte_Order::Motorola) {
        // Sawtooth numbering: bit 7 of byte 0 is the first bit on the wire;
        // count positions in wire order, so the MSB and the following bits
        // run straight on into the next bytes.
        first_bit = (start_bit / 8) * 8 + (7 - start_bit % 8);
    }
    // Motorola example: start bit 4, length 12 gives first_bit 0*8 + (7-4) = 3, last_bit 14, so
    // {0, 2}. Intel example: start bit 12, length 8 gives last_bit 19, so bytes 1..2, {1, 2}. The
    // max keeps a zero length at one byte rather than a count of zero.
    const int last_bit = first_bit + std::max(length, 1) - 1;
    return Byte_Range{first_bit / 8, last_bit / 8 - first_bit / 8 + 1};
}

bool Message::Is_J1939() const {
    return extended || frame_format == QLatin1String("J1939PG");
}

Message::Refusal Message::Import_Refusal() const {
    // The checks run in this order, so a message that is not J1939 reports Not_J1939 even when its
    // length is also out of range.
    if (!Is_J1939()) {
        return Refusal::Not_J1939;
    }
    if (dlc < 1) {
        return Refusal::No_Data;
    }
    if (dlc > Max_Message_Bytes) {
        return Refusal::Too_Long;
    }
    return Refusal::None;
}

int Message::Signal_Index(const QString& wanted) const {
    // A linear scan that returns the first match, so with repeated names the earlier signal wins.
    for (std::size_t i = 0; i < signal_list.size(); ++i) {
        if (signal_list[i].name == wanted) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QString Refusal_Text(Message::Refusal refusal) {
    switch (refusal) {
        case Message::Refusal::None:
            return {};
        case Message::Refusal::Not_J1939:
            return QStringLiteral("standard 11-bit identifier, not a J1939 message");
        case Message::Refusal::No_Data:
            return QStringLiteral("the message has no data bytes");
        case Message::Refusal::Too_Long:
            return QStringLiteral("longer than %1 bytes, more than the transport protocol carries")
                .arg(Max_Message_Bytes);
    }
    // Reached only for a value outside the named enumerators.
    return {};
}

// Out-of-range indices are skipped. If none is left, the whole message is the result. Example:
// signals on bytes {1, 2} and {4, 1} give first 1 and last 4, so {1, 4}. Byte 3 in the gap is
// included.
Byte_Range Covered_Bytes(const Message& message, const std::vector<int>& signal_indices) {
    int first = -1;
    int last = -1;
    for (int i : signal_indices) {
        if (i < 0 || i >= static_cast<int>(message.signal_list.size())) {
            continue;
        }
        const Byte_Range r = message.signal_list[static_cast<std::size_t>(i)].Bytes();
        first = first < 0 ? r.first : std::min(first, r.first);
        last = std::max(last, r.Last());
    }
    if (first < 0) {
        return Byte_Range{0, message.dlc};
    }
    return Byte_Range{first, last - first + 1};
}

// When the key parses as an integer, only J1939 messages whose PGN equals it match, and names are
// not compared at all. Example: "65262" matches by PGN even if a message is named "65262". A
// negative number never matches, because the PGN is unsigned.
std::vector<const Message*> Database::Find(const QString& key) const {
    std::vector<const Message*> found;
    const std::optional<std::int32_t> number = Try_Str_To_Int(key);
    for (const Message& m : messages) {
        const bool match = number ? (m.Is_J1939() && static_cast<std::int64_t>(m.pgn) == *number) : m.name == key;
        if (match) {
            found.push_back(&m);
        }
    }
    return found;
}

}  // namespace kt::dbc
