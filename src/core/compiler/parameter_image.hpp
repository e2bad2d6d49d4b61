#pragma once

#include "core/common/result.hpp"
#include "core/compiler/frame_image.hpp"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace kt {

// Every field of the parameter image that can hold something other than 0.
// All other bytes of the image are reserved and always 0. Where each field
// lies is For_Each_Parameter_Field's list (image_layout.hpp).
struct Parameter_Record {
    // From the parameter document.
    std::uint32_t Can_Bit_Rate = 0;
    std::int32_t J1939_ID = 0;
    std::array<std::uint8_t, 4> Eth_IP{}, Eth_SM{}, Eth_GAT{};
    std::uint16_t Eth_Port_1 = 0, Eth_Port_2 = 0;
    std::int32_t Eth_NumByte_IN = 0, Eth_NumByte_OUT = 0;
    std::uint32_t Can_Flags = 0;  // bit 0: J1939 peer-to-peer
    // From the frame documents.
    std::uint32_t Rows_Received = 0, Rows_Sent = 0;
    // Values the device expects in every image, set by Set_Parameter_Defaults
    // and Read_Parameter_Document.
    std::uint16_t Fixed_16 = 0, Fixed_52 = 0, Fixed_64 = 0;
    std::uint32_t Fixed_20 = 0, Fixed_68 = 0;
    std::uint8_t Fixed_96 = 0, Fixed_99 = 0;
    std::uint16_t Reserved_58 = 0;
    std::uint32_t Reserved_132 = 0;
};

inline constexpr std::uint32_t Can_Flag_Peer = 0x1;
inline constexpr int Parameter_Checksum_Offset = 2044;

// The record's defaults: everything 0 except the fixed fields.
void Set_Parameter_Defaults(Parameter_Record& record);

// Reads ParGen.xml at `path` into `record` with the compiler's own fallback
// for each key, and gives what the frame documents take from it (the
// time-out in milliseconds and the peer-to-peer flag). A missing file
// leaves the defaults (and gives a time-out of 0); a file that cannot be
// read or parsed is an Error.
Result<Frame_Inputs> Read_Parameter_Document(const QString& path, Parameter_Record& record);

// The 2048-byte image with its checksum in the last four bytes.
QByteArray Build_Parameter_Image(const Parameter_Record& record);

// The bit rate of a Can_Baud index; 250000 for any index outside the list.
std::uint32_t Bit_Rate_Of(std::int32_t can_baud);

}  // namespace kt
