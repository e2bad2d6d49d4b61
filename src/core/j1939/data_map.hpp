#pragma once

#include "core/common/configuration_paths.hpp"
#include "core/documents/check_outcome.hpp"
#include "core/documents/receive_table.hpp"
#include "core/documents/transmit_table.hpp"
#include "core/j1939/array_offsets.hpp"
#include "core/j1939/hints.hpp"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kt {
class Text_Table;
}

namespace kt::j1939 {

// Names of PGNs from outside the catalogue (the DBC file a frame window
// imported last); the empty text for a PGN it does not name.
using Pgn_Names = std::function<QString(std::uint32_t pgn)>;

// The catalogue's label of `pgn` ("EEC1 Electronic Engine Controller 1")
// with the name `more` gives it: that one first and the catalogue's in
// brackets, unless the catalogue's holds it already; either alone when the
// other is empty.
QString Pgn_Label_With(std::uint32_t pgn, const Pgn_Names& more);

// One of the two EtherNet/IP arrays and the rows that fill it.
struct Array_Map {
    Table table = Table::Receive;
    QString document;                   // file name of the frame document
    int array_size = 0;                 // Eth_NumByte_IN or Eth_NumByte_OUT
    std::vector<Row_Place> places;      // rows before the table's end
    std::optional<QString> load_error;  // the document exists but can't be read
    Check_Outcome check;                // the table's check message when it fails

    // True when the check passes (and the document could be read).
    bool Accepted() const { return !load_error && !check; }
    // The bytes the placed rows reach: the end of the furthest row.
    std::uint32_t Bytes_Reached() const;
};

// Everything the data map shows of one configuration, read from its three
// documents as the windows and the compiler read them.
struct Data_Map {
    std::vector<Receive_Row> receive;
    std::vector<Transmit_Row> transmit;
    Array_Map input;   // receive rows in the input array
    Array_Map output;  // transmit rows in the output array
    Hint_Inputs hint_inputs;
    std::optional<QString> par_gen_problem;  // ParGen.xml unreadable or refused by its check
    std::vector<Hint> hints;
    // Names of a DBC file, beside the catalogue's (not read from any
    // document: the window that imported the file sets it).
    Pgn_Names more_pgn_names;

    const Array_Map& Array(Table t) const { return t == Table::Receive ? input : output; }
};

// Frame tables held in memory (a frame window's rows as typed) that stand
// in for their documents; a table left empty is read from its document.
struct Tables_In_Memory {
    std::optional<std::vector<Receive_Row>> receive;
    std::optional<std::vector<Transmit_Row>> transmit;
};

// Reads the three documents of `paths` (missing documents are empty
// tables and default parameters). Never fails: a document that can't be
// read is reported in its part of the map. `texts` gives the check messages.
// Tables given in `in_memory` are taken as they are instead of their
// documents, checked and placed by the same rules.
Data_Map Load_Data_Map(const Configuration_Paths& paths, const Text_Table& texts,
                       const Tables_In_Memory& in_memory = {});

// The first document of `map` that could not be read or fails its check,
// as "File.xml: reason", in the order parameters, receive, transmit; none
// when the configuration can be compiled.
std::optional<QString> First_Document_Problem(const Data_Map& map);

// The PGN of a row as a number (data page and PGN cell combined), when both
// cells are numbers.
std::optional<std::uint32_t> Receive_Row_Pgn(const Receive_Row& row);
std::optional<std::uint32_t> Transmit_Row_Pgn(const Transmit_Row& row);

// The short label of a placed row: its PGN's acronym, or its mnemonic when
// the PGN is not in the catalogue or is a proprietary group, or else the
// name map.more_pgn_names gives it.
QString Row_Label(const Data_Map& map, Table table, int row);

}  // namespace kt::j1939
