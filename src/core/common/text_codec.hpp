#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringConverter>

#include <optional>

namespace kt {

// The one place where bytes from outside files become text: language
// files, CSV files and DBC files each pick from these the rules their own
// format allows.

// A byte-order mark at the start of a file, and how many bytes it takes.
enum class Byte_Order_Mark { None, Utf8, Utf16_Little_Endian, Utf16_Big_Endian };
Byte_Order_Mark Find_Byte_Order_Mark(QByteArrayView bytes);
qsizetype Mark_Length(Byte_Order_Mark mark);

// The bytes 0x00..0xFF read as Windows-1252. Every byte is a character, so
// this never fails.
QString Decode_Windows_1252(QByteArrayView bytes);

// `bytes` in `encoding`, or nullopt when they are not valid in it (a
// sequence cut off at the end included).
std::optional<QString> Decode_Strict(QStringConverter::Encoding encoding, QByteArrayView bytes);

// Whether `bytes` are valid UTF-8 (as Decode_Strict would find), checked
// without a decoded copy of the whole.
bool Is_Strict_Utf8(QByteArrayView bytes);

// Valid UTF-8 bytes from within a text: a U+FEFF at their start is a
// character there, not a byte-order mark to leave out.
QString Decode_Utf8_Piece(QByteArrayView bytes);

// UTF-16 code units as they stand, valid pairs or not; an odd last byte
// cannot form a unit and is dropped.
QString Decode_Utf16_Lenient(QByteArrayView bytes, bool big_endian);

}  // namespace kt
