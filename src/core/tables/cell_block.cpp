#include "core/tables/cell_block.hpp"

namespace kt {
namespace {

const QChar Tab = QLatin1Char('\t');
const QChar Quote = QLatin1Char('"');
const QChar Lf = QLatin1Char('\n');
const QChar Cr = QLatin1Char('\r');

}  // namespace

Cell_Block Parse_Tsv(const QString& text) {
    Cell_Block block;
    QStringList line;
    QString cell;
    bool line_open = false;  // something of the current line has been read
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        line_open = true;
        if (text[i] == Quote && cell.isEmpty()) {
            // A quoted cell: up to the quote that is not doubled.
            ++i;
            while (i < n) {
                if (text[i] == Quote) {
                    if (i + 1 < n && text[i + 1] == Quote) {
                        cell += Quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell += text[i++];
            }
            continue;
        }
        const QChar c = text[i];
        if (c == Tab) {
            line.append(cell);
            cell.clear();
            ++i;
        } else if (c == Lf || c == Cr) {
            line.append(cell);
            cell.clear();
            block.push_back(line);
            line.clear();
            line_open = false;
            i += (c == Cr && i + 1 < n && text[i + 1] == Lf) ? 2 : 1;
        } else {
            cell += c;
            ++i;
        }
    }
    if (line_open) {
        line.append(cell);
        block.push_back(line);
    }
    return block;
}

QString Format_Tsv(const Cell_Block& block) {
    QStringList lines;
    for (const QStringList& row : block) {
        QStringList cells;
        for (const QString& cell : row) {
            if (cell.contains(Tab) || cell.contains(Lf) || cell.contains(Cr) || cell.contains(Quote)) {
                QString quoted = cell;
                quoted.replace(Quote, QStringLiteral("\"\""));
                cells.append(Quote + quoted + Quote);
            } else {
                cells.append(cell);
            }
        }
        lines.append(cells.join(Tab));
    }
    // Several lines end each with a line end, as spreadsheets write them,
    // so a last line of one empty cell survives; a single line has none, so
    // one copied cell pastes into a text field as it is.
    QString text = lines.join(Lf);
    if (block.size() > 1) text += Lf;
    return text;
}

std::optional<QString> Pasted_Value(Cell_Kind kind, const QString& text) {
    const QString t = text.trimmed();
    switch (kind) {
        case Cell_Kind::Text:
            return text;
        case Cell_Kind::Zero_One:
            if (t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("1")) return t;
            return std::nullopt;
        case Cell_Kind::Check_Box: {
            const QString u = t.toUpper();
            if (u == QLatin1String("Y") || u == QLatin1String("1") || u == QLatin1String("X"))
                return QStringLiteral("Y");
            if (u.isEmpty() || u == QLatin1String("N") || u == QLatin1String("0")) return QStringLiteral("N");
            return std::nullopt;
        }
        case Cell_Kind::Read_Only:
            break;
    }
    return std::nullopt;
}

Paste_Count Paste_Cells(Table_Cells& table, int row, int column, const Cell_Block& block,
                        const std::vector<Cell_Kind>& kinds, int max_rows) {
    Paste_Count count;
    const int width = static_cast<int>(kinds.size());
    if (row < 0 || column < 0) return count;
    for (std::size_t i = 0; i < block.size(); ++i) {
        const QStringList& line = block[i];
        const int r = row + static_cast<int>(i);
        if (r >= max_rows) {
            count.cut += static_cast<int>(line.size());
            continue;
        }
        while (static_cast<int>(table.size()) <= r) {
            QStringList empty;
            empty.resize(width);
            table.push_back(empty);
        }
        QStringList& target = table[static_cast<std::size_t>(r)];
        if (target.size() < width) target.resize(width);
        for (qsizetype k = 0; k < line.size(); ++k) {
            const int c = column + static_cast<int>(k);
            if (c >= width) {
                ++count.cut;
                continue;
            }
            const Cell_Kind kind = kinds[static_cast<std::size_t>(c)];
            if (kind == Cell_Kind::Read_Only) continue;
            const std::optional<QString> value = Pasted_Value(kind, line[k]);
            if (!value) {
                ++count.refused;
                continue;
            }
            target[c] = *value;
            ++count.written;
        }
    }
    return count;
}

}  // namespace kt
