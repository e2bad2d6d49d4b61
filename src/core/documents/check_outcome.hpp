#pragma once

#include <QString>

#include <optional>

namespace kt {

// Outcome of a whole-record check: empty when every rule passed, otherwise
// the message of the first rule that failed, ready to show.
using Check_Outcome = std::optional<QString>;

}  // namespace kt
