#pragma once

#include "core/common/configuration_paths.hpp"
#include "core/common/result.hpp"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kt {

class Text_Table;

// What the PLC programmer needs of one configuration: its communication
// parameters, where each frame-table row lands in the EtherNet/IP input and
// output arrays, the check verdicts and the J1939 hints. Built once from the
// data map (the offsets are the image's); src/render writes it as HTML,
// CSV, Markdown and PDF.
struct Mapping_Report {
    struct Parameter {
        QString name;   // "IP address"
        QString value;  // "192.168.0.5"
    };
    struct Row {
        std::uint32_t first = 0;  // first byte in the array
        std::uint32_t last = 0;   // last byte in the array
        int row = 0;              // 1-based row of the frame table
        std::uint32_t pgn = 0;    // data page and PGN combined (0 when not a number)
        QString acronym;          // of the catalogue, or empty
        QString pgn_name;         // of the catalogue, or empty
        std::int32_t sa = 0;      // source address (0 when not a number)
        QString sa_name;          // common name of the address, or empty
        QString data_page;        // as typed
        int bytes = 0;            // bytes the row moves
        bool tp = false;          // by the transport protocol
        QString timing;           // receive: time-out handling; transmit: sending modes and period
        QString mnemonic;
    };
    // A DBC signal of the configuration's signals folder placed through a row.
    struct Signal {
        int row = 0;
        QString message, name;
        QString spn;          // empty when the file gives none
        QString array_bytes;  // 0-based array bytes "12-13" or "12"; "-" when not wholly captured
        QString lsb;          // array bit of the least significant bit, "12.3"; "-" when not captured
        QString j1939;        // 1-based position in the message, "4-5" or "5.3"
        int bits = 0;
        QString order;  // "Intel" or "Motorola"
        bool is_signed = false;
        QString factor, offset, unit, minimum, maximum;  // plain decimal numbers
        QString error, not_available;                    // raw ranges that apply, or empty
        QString captured;                                // "yes", "partly: why", "no: why"
    };
    struct Array {
        QString key;                      // "in" or "out", as `ktconf map` names the arrays
        QString title;                    // "Input array (PLC reads): Receive_Frame.xml"
        QString document;                 // file name of the frame document
        int size = 0;                     // bytes of the array
        std::uint32_t used = 0;           // bytes the rows reach
        std::vector<Row> rows;            // empty when the check refuses the table
        std::vector<Signal> signal_list;  // the signals of the rows, empty when the check refuses the table
        QString verdict;                  // "passed" or the check's message
        bool accepted = true;
    };

    QString configuration;  // name of the configuration
    QDateTime made;         // date and time of the report
    std::vector<Parameter> parameters;
    std::optional<QString> parameters_problem;  // ParGen.xml unreadable or refused
    Array input;
    Array output;
    std::vector<QString> hints;  // "Receive_Frame.xml, row 3: ..."

    // True when every document passed its check.
    bool All_Accepted() const { return !parameters_problem && input.accepted && output.accepted; }
};

// Reads the three documents of the configuration of `paths` through the
// data map; the configuration is called by the name of its folder. `texts`
// gives the check messages and hint sentences; `made` is the time written
// into the report.
Mapping_Report Build_Mapping_Report(const Configuration_Paths& paths, const Text_Table& texts,
                                    const QDateTime& made);

// The same from the documents of `paths`, for a configuration called `name`.
Mapping_Report Build_Mapping_Report(const QString& name, const Configuration_Paths& paths,
                                    const Text_Table& texts, const QDateTime& made);

}  // namespace kt
