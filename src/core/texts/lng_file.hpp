#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kt {

// Decodes the bytes of a language file. A byte-order mark selects UTF-8
// (EF BB BF), UTF-16 little endian (FF FE) or big endian (FE FF); the mark
// is not part of the text. Without one the file is Windows-1252
// (core/common/text_codec.hpp).
QString Decode_Lng_Bytes(const QByteArray& bytes);

// Splits text into lines ending with CR LF, LF or CR.
QStringList Split_Lines(const QString& text);

// The same lines handed one at a time to `visit`, without a list of them.
void For_Each_Line(const QString& text, const std::function<void(QStringView)>& visit);

// One "STRn = text" assignment of a language file.
struct Lng_Line {
    int slot;
    QString text;
};

// Reads one line of a language file; nullopt when the line sets nothing.
std::optional<Lng_Line> Parse_Lng_Line(const QString& line);

}  // namespace kt
