#include "ui/tables/frame_row_names.hpp"

#include "core/common/int_text.hpp"
#include "core/j1939/data_map.hpp"
#include "core/j1939/identifier.hpp"
#include "core/j1939/pgn_catalogue.hpp"
#include "core/j1939/source_addresses.hpp"

namespace kt {
namespace {

QString Data_Cell(const QStringList& row, int grid_column) {
    const qsizetype at = grid_column - 1;
    return at >= 0 && at < row.size() ? row[at] : QString();
}

QString Named(const QString& word, std::int64_t number, const QString& name) {
    QString text = word + QLatin1Char(' ') + QString::number(number);
    if (!name.isEmpty()) text += QStringLiteral(": ") + name;
    return text;
}

}  // namespace

std::optional<std::uint32_t> Grid_Row_Pgn(const Frame_Table_Kind& kind, const QStringList& row) {
    const std::optional<std::int32_t> pgn = Try_Str_To_Int(Data_Cell(row, kind.pgn_column));
    if (!pgn || *pgn < 0 || *pgn > kind.pgn_max) return std::nullopt;
    const std::int32_t page = Try_Str_To_Int(Data_Cell(row, kind.data_page_column)).value_or(0);
    return j1939::Row_Pgn(page, *pgn);
}

std::optional<std::int32_t> Grid_Row_Sa(const Frame_Table_Kind& kind, const QStringList& row) {
    return Try_Str_To_Int(Data_Cell(row, kind.sa_column));
}

QString Row_Names_Text(const Frame_Table_Kind& kind, const QStringList& row, const Row_Name_Words& words,
                       const std::function<QString(std::uint32_t pgn)>& more_names) {
    QStringList parts;
    if (const std::optional<std::uint32_t> pgn = Grid_Row_Pgn(kind, row)) {
        // A name of the user's own file says more than a catalogue range
        // such as "Proprietary B"; one the label holds already is not repeated.
        parts.append(Named(words.pgn, *pgn, j1939::Pgn_Label_With(*pgn, more_names)));
    } else if (Try_Str_To_Int(Data_Cell(row, kind.pgn_column))) {
        // A number the table does not take: named as typed, never wrapped
        // into another PGN.
        const int digits = kind.pgn_max > 0xFFFF ? 5 : 4;
        const auto hex = [digits](std::int32_t n) {
            return QStringLiteral("0x") + QStringLiteral("%1").arg(n, digits, 16, QLatin1Char('0')).toUpper();
        };
        parts.append(words.pgn + QLatin1Char(' ') + Data_Cell(row, kind.pgn_column).trimmed() +
                     QStringLiteral(": ") + words.out_of_range.arg(hex(0), hex(kind.pgn_max)));
    }
    if (const std::optional<std::int32_t> sa = Grid_Row_Sa(kind, row))
        parts.append(Named(words.sa, *sa, j1939::Source_Address_Name(*sa)));
    return parts.join(QStringLiteral("  |  "));
}

}  // namespace kt
