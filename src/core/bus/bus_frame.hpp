#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace kt::bus {

// One frame as a CAN interface delivered it, whatever its kind: the live
// source feeds the extended data frames to the replay and counts the rest,
// the recorder writes them all.
struct Bus_Frame {
    enum class Kind : std::uint8_t { Data, Remote, Error };

    std::int64_t time_us = 0;  // microseconds since the epoch: device stamp, else time of arrival
    std::uint32_t id = 0;      // the identifier; for an error frame, its error class bits
    Kind kind = Kind::Data;
    bool extended = false;  // 29-bit identifier
    bool fd = false;        // CAN FD format
    bool bitrate_switch = false;
    bool error_state = false;
    std::uint8_t len = 0;  // data bytes, up to 64 for CAN FD
    std::array<std::uint8_t, 64> data{};
};

// One interface a plugin reports.
struct Bus_Interface {
    QString plugin;
    QString name;
    QString description;
};

// The interfaces of one plugin, or why the plugin could not list them.
struct Bus_Plugin {
    QString name;
    std::vector<Bus_Interface> interfaces;
    QString error;
};

}  // namespace kt::bus
