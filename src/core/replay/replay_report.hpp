#pragma once

#include "core/replay/can_frame.hpp"
#include "core/replay/device_model.hpp"
#include "core/replay/receive_replay.hpp"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace kt::replay {

// Names a PGN (an acronym such as "EEC1"); empty when it has no name.
using Pgn_Namer = std::function<QString(std::uint32_t)>;

// "1700000000.123456": a time in seconds with six decimals.
QByteArray Format_Time(std::int64_t time_us);

// Bytes as lowercase hex without separators.
QByteArray Hex_Bytes(std::span<const std::uint8_t> bytes);

// One line per input change, fields two blanks apart:
//   TIME  OFFSET  OLD→NEW  row N  PGN [ACRONYM]  [time-out]
// OFFSET is the record's first byte in the input array (decimal), OLD and
// NEW its bytes in hex, N its row of the receive table.
QByteArray Format_Change_Line(const Input_Change& change, const Device_Model& model, const Pgn_Namer& name);

// The header and the lines of the CSV form: a time column, then one column
// per receive row with the row's bytes in hex; one line per change.
QByteArray Csv_Header(const Device_Model& model, const Pgn_Namer& name);
QByteArray Csv_Line(std::int64_t time_us, const Device_Model& model, const std::vector<std::uint8_t>& input);

// A frame as candump -L prints it: "(TIME) IFACE 18FEF100#0102".
QByteArray Format_Candump_Line(const Can_Frame& frame, const QByteArray& interface_name);

}  // namespace kt::replay
