#pragma once

#include <array>
#include <cstdint>

namespace kt::replay {

// One classic CAN data frame with a 29-bit identifier, as the replay sees
// it. Times are microseconds on the trace's own clock.
struct Can_Frame {
    std::int64_t time_us = 0;
    std::uint32_t id = 0;
    std::uint8_t len = 0;
    std::array<std::uint8_t, 8> data{};
};

inline constexpr std::uint32_t Max_Extended_Id = 0x1FFFFFFF;

}  // namespace kt::replay
