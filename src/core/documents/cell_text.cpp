#include "core/documents/cell_text.hpp"

#include "core/common/int_text.hpp"

namespace kt {

bool Is_Blank(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() > 0x20) {
            return false;
        }
    }
    return true;
}

std::int64_t Cell_Number(const QString& text) {
    return Str_To_Int(text, -1);
}

}  // namespace kt
