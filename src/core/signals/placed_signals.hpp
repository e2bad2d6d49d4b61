#pragma once

#include "core/dbc/dbc_database.hpp"
#include "core/j1939/data_map.hpp"
#include "core/signals/signal_files.hpp"
#include "core/signals/signal_layout.hpp"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kt {
class Text_Table;
}

namespace kt::sig {

enum class Array_Kind {
    Input,
    Output
};  // receive rows fill the input array, transmit rows read the output array

enum class Capture { Captured, Partly, Not_Captured };

// Why a signal is not wholly in its array.
enum class Cut {
    None,
    Outside_Window,     // bytes outside Start_Byte .. Start_Byte + Num_Byte - 1 (or past the frame's 8 bytes)
    Past_Array_End,     // bytes past the end of the array
    Longer_Than_Frame,  // a message of more than 8 bytes on a row without TP
};

// One signal of a DBC message placed in an array through one row. This is
// everything a program reading or writing the array needs: where the bits
// are, how they are ordered, and how raw becomes a value.
struct Placed_Signal {
    Array_Kind array = Array_Kind::Input;
    int row = 0;            // 1-based row of the frame table
    std::uint32_t pgn = 0;  // the row's PGN, data page included (DP * 65536 + PGN)
    int sa = -1;            // the row's source address (-1 when the cell is not a number)
    QString file;           // the DBC file in the signals folder
    QString message;
    QString name;
    std::optional<std::int64_t> spn;
    int bits = 0;  // 1..64
    dbc::Byte_Order order = dbc::Byte_Order::Intel;
    bool is_signed = false;
    double factor = 1, offset = 0, minimum = 0, maximum = 0;
    QString unit;
    Range_Kind ranges = Range_Kind::None;

    // In the message: the bytes the signal covers and its LSB bit position.
    int message_first = 0, message_last = 0, message_lsb = 0;

    Capture capture = Capture::Not_Captured;
    Cut cut = Cut::None;
    // In the array, when captured: the bytes covered and the bit position
    // of the least significant bit (array byte * 8 + bit). -1 otherwise.
    int first = -1, last = -1, lsb = -1;

    // The 1-based J1939 position in the message: "4-5" for bytes, "5.3" for
    // a signal within one byte that does not fill it (byte.bit, bit 1-based).
    QString J1939_Position() const;
    // The array position "12" / "12.3" (0-based byte, bit 0-7) of the LSB.
    QString Array_Bit_Text() const;
};

// Problems of the signals folder, shown as hints.
struct Signal_Hint {
    enum class Kind { Unreadable_File, Pgn_Conflict };
    Kind kind = Kind::Unreadable_File;
    QString file;   // the unreadable file, or the later file of a conflict
    QString error;  // Unreadable_File: the reader's message with line and column
    QString used;   // Pgn_Conflict: the earlier file whose message is used
    std::uint32_t pgn = 0;
};

struct Signal_Map {
    std::vector<Placed_Signal> input;  // by row, then in the message's signal order
    std::vector<Placed_Signal> output;
    std::vector<Signal_Hint> hints;

    const std::vector<Placed_Signal>& Array(Array_Kind kind) const {
        return kind == Array_Kind::Input ? input : output;
    }
    // The signals of one row of one table.
    std::vector<const Placed_Signal*> Of_Row(Array_Kind kind, int row) const;
};

// The message of `files` a row takes, by PGN (data page included, PDU1
// groups without PS): among the messages of the first file that defines the
// PGN, one sent from the row's SA; else one from 254 or 255 (generic
// files); else the first of that PGN. Null when none.
struct Matched_Message {
    const Signal_File* file = nullptr;
    const dbc::Message* message = nullptr;
};
Matched_Message Match_Row(const std::vector<Signal_File>& files, std::uint32_t row_pgn, int row_sa);

// Places the signals of the matched messages for every row of both tables
// of `map` and gathers the folder's hints. Only the rows, their places and
// the array sizes of `map` are used.
Signal_Map Place_Signals(const std::vector<Signal_File>& files, const j1939::Data_Map& map);

// Reads the signals folder of `conf_dir` and places its signals on `map`.
Signal_Map Load_Signal_Map(const QString& conf_dir, const j1939::Data_Map& map);

// The hint's sentence in the current language, and in English (for ktconf
// and logs).
QString Hint_Text(const Signal_Hint& hint, const Text_Table& texts);
QString Hint_English(const Signal_Hint& hint);

}  // namespace kt::sig
