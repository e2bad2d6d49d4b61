#pragma once

#include "ui/tables/frame_table_kind.hpp"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace kt {

// The 18-bit PGN a grid row names (its data cells, column 1 first): the
// data page and the PGN cell combined as the identifier combines them. The
// PGN cell takes decimal or hexadecimal ("0x...") like everywhere; a data
// page that is not a number yet counts as 0, so the name shows while the
// row is still being typed. Nothing when the PGN cell is not a number or
// outside 0..kind.pgn_max.
std::optional<std::uint32_t> Grid_Row_Pgn(const Frame_Table_Kind& kind, const QStringList& row);

// The source address cell of a grid row, when it is a number.
std::optional<std::int32_t> Grid_Row_Sa(const Frame_Table_Kind& kind, const QStringList& row);

// The window's words of the status line: "PGN", "SA" and the note of a
// PGN cell out of the table's range ("out of range (%1 to %2)").
struct Row_Name_Words {
    QString pgn;
    QString sa;
    QString out_of_range;
};

// The names of a grid row for the status line, e.g.
// "PGN 61444: EEC1 Electronic Engine Controller 1  |  SA 0: Engine #1";
// a number without a catalogue name shows alone, a cell that is not a
// number not at all, a PGN cell above the table's range as typed with the
// range ("PGN 999999: out of range (0x0000 to 0xFFFF)").
// `more_names` gives a further name of a PGN (from a DBC file); it goes
// before the catalogue's, which follows in brackets, unless the catalogue's
// already holds it.
QString Row_Names_Text(const Frame_Table_Kind& kind, const QStringList& row, const Row_Name_Words& words,
                       const std::function<QString(std::uint32_t pgn)>& more_names = {});

}  // namespace kt
