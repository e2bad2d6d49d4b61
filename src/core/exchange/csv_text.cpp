#include "core/exchange/csv_text.hpp"

#include "core/common/text_codec.hpp"

namespace kt {

namespace {

bool Is_Line_Break(QChar c) {
    return c == u'\r' || c == u'\n';
}

// Moves past one line break (CR LF counts once) at `pos`.
void Skip_Line_Break(const QString& text, qsizetype& pos) {
    if (text[pos] == u'\r' && pos + 1 < text.size() && text[pos + 1] == u'\n') {
        ++pos;
    }
    ++pos;
}

}  // namespace

std::optional<QString> Decode_Csv_Bytes(const QByteArray& bytes) {
    const Byte_Order_Mark mark = Find_Byte_Order_Mark(bytes);
    const QByteArrayView text = QByteArrayView(bytes).sliced(Mark_Length(mark));
    switch (mark) {
        case Byte_Order_Mark::Utf8:
            return Decode_Strict(QStringConverter::Utf8, text);
        // UTF-16 comes in whole pairs of bytes; the decoder would drop a
        // last odd byte without a word.
        case Byte_Order_Mark::Utf16_Little_Endian:
            return bytes.size() % 2 ? std::nullopt : Decode_Strict(QStringConverter::Utf16LE, text);
        case Byte_Order_Mark::Utf16_Big_Endian:
            return bytes.size() % 2 ? std::nullopt : Decode_Strict(QStringConverter::Utf16BE, text);
        case Byte_Order_Mark::None:
            break;
    }
    if (std::optional<QString> utf8 = Decode_Strict(QStringConverter::Utf8, text)) {
        return utf8;
    }
    return Decode_Windows_1252(bytes);
}

QChar Detect_Csv_Separator(const QString& text) {
    int commas = 0;
    int semicolons = 0;
    int tabs = 0;
    bool quoted = false;
    bool seen_text = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && Is_Line_Break(c)) {
            if (seen_text) {
                break;
            }
            continue;
        } else if (!quoted) {
            commas += c == u',';
            semicolons += c == u';';
            tabs += c == u'\t';
        }
        seen_text = true;
    }
    if (tabs > 0 && tabs >= semicolons && tabs >= commas) {
        return u'\t';
    }
    if (semicolons > 0 && semicolons >= commas) {
        return u';';
    }
    return u',';
}

Csv_Parse Parse_Csv(const QString& text, QChar separator, const Csv_Limits& limits) {
    Csv_Parse parse;
    const qsizetype n = text.size();
    qsizetype pos = 0;
    int line = 1;
    int index = 0;
    while (pos < n) {
        if (Is_Line_Break(text[pos])) {
            // An empty line: an empty record, counted but not kept.
            Skip_Line_Break(text, pos);
            ++line;
            ++index;
            continue;
        }
        const int record_line = line;
        QStringList cells;
        bool has_text = false;
        for (;;) {
            QString cell;
            if (text[pos] == u'"') {
                ++pos;
                for (;;) {
                    if (pos >= n) {
                        parse.error = Csv_Error::Unclosed_Quote;
                        parse.error_line = record_line;
                        return parse;
                    }
                    const QChar c = text[pos];
                    if (c == u'"') {
                        if (pos + 1 < n && text[pos + 1] == u'"') {
                            cell += u'"';
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        break;
                    }
                    if (Is_Line_Break(c)) {
                        // The break is kept as written; CR LF counts as one line.
                        const qsizetype start = pos;
                        Skip_Line_Break(text, pos);
                        cell += text.mid(start, pos - start);
                        ++line;
                        continue;
                    }
                    cell += c;
                    ++pos;
                }
            }
            const qsizetype start = pos;
            while (pos < n && text[pos] != separator && !Is_Line_Break(text[pos])) {
                ++pos;
            }
            cell += text.mid(start, pos - start);
            has_text = has_text || !cell.isEmpty();
            if (cells.size() >= limits.fields) {
                parse.error = Csv_Error::Too_Many_Fields;
                parse.error_line = record_line;
                return parse;
            }
            cells.append(cell);
            if (pos < n && text[pos] == separator) {
                ++pos;
                if (pos < n) {
                    continue;
                }
                // A separator ends the text: one more, empty, cell.
                if (cells.size() >= limits.fields) {
                    parse.error = Csv_Error::Too_Many_Fields;
                    parse.error_line = record_line;
                    return parse;
                }
                cells.append(QString());
            }
            break;
        }
        if (pos < n) {
            Skip_Line_Break(text, pos);
            ++line;
        }
        if (has_text) {
            if (static_cast<int>(parse.records.size()) >= limits.records) {
                parse.error = Csv_Error::Too_Many_Records;
                parse.error_line = record_line;
                return parse;
            }
            parse.records.push_back({record_line, index, std::move(cells)});
        }
        ++index;
    }
    return parse;
}

namespace {

// Leading apostrophes, then a character a spreadsheet starts a formula with.
bool Needs_Guard(const QString& cell) {
    qsizetype i = 0;
    while (i < cell.size() && cell[i] == u'\'') ++i;
    if (i == cell.size()) return false;
    const QChar c = cell[i];
    return c == u'=' || c == u'+' || c == u'-' || c == u'@';
}

// A sign and decimal digits only: a spreadsheet reads it as the number
// it is. (A hexadecimal "-x1F" would read as a formula with a cell
// reference, so it is guarded as text.)
bool Is_Plain_Decimal(const QString& cell) {
    qsizetype i = cell.startsWith(u'-') || cell.startsWith(u'+') ? 1 : 0;
    if (i == cell.size()) return false;
    for (; i < cell.size(); ++i) {
        if (cell[i] < u'0' || cell[i] > u'9') return false;
    }
    return true;
}

}  // namespace

QString Guard_Csv_Cell(const QString& cell) {
    return Needs_Guard(cell) ? u'\'' + cell : cell;
}

QString Unguard_Csv_Cell(const QString& cell) {
    return cell.startsWith(u'\'') && Needs_Guard(cell) ? cell.mid(1) : cell;
}

QByteArray Write_Csv(const std::vector<QStringList>& records,
                     const std::function<bool(std::size_t record, qsizetype column)>& is_number) {
    QByteArray out("\xEF\xBB\xBF");
    for (std::size_t r = 0; r < records.size(); ++r) {
        const QStringList& record = records[r];
        for (qsizetype i = 0; i < record.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            const bool number = is_number && is_number(r, i) && Is_Plain_Decimal(record[i]);
            const QString cell = number ? record[i] : Guard_Csv_Cell(record[i]);
            const bool quote = cell.contains(u',') || cell.contains(u';') || cell.contains(u'\t') ||
                               cell.contains(u'"') || cell.contains(u'\r') || cell.contains(u'\n') ||
                               cell.startsWith(u' ') || cell.endsWith(u' ');
            if (quote) {
                QString doubled = cell;
                doubled.replace(u'"', QStringLiteral("\"\""));
                out += '"' + doubled.toUtf8() + '"';
            } else {
                out += cell.toUtf8();
            }
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace kt
