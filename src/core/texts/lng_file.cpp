#include "core/texts/lng_file.hpp"

#include "core/common/int_text.hpp"
#include "core/common/trim.hpp"
#include "core/texts/text_table.hpp"

#include <initializer_list>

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

QString Decode_Utf16(const QByteArray& bytes, qsizetype start, bool big_endian) {
    QString text;
    text.reserve((bytes.size() - start) / 2);
    // An odd last byte cannot form a code unit and is dropped.
    for (qsizetype i = start; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        const char16_t unit = big_endian ? static_cast<char16_t>((first << 8) | second)
                                         : static_cast<char16_t>((second << 8) | first);
        text.append(QChar(unit));
    }
    return text;
}

bool Starts_With_Bytes(const QByteArray& bytes, std::initializer_list<unsigned char> prefix) {
    if (bytes.size() < static_cast<qsizetype>(prefix.size())) {
        return false;
    }
    qsizetype i = 0;
    for (unsigned char b : prefix) {
        if (static_cast<unsigned char>(bytes[i++]) != b) {
            return false;
        }
    }
    return true;
}

const QChar Pilcrow(0x00B6);

}  // namespace

QString Decode_Windows_1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(QChar(b >= 0x80 && b <= 0x9F ? Cp1252_High[b - 0x80] : char16_t(b)));
    }
    return text;
}

QString Decode_Lng_Bytes(const QByteArray& bytes) {
    if (Starts_With_Bytes(bytes, {0xEF, 0xBB, 0xBF})) {
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    }
    if (Starts_With_Bytes(bytes, {0xFF, 0xFE})) {
        return Decode_Utf16(bytes, 2, false);
    }
    if (Starts_With_Bytes(bytes, {0xFE, 0xFF})) {
        return Decode_Utf16(bytes, 2, true);
    }
    return Decode_Windows_1252(bytes);
}

void For_Each_Line(const QString& text, const std::function<void(QStringView)>& visit) {
    const QStringView all(text);
    qsizetype begin = 0;
    const qsizetype n = all.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = all[i];
        if (c == u'\r' || c == u'\n') {
            visit(all.mid(begin, i - begin));
            if (c == u'\r' && i + 1 < n && all[i + 1] == u'\n') {
                ++i;
            }
            begin = i + 1;
        }
    }
    if (begin < n) {
        visit(all.mid(begin));
    }
}

QStringList Split_Lines(const QString& text) {
    QStringList lines;
    For_Each_Line(text, [&lines](QStringView line) { lines.append(line.toString()); });
    return lines;
}

std::optional<Lng_Line> Parse_Lng_Line(const QString& raw_line) {
    const QString line = Trim_Controls(raw_line);
    if (!line.startsWith(QLatin1String("STR"), Qt::CaseSensitive)) {
        return std::nullopt;
    }
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) {
        return std::nullopt;
    }
    // The number runs from just after "STR" up to, but not including, the
    // character before "=": the format always puts a blank there.
    const qsizetype number_length = equals - 1 - 3;
    if (number_length <= 0) {
        return std::nullopt;
    }
    const QString number = Trim_Controls(line.mid(3, number_length));
    const std::optional<std::int32_t> slot = Try_Str_To_Int(number);
    if (!slot || *slot < 0 || *slot >= Text_Table_Size) {
        return std::nullopt;
    }

    QString text = Trim_Controls(line.mid(equals + 1));
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const qsizetype comment = text.indexOf(QLatin1String("/#/"));
    if (comment >= 0) {
        text = Trim_Controls(text.left(comment));
        if (text.isEmpty()) {
            return std::nullopt;
        }
    }
    // Pilcrows quote a text so that blanks at its ends survive the trimming.
    if (text.startsWith(Pilcrow)) {
        text.remove(0, 1);
    }
    const qsizetype closing = text.indexOf(Pilcrow);
    if (closing >= 0) {
        text.truncate(closing);
    }
    return Lng_Line{*slot, text};
}

}  // namespace kt
