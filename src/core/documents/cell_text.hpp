#pragma once

#include "core/common/result.hpp"
#include "core/common/trim.hpp"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace kt {

// Helpers shared by the frame-table checks.

// The integer-text rule with fallback -1, widened so sums of cells can be
// formed without overflow.
std::int64_t Cell_Number(const QString& text);

}  // namespace kt
