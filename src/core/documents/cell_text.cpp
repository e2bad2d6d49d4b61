#include "core/documents/cell_text.hpp"

#include "core/common/int_text.hpp"
#include "core/documents/receive_table.hpp"

#include <QDir>

namespace kt {

std::int64_t Cell_Number(const QString& text) {
    return Str_To_Int(text, -1);
}

Status Check_Row_Count(const QString& path, std::size_t rows) {
    if (rows > static_cast<std::size_t>(Table_Rows_Max)) {
        return Error{QStringLiteral("%1 holds %2 rows; a frame table holds at most %3")
                         .arg(QDir::toNativeSeparators(path))
                         .arg(rows)
                         .arg(Table_Rows_Max)};
    }
    return Status::success();
}

}  // namespace kt
