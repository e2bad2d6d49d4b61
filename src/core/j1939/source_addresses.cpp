#include "core/j1939/source_addresses.hpp"

#include <array>

namespace kt::j1939 {

namespace {

// Preferred addresses 0..61, in address order.
constexpr std::array<const char*, 62> Preferred = {
    "Engine #1",
    "Engine #2",
    "Turbocharger",
    "Transmission #1",
    "Transmission #2",
    "Shift console - primary",
    "Shift console - secondary",
    "Power take-off (main or rear)",
    "Axle - steering",
    "Axle - drive #1",
    "Axle - drive #2",
    "Brakes - system controller",
    "Brakes - steer axle",
    "Brakes - drive axle #1",
    "Brakes - drive axle #2",
    "Retarder - engine",
    "Retarder - driveline",
    "Cruise control",
    "Fuel system",
    "Steering controller",
    "Suspension - steer axle",
    "Suspension - drive axle #1",
    "Suspension - drive axle #2",
    "Instrument cluster #1",
    "Trip recorder",
    "Climate control #1",
    "Alternator/charging system",
    "Aerodynamic control",
    "Vehicle navigation",
    "Vehicle security",
    "Electrical system",
    "Starter system",
    "Tractor-trailer bridge #1",
    "Body controller",
    "Auxiliary valve control",
    "Hitch control",
    "Power take-off (front or secondary)",
    "Off-vehicle gateway",
    "Virtual terminal (in cab)",
    "Management computer #1",
    "Cab display #1",
    "Retarder, exhaust, engine #1",
    "Headway controller",
    "On-board diagnostic unit",
    "Retarder, exhaust, engine #2",
    "Endurance braking system",
    "Hydraulic pump controller",
    "Suspension - system controller #1",
    "Pneumatic - system controller",
    "Cab controller - primary",
    "Cab controller - secondary",
    "Tire pressure controller",
    "Ignition control module #1",
    "Ignition control module #2",
    "Seat control #1",
    "Lighting - operator controls",
    "Rear axle steering controller #1",
    "Water pump controller",
    "Climate control #2",
    "Transmission display - primary",
    "Transmission display - secondary",
    "Exhaust emission controller",
};

}  // namespace

QString Source_Address_Name(std::int32_t sa) {
    if (sa >= 0 && sa < static_cast<std::int32_t>(Preferred.size())) {
        return QString::fromLatin1(Preferred[static_cast<std::size_t>(sa)]);
    }
    switch (sa) {
        case 248:
            return QStringLiteral("File server/printer");
        case 249:
            return QStringLiteral("Off-board diagnostic tool #1");
        case 250:
            return QStringLiteral("Off-board diagnostic tool #2");
        case 251:
            return QStringLiteral("On-board data logger");
        case 252:
            return QStringLiteral("Reserved for experimental use");
        case 253:
            return QStringLiteral("Reserved for OEM");
        case 254:
            return QStringLiteral("Null address");
        case 255:
            return QStringLiteral("Global");
        default:
            break;
    }
    if (sa >= 128 && sa <= 247) {
        return QStringLiteral("Dynamic address");
    }
    return {};
}

}  // namespace kt::j1939
