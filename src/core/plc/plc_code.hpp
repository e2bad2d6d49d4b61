#pragma once

#include "core/plc/plc_export.hpp"

#include <QString>
#include <QStringList>

namespace kt::plc {

// Structured text as IEC 61131-3 tools take it (BYTE arrays, LWORD work
// register, LREAL values) or in the Logix dialect (SINT arrays, which
// sign-extend, DINT work register, REAL values, no shift functions).
enum class Dialect { Iec, Logix };

// Where the code finds the array and the values: in a function block the
// array is the variable "Raw" and the values are its own variables; in a
// Logix routine both are tags ("P_In_Raw.X", "P_In_Val.X").
struct Code_Scope {
    Dialect dialect = Dialect::Iec;
    QString raw = QStringLiteral("Raw");  // the array variable or tag
    QString values;                       // the values tag and a dot, or empty
};

// True when the dialect can decode or encode `s` (Logix: up to 32 bits).
bool Fits_Dialect(const Signal& s, Dialect dialect);

// The data type of a signal's value variable in the dialect.
QString Value_Type(const Signal& s, Dialect dialect);

// The statements decoding each signal of an input array (or encoding each
// signal of an output array), each signal under a comment that describes
// it. Signals the dialect cannot hold get a comment saying so.
QStringList Code_Lines(const Array_Export& array, const Code_Scope& scope);

// A comment that closes nowhere early: "*)" and "(*" inside are broken up,
// line breaks become blanks.
QString St_Comment(const QString& text);

// A REAL literal: plain decimal digits with a point, no exponent.
QString Real_Literal(double value);

// A description of the signal for comments.
QString Signal_Description(const Signal& s);

}  // namespace kt::plc
