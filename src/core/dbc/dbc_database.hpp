#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace kt::dbc {

enum class Byte_Order : std::uint8_t { Intel, Motorola };  // "@1" and "@0" in a signal line

// A raw value of a signal and the text a VAL_ line gives it.
struct Value_Text {
    double value = 0;
    QString text;
    bool operator==(const Value_Text&) const = default;
};

// Bytes [first, first + count) of a message's data.
struct Byte_Range {
    int first = 0;
    int count = 0;
    int Last() const { return first + count - 1; }
    bool operator==(const Byte_Range&) const = default;
};

// One SG_ line with what CM_, BA_ and VAL_ lines add to it. The fields are
// ordered so that the small ones share words: a large file holds tens of
// thousands of signals.
struct Signal {
    QString name;
    QString multiplexer;  // "", "M" or "m<n>" as written
    double factor = 1, offset = 0, minimum = 0, maximum = 0;
    QString unit;
    QStringList receivers;
    std::optional<std::int64_t> spn;  // BA_ "SPN"
    QString comment;                  // CM_ SG_
    std::vector<Value_Text> values;   // VAL_
    int start_bit = 0;                // as written: the LSB (Intel) or the MSB in sawtooth numbering (Motorola)
    int length = 0;                   // bits, 1..64
    int line = 0;                     // line of the SG_ in the file
    Byte_Order order = Byte_Order::Intel;
    bool is_signed = false;

    // The data bytes the signal's bits fall in.
    Byte_Range Bytes() const;
};

// One BO_ line with its signals and the attributes this program uses.
struct Message {
    std::uint32_t written_id = 0;  // the identifier as the file writes it (bit 31 = extended)
    std::uint32_t id = 0;          // without the extended flag: 11 or 29 bits
    bool extended = false;
    QString name;
    int dlc = 0;  // data bytes, more than 8 for a message sent by transport protocol
    QString transmitter;
    QString comment;                         // CM_ BO_
    QString frame_format;                    // VFrameFormat, by its enumeration name ("" when the file sets none)
    std::optional<std::int64_t> cycle_time;  // GenMsgCycleTime in ms, when set or defaulted
    std::vector<Signal> signal_list;
    int line = 0;

    // Fields of a 29-bit identifier (all 0 for an 11-bit one). `pgn`
    // includes the data page: DP * 65536 + PF * 256, plus PS when PF >= 240.
    int priority = 0, data_page = 0, pdu_format = 0, pdu_specific = 0, source_address = 0;
    std::uint32_t pgn = 0;

    // J1939 message: extended identifier, or VFrameFormat "J1939PG".
    bool Is_J1939() const;
    // PF < 240: PS is the destination address, not part of the PGN.
    bool Is_Pdu1() const { return pdu_format < 240; }
    // The PGN without the data page, as the frame tables store it.
    int Pgn_In_Page() const { return static_cast<int>(pgn & 0xFFFF); }
    // Why the message cannot become a table row (Refusal::None when it can).
    enum class Refusal { None, Not_J1939, No_Data, Too_Long };
    Refusal Import_Refusal() const;
    // Index of the signal called `wanted`, or -1.
    int Signal_Index(const QString& wanted) const;
};

// The span of bytes that the chosen signals cover together (from the lowest
// byte any of them touches to the highest). No signal: the whole message.
Byte_Range Covered_Bytes(const Message& message, const std::vector<int>& signal_indices);

// English wording of a refusal, for the command line and logs.
QString Refusal_Text(Message::Refusal refusal);

// The longest message the transport protocol carries, in bytes.
inline constexpr int Max_Message_Bytes = 1785;

struct Database {
    QString version;
    QStringList nodes;              // BU_
    std::vector<Message> messages;  // in file order
    QString encoding;               // "UTF-8" or "Windows-1252"

    // Messages named `name`, or when `key` is a number, whose PGN (data page
    // included) is that number.
    std::vector<const Message*> Find(const QString& key) const;
};

}  // namespace kt::dbc
