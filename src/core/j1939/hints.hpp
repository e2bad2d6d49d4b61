#pragma once

#include "core/documents/receive_table.hpp"
#include "core/documents/transmit_table.hpp"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace kt {
class Text_Table;
}

namespace kt::j1939 {

enum class Table { Receive, Transmit };

// J1939 warning signs in the frame tables that the row checks don't read.
// They never block saving, checking or compiling.
enum class Hint_Kind {
    Pdu1_Low_Byte,                   // PF < 240 and the PGN's low byte is not 0
    Frame_Over_8_Bytes,              // receive row without TP asking for more than 8 bytes
    Tp_Within_8_Bytes,               // receive row with TP asking for 8 bytes or fewer
    Null_Or_Global_Sa,               // transmit SA 254 or 255
    Network_Pgn_As_Data,             // TP.CM, TP.DT, Request or Address Claimed as a data row
    Duplicate_Capture,               // two receive rows capture the same frame
    Cancel_Without_Time_Out,         // Cancel Data set while the J1939 time-out is 0
    Receive_From_Null_Or_Global_Sa,  // receive SA 254 or 255 with peer-to-peer off: never filled
    Receive_On_Request_Group,        // receive row of a group J1939 sends only on request
};

struct Hint {
    Table table = Table::Receive;
    int row = 0;  // 1-based
    Hint_Kind kind = Hint_Kind::Pdu1_Low_Byte;
    int other_row = 0;  // Duplicate_Capture: the earlier row with the same frame
};

// What the hints take from the parameter document.
struct Hint_Inputs {
    bool peer_to_peer = false;               // Can_Peer: receive rows match without SA
    std::optional<std::int32_t> time_out_s;  // Can_TimeOut in seconds, when a number
};

// The hints of the rows before each table's end, receive rows first, in row
// order.
std::vector<Hint> Find_Hints(std::span<const Receive_Row> receive, std::span<const Transmit_Row> transmit,
                             const Hint_Inputs& inputs);

// The text slot of a hint kind (text_slot::hints).
int Hint_Text_Slot(Hint_Kind kind);

// The hint's sentence in the current language (with the other row's number
// for a duplicate).
QString Hint_Text(const Hint& hint, const Text_Table& texts);

}  // namespace kt::j1939
