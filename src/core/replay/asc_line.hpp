#pragma once

#include "core/replay/trace_reader.hpp"

#include <string_view>

namespace kt::replay {

// Reads one line of a Vector ASC log, as analysers and python-can's
// ASCWriter write it:
//   date Mon Dec 14 05:44:29.958 AM 2026
//   base hex  timestamps absolute
//   internal events logged
//   Begin Triggerblock Tue Nov 14 10:13:20.5 PM 2023
//    0.000000 Start of measurement
//    0.012345 1  18FEF100x       Rx   d 8 01 02 03 04 05 06 07 08  Length = 272000 ...
//    0.020000 1  ErrorFrame
//   End TriggerBlock
// A frame line is a time, a channel number, the identifier ("x" after it
// for 29 bits), Rx or Tx, "d" and the length code, then the data bytes;
// fields after the bytes are passed over. "r" instead of "d" is a remote
// frame; CANFD lines are CAN FD frames. Header lines, "//" comments and
// events (a time and anything that is no frame) are Comment lines. The
// "base dec" header makes identifiers and bytes decimal; "timestamps
// relative" makes each time count from the line before. Both are kept in
// `settings`, which a "base" line changes.
Parsed_Line Parse_Asc_Line(std::string_view line, Asc_Settings& settings);

// The format a trace's first line that is not blank shows: a Vector ASC
// log when it is one of its header lines, a comment or a time followed by
// a channel; candump otherwise.
Trace_Format Detect_Trace_Format(std::string_view first_line);

}  // namespace kt::replay
