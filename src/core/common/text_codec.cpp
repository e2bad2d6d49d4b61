#include "core/common/text_codec.hpp"

#include <QStringDecoder>

#include <algorithm>
#include <vector>

namespace kt {

namespace {

// Windows-1252 characters of the bytes 0x80..0x9F. The five bytes the code
// page leaves undefined keep their C1 control character, as Windows itself
// decodes them.
constexpr char16_t Cp1252_High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

Byte_Order_Mark Find_Byte_Order_Mark(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return Byte_Order_Mark::Utf8;
    if (bytes.startsWith("\xFF\xFE")) return Byte_Order_Mark::Utf16_Little_Endian;
    if (bytes.startsWith("\xFE\xFF")) return Byte_Order_Mark::Utf16_Big_Endian;
    return Byte_Order_Mark::None;
}

qsizetype Mark_Length(Byte_Order_Mark mark) {
    switch (mark) {
        case Byte_Order_Mark::Utf8:
            return 3;
        case Byte_Order_Mark::Utf16_Little_Endian:
        case Byte_Order_Mark::Utf16_Big_Endian:
            return 2;
        case Byte_Order_Mark::None:
            break;
    }
    return 0;
}

QString Decode_Windows_1252(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(QChar(b >= 0x80 && b <= 0x9F ? Cp1252_High[b - 0x80] : char16_t(b)));
    }
    return text;
}

std::optional<QString> Decode_Strict(QStringConverter::Encoding encoding, QByteArrayView bytes) {
    // Stateless: a sequence cut off at the end is an error, not kept back
    // for a next call that never comes.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

bool Is_Strict_Utf8(QByteArrayView bytes) {
    // Piece by piece; pieces end before a byte that begins a character, so
    // each is valid exactly when the whole is.
    constexpr qsizetype Piece = 64 * 1024;
    qsizetype from = 0;
    while (from < bytes.size() && static_cast<unsigned char>(bytes[from]) < 0x80) {
        ++from;  // ASCII needs no check
    }
    std::vector<QChar> buffer;
    while (from < bytes.size()) {
        qsizetype to = std::min(bytes.size(), from + Piece);
        while (to < bytes.size() && to > from + 1 && (static_cast<unsigned char>(bytes[to]) & 0xC0) == 0x80) {
            --to;
        }
        QStringDecoder decoder(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
        const QByteArrayView piece = bytes.sliced(from, to - from);
        buffer.resize(static_cast<std::size_t>(decoder.requiredSpace(piece.size())));
        decoder.appendToBuffer(buffer.data(), piece);
        if (decoder.hasError()) {
            return false;
        }
        from = to;
    }
    return true;
}

QString Decode_Utf8_Piece(QByteArrayView bytes) {
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QString Decode_Utf16_Lenient(QByteArrayView bytes, bool big_endian) {
    QString text;
    text.reserve(bytes.size() / 2);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        const char16_t unit = big_endian ? static_cast<char16_t>((first << 8) | second)
                                         : static_cast<char16_t>((second << 8) | first);
        text.append(QChar(unit));
    }
    return text;
}

}  // namespace kt
