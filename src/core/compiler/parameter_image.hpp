#pragma once

#include "core/common/result.hpp"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace kt {

// Every field of the parameter image that can hold something other than 0.
// All other bytes of the image are reserved and always 0.
struct Parameter_Record {
    std::uint32_t Can_Bit_Rate = 0;   // offset 0
    std::uint16_t Fixed_16 = 0;       // offset 16
    std::uint32_t Fixed_20 = 0;       // offset 20
    std::int32_t J1939_ID = 0;        // offset 28
    std::array<std::uint8_t, 4> Eth_IP{};   // offset 40
    std::array<std::uint8_t, 4> Eth_SM{};   // offset 44
    std::array<std::uint8_t, 4> Eth_GAT{};  // offset 48
    std::uint16_t Fixed_52 = 0;       // offset 52
    std::uint16_t Eth_Port_1 = 0;     // offset 54
    std::uint16_t Eth_Port_2 = 0;     // offset 56
    std::uint16_t Reserved_58 = 0;    // offset 58
    std::uint16_t Fixed_64 = 0;       // offset 64
    std::uint32_t Fixed_68 = 0;       // offset 68
    std::uint8_t Fixed_96 = 0;        // offset 96
    std::uint8_t Fixed_99 = 0;        // offset 99
    std::int32_t Eth_NumByte_IN = 0;  // offset 116
    std::int32_t Eth_NumByte_OUT = 0; // offset 120
    std::uint32_t Reserved_132 = 0;   // offset 132
    std::uint32_t Rows_Received = 0;  // offset 144
    std::uint32_t Rows_Sent = 0;      // offset 148
    std::uint32_t Can_Flags = 0;      // offset 152; bit 0: J1939 peer-to-peer
};

inline constexpr std::uint32_t Can_Flag_Peer = 0x1;
inline constexpr int Parameter_Checksum_Offset = 2044;

// The record's defaults: everything 0 except the fixed fields.
void Set_Parameter_Defaults(Parameter_Record& record);

// Reads ParGen.xml at `path` into `record` with the compiler's own fallback
// for each key, and sets `can_timeout_ms`. A missing file leaves the defaults
// (and a time-out of 0); a file that cannot be parsed is an Error.
Status Read_Parameter_Document(const QString& path, Parameter_Record& record, std::uint32_t& can_timeout_ms);

// The 2048-byte image with its checksum in the last four bytes.
QByteArray Build_Parameter_Image(const Parameter_Record& record);

// The bit rate of a Can_Baud index; 250000 for any index outside the list.
std::uint32_t Bit_Rate_Of(std::int32_t can_baud);

}  // namespace kt
