#pragma once

#include "core/survey/address_claims.hpp"
#include "core/survey/bus_survey.hpp"
#include "core/survey/row_match.hpp"

#include <QByteArray>

#include <span>

namespace kt::survey {

// The survey's table as ktconf prints it: tab-separated, one line per group.
inline constexpr const char* Survey_Header =
    "pgn\tdp\tsa\tda\tacronym\tcount\tperiod_ms\tjitter_ms\tlength\ttransport\tfirst\tlast\trow";
inline constexpr const char* Claims_Header =
    "sa\tname_hex\tidentity\tmanufacturer\tecu_instance\tfunction_instance\tfunction\tvehicle_system\t"
    "vehicle_system_instance\tindustry_group\tarbitrary_address";

// The cells of a group, as the table shows them: "-" where there is
// nothing to say.
QByteArray Destination_Text(const Survey_Group& g);  // "-" unless addressed()
QByteArray Acronym_Text(std::uint32_t pgn);          // "-" when not in the catalogue
QByteArray Period_Text(const Survey_Group& g);       // milliseconds, one decimal
QByteArray Jitter_Text(const Survey_Group& g);       // milliseconds, one decimal
QByteArray Length_Text(const Survey_Group& g);       // "8", or "9-20" when it varies
QByteArray Transport_Text(const Survey_Group& g);    // "-", "bam", "rts/cts", joined by "+" when mixed
QByteArray Seconds_Text(std::int64_t us);            // three decimals
QByteArray Rows_Text(std::span<const int> rows);     // "3" or "3,7"; "-" for none

QByteArray Format_Group_Line(const Survey_Group& g, std::span<const int> rows);
QByteArray Format_Unfilled_Line(const Unfilled_Row& u);
QByteArray Format_Request_Line(const Survey_Request& q);
QByteArray Format_Claim_Line(const Claim& c);

}  // namespace kt::survey
