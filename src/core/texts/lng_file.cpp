#include "core/texts/lng_file.hpp"

#include "core/common/int_text.hpp"
#include "core/common/text_codec.hpp"
#include "core/common/trim.hpp"
#include "core/texts/text_table.hpp"

namespace kt {

namespace {

const QChar Pilcrow(0x00B6);

}  // namespace

QString Decode_Lng_Bytes(const QByteArray& bytes) {
    const Byte_Order_Mark mark = Find_Byte_Order_Mark(bytes);
    const QByteArrayView text = QByteArrayView(bytes).sliced(Mark_Length(mark));
    switch (mark) {
        case Byte_Order_Mark::Utf8:
            return QString::fromUtf8(text);
        case Byte_Order_Mark::Utf16_Little_Endian:
            return Decode_Utf16_Lenient(text, false);
        case Byte_Order_Mark::Utf16_Big_Endian:
            return Decode_Utf16_Lenient(text, true);
        case Byte_Order_Mark::None:
            break;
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
