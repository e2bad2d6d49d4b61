#pragma once

#include "core/common/result.hpp"
#include "core/compiler/compile.hpp"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace kt {

// One 32-byte record of the frame image. Where each field lies is
// For_Each_Frame_Field's list (image_layout.hpp).
struct Frame_Record {
    std::uint32_t Identifier = 0;
    std::uint32_t Send_Period = 0, Cancel_Time = 0;  // milliseconds; Unused_Time when none
    std::uint16_t Data_Offset = 0, Start_Byte = 0, Num_Byte = 0;
    std::array<std::uint16_t, 5> Reserved{};
    std::uint16_t TP_Flag = 0;
    std::uint8_t Mode_Flags = 0, Spare = 0;
};

inline constexpr int Frame_Record_Size = 32;

// Mode_Flags bits.
inline constexpr std::uint8_t Mode_Transmit = 0x01;
inline constexpr std::uint8_t Mode_On_Timer = 0x10;
inline constexpr std::uint8_t Mode_On_Data_Change = 0x20;
inline constexpr std::uint8_t Mode_On_Request = 0x40;

// An unused record: all-ones identifier and times, which the device reads
// as "no frame" and "no period, no time-out".
inline constexpr std::uint32_t Unused_Identifier = 0xFFFFFFFF;
inline constexpr std::uint32_t Unused_Time = 0xFFFFFFFF;

// The receive half and the transmit half, 512 records each.
struct Frame_Records {
    std::array<Frame_Record, Frame_Records_Max> receive;
    std::array<Frame_Record, Frame_Records_Max> transmit;
};

// What the frame documents take from the parameter document.
struct Frame_Inputs {
    std::uint32_t Can_TimeOut_Ms = 0;
    bool peer_to_peer = false;
};

// Rows taken from each document.
struct Frame_Counts {
    std::uint32_t Rows_Received = 0;
    std::uint32_t Rows_Sent = 0;
};

// All 1024 records set to their unused values, built once.
const Frame_Records& Unused_Frame_Records();

// Fills the records from the two documents (a missing document leaves its
// half unused) and returns the row counts. Fails when a document cannot be
// read or parsed, when it holds more than 512 rows, or when a transmit row
// lacks a numeric Priority, DataPage, PGN or SA.
Result<Frame_Counts> Read_Frame_Documents(const QString& receive_path, const QString& send_path,
                                          const Frame_Inputs& inputs, Frame_Records& records);

// The 32768-byte image: the receive records, then the transmit records.
QByteArray Build_Frame_Image(const Frame_Records& records);

// The same image for records copied from Unused_Frame_Records and filled by
// Read_Frame_Documents: a copy of the all-unused image (built once) with
// only the first `used` records of each half written.
QByteArray Build_Frame_Image(const Frame_Records& records, const Frame_Counts& used);

}  // namespace kt
