#pragma once

#include "core/common/result.hpp"
#include "core/j1939/data_map.hpp"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace kt::plc {

// One byte-array member of a data type laid over an EtherNet/IP array.
struct Member {
    QString name;
    int offset = 0;  // first array byte
    int size = 0;    // bytes
    int row = 0;     // 1-based frame-table row; 0 for a gap (spare bytes)
    QString description;
};

// The bytes of one array as a structure of byte arrays: nothing but bytes,
// so no PLC tool pads it, and the member offsets are the array's.
struct Byte_Type {
    QString name;  // <prefix>_IN or <prefix>_OUT
    int size = 0;  // Eth_NumByte_IN / Eth_NumByte_OUT
    QString description;
    std::vector<Member> members;  // in array order, gaps included

    // The member holding array byte `offset`, or nullptr.
    const Member* At(int offset) const;
};

enum class Range_Kind { None, Bytes, Discrete };  // J1939 ranges of a signal
enum class Value_Kind { Bool, Dint, Real };       // what the PLC holds a value in

// One signal that lies wholly in an array: the position of its least
// significant bit, its length, order and scaling.
struct Signal {
    int row = 0;
    QString message;
    QString name;
    int bits = 1;  // 1..64
    bool motorola = false;
    bool is_signed = false;
    double factor = 1, offset = 0;
    QString unit;
    int lsb = 0;  // array byte * 8 + bit of the least significant bit
    Range_Kind ranges = Range_Kind::None;

    // Set when the export is built.
    QString var;  // its name in the decode/encode code
    Value_Kind kind = Value_Kind::Real;
};

// A run of a signal's bits within one byte: raw bits shift .. shift+count-1
// are bits lo .. lo+count-1 of array byte `byte`.
struct Part {
    int byte = 0;
    int lo = 0;
    int count = 0;
    int shift = 0;
};
// The runs of `s` from its least significant bit up; each byte once.
std::vector<Part> Parts_Of(const Signal& s);

// The highest raw value that is a valid value (J1939 ranges applied), as
// an unsigned number; for signed signals the positive limit.
std::uint64_t Valid_Max(const Signal& s);

// How the value of `s` is held: BOOL for one bit, DINT for unscaled
// integers that fit, else REAL.
Value_Kind Kind_Of(const Signal& s);

struct Array_Export {
    bool input = true;  // the input array (receive rows, decoded) or the output array (encoded)
    Byte_Type type;
    std::vector<Signal> signal_list;  // wholly in the array, in array order
};

struct Plc_Export {
    QString prefix;
    QString configuration;  // its name, for the headers
    QDateTime written;
    Array_Export in, out;
    QStringList warnings;  // signal files that could not be read, and the like
};

// The name a configuration gives: its name made into a valid name of at
// most 28 characters (room for "_OUT_Encode"), "KT40815" when nothing is
// left of it.
QString Default_Prefix(const QString& configuration_name);
// True when `prefix` can be used as it is.
bool Is_Valid_Prefix(const QString& prefix);

// The data types of both arrays of `map`, with the signals given for each.
// Fails, naming the document, when a document is unreadable or fails its
// check (its rows have no reliable place then).
Result<Plc_Export> Build_Plc_Export(const j1939::Data_Map& map, const QString& configuration_name,
                                    const QString& prefix, std::vector<Signal> in_signals,
                                    std::vector<Signal> out_signals, const QDateTime& written);

}  // namespace kt::plc
