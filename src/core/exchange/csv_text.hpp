#pragma once

#include "core/common/result.hpp"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace kt {

// The largest CSV file the program reads (with Read_File_Bounded of
// core/common/file_guard.hpp, as every reader of outside files does).
inline constexpr qint64 Csv_File_Limit = qint64{16} * 1024 * 1024;

// Decodes the bytes of a CSV file: a byte-order mark selects UTF-8 or
// UTF-16 (little or big endian) and is dropped; without one the bytes are
// UTF-8 when they are valid UTF-8 and Windows-1252 otherwise. nullopt when
// the bytes carry a mark but are not valid in its encoding.
std::optional<QString> Decode_Csv_Bytes(const QByteArray& bytes);

// The separator of a CSV text: whichever of comma, semicolon and tab occurs
// most often outside quotes in its first line that is not empty (ties go to
// tab, then semicolon); comma when none occurs.
QChar Detect_Csv_Separator(const QString& text);

// One record of a CSV text.
struct Csv_Record {
    int line = 0;       // line of the text where the record starts, from 1
    int index = 0;      // records before it, empty ones included
    QStringList cells;  // never empty
};

// Why a CSV text could not be read.
enum class Csv_Error {
    Unclosed_Quote,    // a quoted field runs to the end of the text
    Too_Many_Fields,   // a record holds more than Csv_Limits::fields cells
    Too_Many_Records,  // more than Csv_Limits::records records with text
};

struct Csv_Limits {
    int records = 0;  // records with text kept at most
    int fields = 0;   // cells of one record at most
};

struct Csv_Parse {
    std::vector<Csv_Record> records;  // every record with text, in order
    std::optional<Csv_Error> error;   // reading stopped here
    int error_line = 0;               // where (the record's first line)
};

// Splits a CSV text (RFC 4180, read leniently) into records. Records end
// at CR LF, LF or CR; a field that starts with a quote runs to the next
// lone quote, keeping separators, line breaks and doubled quotes (as one)
// inside it; text after a closing quote is appended to the field as it is.
// Records whose cells are all empty are not kept (their index still counts),
// so a file of blank lines costs no memory.
Csv_Parse Parse_Csv(const QString& text, QChar separator, const Csv_Limits& limits);

// Writes records as RFC 4180 CSV: UTF-8 with a byte-order mark, comma
// separators, CR LF after every record. A cell is quoted when it holds a
// comma, semicolon, tab, quote or line break, or starts or ends with a blank;
// quotes inside are doubled. A text cell that begins (after any
// apostrophes) with `=`, `+`, `-` or `@`, which a spreadsheet would run as
// a formula, gets one more leading apostrophe (Guard_Csv_Cell); a cell for
// which `is_number(record, column)` is true and that is a sign and decimal
// digits only is a number and stays as it is ("-1").
QByteArray Write_Csv(const std::vector<QStringList>& records,
                     const std::function<bool(std::size_t record, qsizetype column)>& is_number = {});

// The export's guard of a text cell against formulas, and its inverse for
// import: Unguard_Csv_Cell(Guard_Csv_Cell(x)) == x for every text, and a
// cell without the guard is read as it is.
QString Guard_Csv_Cell(const QString& cell);
QString Unguard_Csv_Cell(const QString& cell);

}  // namespace kt
