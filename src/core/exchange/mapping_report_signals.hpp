#pragma once

// The Signals sections of the mapping report, in each of its forms.
#include "core/exchange/mapping_report.hpp"
#include "core/signals/placed_signals.hpp"

#include <QString>
#include <QStringList>

#include <vector>

namespace kt {

// The signals of one array as the report shows them.
std::vector<Mapping_Report::Signal> Report_Signals(const sig::Signal_Map& map, sig::Array_Kind array);

// An HTML table, a Markdown table, and the CSV records (header first) of the
// signals of the arrays; nothing when there are none.
QString Signals_Html(const std::vector<Mapping_Report::Signal>& signal_list);
QString Signals_Markdown(const std::vector<Mapping_Report::Signal>& signal_list);
std::vector<QStringList> Signals_Csv_Records(const Mapping_Report& report);

}  // namespace kt
