#pragma once

// The Signals sections of the mapping report.
#include "core/exchange/mapping_report.hpp"
#include "core/signals/placed_signals.hpp"

#include <QString>

#include <vector>

namespace kt {

// The signals of one array as the report shows them.
std::vector<Mapping_Report::Signal> Report_Signals(const sig::Signal_Map& map, sig::Array_Kind array);

}  // namespace kt
