#pragma once

#include "core/documents/check_outcome.hpp"
#include "core/documents/par_gen.hpp"
#include "core/texts/text_table.hpp"

namespace kt {

// Runs the parameter rules in order; the first failing rule ends the check
// and its message (from `texts`) is returned.
Check_Outcome First_Problem(const ParGen_Parameters& p, const Text_Table& texts);

}  // namespace kt
