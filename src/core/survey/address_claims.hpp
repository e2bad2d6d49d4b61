#pragma once

#include "core/replay/can_frame.hpp"

#include <cstdint>
#include <map>
#include <vector>

namespace kt::survey {

// The fields of a 64-bit J1939 NAME, as it travels in an address claim
// (little-endian), from bit 0 up:
//   0..20 identity number, 21..31 manufacturer code, 32..34 ECU instance,
//   35..39 function instance, 40..47 function, 48 reserved, 49..55 vehicle
//   system, 56..59 vehicle system instance, 60..62 industry group,
//   63 arbitrary address capable.
struct Name_Fields {
    std::uint64_t name = 0;
    std::uint32_t identity = 0;
    std::uint16_t manufacturer = 0;
    std::uint8_t ecu_instance = 0;
    std::uint8_t function_instance = 0;
    std::uint8_t function = 0;
    std::uint8_t vehicle_system = 0;
    std::uint8_t vehicle_system_instance = 0;
    std::uint8_t industry_group = 0;
    bool arbitrary_address = false;
};

Name_Fields Decode_Name(std::uint64_t name);

// One address claim (PGN 60928) seen.
struct Claim {
    std::int64_t time_us = 0;
    std::uint8_t sa = 0;  // 254: "cannot claim"
    std::uint64_t name = 0;
};

inline constexpr std::uint8_t Null_Address = 254;

// Watches the address claims of a trace and keeps, per address, the
// distinct NAMEs that claimed it (up to Max_Names_Per_Address each, so
// memory stays bounded whatever the trace holds).
class Claim_Watch {
public:
    static constexpr std::size_t Max_Names_Per_Address = 16;

    // True when the frame is an address claim; `claim` is then filled.
    bool Feed(const replay::Can_Frame& frame, Claim& claim);

    // Addresses (0..253) claimed by more than one NAME, with those NAMEs in
    // the order of their first claim.
    std::map<std::uint8_t, std::vector<std::uint64_t>> Conflicts() const;
    // The NAMEs seen by address, in the order of their first claim; 254
    // holds those that could not claim.
    const std::map<std::uint8_t, std::vector<std::uint64_t>>& Names() const { return names_; }

private:
    std::map<std::uint8_t, std::vector<std::uint64_t>> names_;
};

}  // namespace kt::survey
