#pragma once

#include <QString>

#include <cstdint>

namespace kt {

// Helpers shared by the frame-table checks.

// True when nothing is left of `text` after removing leading and trailing
// spaces and control characters (every character up to U+0020).
bool Is_Blank(const QString& text);

// The integer-text rule with fallback -1, widened so sums of cells can be
// formed without overflow.
std::int64_t Cell_Number(const QString& text);

}  // namespace kt
