#include "core/j1939/pgn_catalogue.hpp"

#include "core/common/int_text.hpp"
#include "core/j1939/identifier.hpp"

#include <algorithm>

namespace kt::j1939 {

namespace {

// Numbers, acronyms and names are public facts of the J1939 application and
// network layers; the wording of the names is our own short form.
constexpr Pgn_Entry Catalogue[] = {
    {0, "TSC1", "Torque/Speed Control 1"},
    {256, "TC1", "Transmission Control 1"},
    {1024, "XBR", "External Brake Request"},
    {51456, "RQST2", "Request 2"},
    {51712, "XFER", "Transfer"},
    {54784, "DM17", "Boot Load Data"},
    {55040, "DM16", "Binary Data Transfer"},
    {55296, "DM15", "Memory Access Response"},
    {55552, "DM14", "Memory Access Request"},
    {56320, "ATS", "Anti-theft Status"},
    {56576, "ATR", "Anti-theft Request"},
    {57088, "DM13", "Stop Start Broadcast"},
    {57344, "CM1", "Cab Message 1"},
    {59392, "ACKM", "Acknowledgement"},
    {59904, "RQST", "Request"},
    {60160, "TP.DT", "Transport Protocol - Data Transfer"},
    {60416, "TP.CM", "Transport Protocol - Connection Management"},
    {60928, "AC", "Address Claimed"},
    {61184, "PropA", "Proprietary A"},
    {61440, "ERC1", "Electronic Retarder Controller 1"},
    {61441, "EBC1", "Electronic Brake Controller 1"},
    {61442, "ETC1", "Electronic Transmission Controller 1"},
    {61443, "EEC2", "Electronic Engine Controller 2"},
    {61444, "EEC1", "Electronic Engine Controller 1"},
    {61445, "ETC2", "Electronic Transmission Controller 2"},
    {61446, "EAC1", "Electronic Axle Controller 1"},
    {61449, "VDC2", "Vehicle Dynamic Stability Control 2"},
    {61450, "EGF1", "Engine Gas Flow Rate"},
    {61451, "ESC1", "Electronic Steering Control"},
    {61452, "ETC8", "Electronic Transmission Controller 8"},
    {61454, "AT1IG1", "Aftertreatment 1 Intake Gas 1"},
    {61455, "AT1OG1", "Aftertreatment 1 Outlet Gas 1"},
    {61456, "AT2IG1", "Aftertreatment 2 Intake Gas 1"},
    {61457, "AT2OG1", "Aftertreatment 2 Outlet Gas 1"},
    {61469, "SAS", "Steering Angle Sensor Information"},
    {64892, "DPFC1", "Diesel Particulate Filter Control 1"},
    {64965, "ECUID", "ECU Identification Information"},
    {65088, "LD", "Lighting Data"},
    {65089, "LCMD", "Lighting Command"},
    {65098, "ETC7", "Electronic Transmission Controller 7"},
    {65102, "DC1", "Door Control 1"},
    {65103, "VDC1", "Vehicle Dynamic Stability Control 1"},
    {65104, "BT1", "Battery Temperature"},
    {65105, "ACC2", "Adaptive Cruise Control, Operator Input"},
    {65126, "BM", "Battery Main Switch Information"},
    {65128, "VF", "Vehicle Fluids"},
    {65129, "ET3", "Engine Temperature 3"},
    {65131, "DI", "Driver's Identification"},
    {65132, "TCO1", "Tachograph"},
    {65133, "HTR", "Heater Information"},
    {65134, "HRW", "High Resolution Wheel Speed"},
    {65135, "ACC1", "Adaptive Cruise Control"},
    {65136, "CVW", "Combination Vehicle Weight"},
    {65165, "VEP2", "Vehicle Electrical Power 2"},
    {65170, "EI", "Engine Information"},
    {65188, "ET2", "Engine Temperature 2"},
    {65198, "AIR1", "Air Supply Pressure"},
    {65203, "LFI", "Fuel Information (Liquid)"},
    {65210, "TDI", "Trip Distance Information"},
    {65213, "FD", "Fan Drive"},
    {65214, "EEC4", "Electronic Engine Controller 4"},
    {65215, "EBC2", "Wheel Speed Information"},
    {65216, "SERV", "Service Information"},
    {65217, "VDHR", "High Resolution Vehicle Distance"},
    {65218, "ERC2", "Electronic Retarder Controller 2"},
    {65219, "ETC5", "Electronic Transmission Controller 5"},
    {65221, "ETC6", "Electronic Transmission Controller 6"},
    {65223, "ETC3", "Electronic Transmission Controller 3"},
    {65226, "DM1", "Active Diagnostic Trouble Codes"},
    {65227, "DM2", "Previously Active Diagnostic Trouble Codes"},
    {65228, "DM3", "Diagnostic Data Clear/Reset of Previously Active DTCs"},
    {65229, "DM4", "Freeze Frame Parameters"},
    {65230, "DM5", "Diagnostic Readiness 1"},
    {65231, "DM6", "Emission-Related Pending DTCs"},
    {65232, "DM7", "Command Non-Continuously Monitored Test"},
    {65233, "DM8", "Test Results for Non-Continuously Monitored Systems"},
    {65235, "DM11", "Diagnostic Data Clear/Reset for Active DTCs"},
    {65236, "DM12", "Emission-Related Active DTCs"},
    {65237, "AS", "Alternator Speed"},
    {65240, "CA", "Commanded Address"},
    {65241, "AUXIO1", "Auxiliary Input/Output Status 1"},
    {65242, "SOFT", "Software Identification"},
    {65243, "EFL/P2", "Engine Fluid Level/Pressure 2"},
    {65244, "IO", "Idle Operation"},
    {65245, "TC", "Turbocharger"},
    {65246, "AIR2", "Air Start Pressure"},
    {65247, "EEC3", "Electronic Engine Controller 3"},
    {65248, "VD", "Vehicle Distance"},
    {65249, "RC", "Retarder Configuration"},
    {65250, "TCFG", "Transmission Configuration"},
    {65251, "EC1", "Engine Configuration 1"},
    {65252, "SHUTDN", "Shutdown"},
    {65253, "HOURS", "Engine Hours, Revolutions"},
    {65254, "TD", "Time/Date"},
    {65255, "VH", "Vehicle Hours"},
    {65256, "VDS", "Vehicle Direction/Speed"},
    {65257, "LFC1", "Fuel Consumption (Liquid) 1"},
    {65258, "VW", "Vehicle Weight"},
    {65259, "CI", "Component Identification"},
    {65260, "VI", "Vehicle Identification"},
    {65261, "CCSS", "Cruise Control/Vehicle Speed Setup"},
    {65262, "ET1", "Engine Temperature 1"},
    {65263, "EFL/P1", "Engine Fluid Level/Pressure 1"},
    {65264, "PTO", "Power Takeoff Information"},
    {65265, "CCVS1", "Cruise Control/Vehicle Speed 1"},
    {65266, "LFE1", "Fuel Economy (Liquid) 1"},
    {65267, "VP1", "Vehicle Position 1"},
    {65268, "TIRE1", "Tire Condition 1"},
    {65269, "AMB", "Ambient Conditions"},
    {65270, "IC1", "Inlet/Exhaust Conditions 1"},
    {65271, "VEP1", "Vehicle Electrical Power 1"},
    {65272, "TRF1", "Transmission Fluids 1"},
    {65273, "AI", "Axle Information"},
    {65274, "B", "Brakes"},
    {65275, "RF", "Retarder Fluids"},
    {65276, "DD1", "Dash Display 1"},
    {65277, "A1", "Alternate Fuel 1"},
    {65278, "AWPP", "Auxiliary Water Pump Pressure"},
    {65279, "WFI", "Water in Fuel Indicator"},
    {65280, "PropB", "Proprietary B"},
    {126720, "PropA2", "Proprietary A2"},
};

constexpr Pgn_Entry Proprietary_B = {65280, "PropB", "Proprietary B"};
constexpr std::uint32_t Proprietary_B_First = 65280;
constexpr std::uint32_t Proprietary_B_Last = 65535;

// Upper case with "/" and "." removed: "efl/p1" and "EFLP1" meet.
QString Squeezed(const QString& text) {
    QString s = text.toUpper();
    s.remove(QLatin1Char('/'));
    s.remove(QLatin1Char('.'));
    return s;
}

// The groups of the catalogue whose transmission rate J1939 gives as "on
// request" only, in ascending order. Only groups that every published
// table agrees on are listed; a group that some nodes also broadcast
// periodically is left out.
constexpr std::uint32_t On_Request_Only[] = {
    64965,  // ECUID ECU Identification Information
    65227,  // DM2 Previously Active Diagnostic Trouble Codes
    65242,  // SOFT Software Identification
    65253,  // HOURS Engine Hours, Revolutions
    65255,  // VH Vehicle Hours
    65259,  // CI Component Identification
    65260,  // VI Vehicle Identification
};

}  // namespace

std::span<const Pgn_Entry> Pgn_Catalogue() {
    return Catalogue;
}

const Pgn_Entry* Find_Pgn(std::uint32_t pgn) {
    const std::uint32_t group = Group_Of(pgn);
    if (group >= Proprietary_B_First && group <= Proprietary_B_Last) {
        return &Proprietary_B;
    }
    const auto* end = std::end(Catalogue);
    const auto* at = std::lower_bound(std::begin(Catalogue), end, group,
                                      [](const Pgn_Entry& e, std::uint32_t n) { return e.pgn < n; });
    return (at != end && at->pgn == group) ? at : nullptr;
}

std::vector<Pgn_Entry> Search_Pgns(const QString& text) {
    std::vector<Pgn_Entry> found;
    const QString wanted = text.trimmed();
    if (wanted.isEmpty()) {
        return found;
    }
    if (const std::optional<std::int32_t> number = Try_Str_To_Int(wanted)) {
        if (*number >= 0) {
            if (const Pgn_Entry* entry = Find_Pgn(static_cast<std::uint32_t>(*number))) {
                found.push_back(*entry);
            }
        }
        return found;
    }
    const auto add = [&found](const Pgn_Entry& e) {
        const bool listed =
            std::any_of(found.begin(), found.end(), [&e](const Pgn_Entry& f) { return f.pgn == e.pgn; });
        if (!listed) {
            found.push_back(e);
        }
    };
    const QString squeezed = Squeezed(wanted);
    for (const Pgn_Entry& e : Catalogue) {
        if (QString::fromLatin1(e.acronym).compare(wanted, Qt::CaseInsensitive) == 0) {
            add(e);
        }
    }
    for (const Pgn_Entry& e : Catalogue) {
        if (Squeezed(QString::fromLatin1(e.acronym)) == squeezed) {
            add(e);
        }
    }
    for (const Pgn_Entry& e : Catalogue) {
        if (QString::fromLatin1(e.name).contains(wanted, Qt::CaseInsensitive)) {
            add(e);
        }
    }
    return found;
}

bool Sent_Only_On_Request(std::uint32_t pgn) {
    return std::binary_search(std::begin(On_Request_Only), std::end(On_Request_Only), Group_Of(pgn));
}

QString Pgn_Label(std::uint32_t pgn) {
    const Pgn_Entry* e = Find_Pgn(pgn);
    return e ? QStringLiteral("%1 %2").arg(QLatin1String(e->acronym), QLatin1String(e->name)) : QString();
}

}  // namespace kt::j1939
