/*
 * Converts a cell's text to a 64-bit integer, falling back to -1.
 */
#include "core/documents/cell_text.hpp"

#include "core/common/int_text.hpp"

namespace kt {

std::int64_t Cell_Number(const QString& text) {
    return Str_To_Int(text, -1);
}

}  // namespace kt
