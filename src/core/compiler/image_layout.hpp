#pragma once

#include "core/compiler/frame_image.hpp"
#include "core/compiler/le_writer.hpp"
#include "core/compiler/parameter_image.hpp"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <type_traits>

namespace kt {

// Where each field of the two images lies. The image builders write through
// these lists and the image readers decode through them, so each offset is
// written down once.

// How a field's value reads best.
enum class Field_Base { Decimal, Hex, Dotted };

// Calls visit(name, offset, field, base) for every field of the parameter
// record, in image order. `Record` is Parameter_Record, const or not.
template <typename Record, typename Visit>
constexpr void For_Each_Parameter_Field(Record& r, Visit&& visit) {
    static_assert(std::is_same_v<std::remove_const_t<Record>, Parameter_Record>);
    visit("Can_Bit_Rate", 0, r.Can_Bit_Rate, Field_Base::Decimal);
    visit("Fixed_16", 16, r.Fixed_16, Field_Base::Decimal);
    visit("Fixed_20", 20, r.Fixed_20, Field_Base::Decimal);
    visit("J1939_ID", 28, r.J1939_ID, Field_Base::Decimal);
    visit("Eth_IP", 40, r.Eth_IP, Field_Base::Dotted);
    visit("Eth_SM", 44, r.Eth_SM, Field_Base::Dotted);
    visit("Eth_GAT", 48, r.Eth_GAT, Field_Base::Dotted);
    visit("Fixed_52", 52, r.Fixed_52, Field_Base::Decimal);
    visit("Eth_Port_1", 54, r.Eth_Port_1, Field_Base::Decimal);
    visit("Eth_Port_2", 56, r.Eth_Port_2, Field_Base::Decimal);
    visit("Reserved_58", 58, r.Reserved_58, Field_Base::Decimal);
    visit("Fixed_64", 64, r.Fixed_64, Field_Base::Decimal);
    visit("Fixed_68", 68, r.Fixed_68, Field_Base::Decimal);
    visit("Fixed_96", 96, r.Fixed_96, Field_Base::Hex);
    visit("Fixed_99", 99, r.Fixed_99, Field_Base::Hex);
    visit("Eth_NumByte_IN", 116, r.Eth_NumByte_IN, Field_Base::Decimal);
    visit("Eth_NumByte_OUT", 120, r.Eth_NumByte_OUT, Field_Base::Decimal);
    visit("Reserved_132", 132, r.Reserved_132, Field_Base::Decimal);
    visit("Rows_Received", 144, r.Rows_Received, Field_Base::Decimal);
    visit("Rows_Sent", 148, r.Rows_Sent, Field_Base::Decimal);
    visit("Can_Flags", 152, r.Can_Flags, Field_Base::Hex);
}

// The same for one record of the frame image; offsets are counted from the
// record's first byte.
template <typename Record, typename Visit>
constexpr void For_Each_Frame_Field(Record& r, Visit&& visit) {
    static_assert(std::is_same_v<std::remove_const_t<Record>, Frame_Record>);
    visit("Identifier", 0, r.Identifier, Field_Base::Hex);
    visit("Send_Period", 4, r.Send_Period, Field_Base::Decimal);
    visit("Cancel_Time", 8, r.Cancel_Time, Field_Base::Decimal);
    visit("Data_Offset", 12, r.Data_Offset, Field_Base::Decimal);
    visit("Start_Byte", 14, r.Start_Byte, Field_Base::Decimal);
    visit("Num_Byte", 16, r.Num_Byte, Field_Base::Decimal);
    visit("Reserved", 18, r.Reserved, Field_Base::Decimal);
    visit("TP_Flag", 28, r.TP_Flag, Field_Base::Decimal);
    visit("Mode_Flags", 30, r.Mode_Flags, Field_Base::Hex);
    visit("Spare", 31, r.Spare, Field_Base::Hex);
}

// Bytes a field takes in the image.
template <typename T>
constexpr int Field_Size() {
    if constexpr (std::is_integral_v<T>) {
        return static_cast<int>(sizeof(T));
    } else {
        return static_cast<int>(std::tuple_size_v<T>) * Field_Size<typename T::value_type>();
    }
}

// The end of the last field when every field starts at or after the end of
// the one before it; -1 when two fields overlap or are out of order.
template <typename Record, typename For_Each>
constexpr int Fields_End(For_Each for_each) {
    Record record{};
    int end = 0;
    for_each(record, [&end](const char*, int offset, const auto& field, Field_Base) {
        if (end < 0 || offset < end) {
            end = -1;
            return;
        }
        end = offset + Field_Size<std::remove_cvref_t<decltype(field)>>();
    });
    return end;
}

// A field moved onto another or past the end of its image or record does
// not build.
static_assert(Fields_End<Frame_Record>([](auto& r, auto&& v) { For_Each_Frame_Field(r, v); }) ==
              Frame_Record_Size);
static_assert(Fields_End<Parameter_Record>([](auto& r, auto&& v) { For_Each_Parameter_Field(r, v); }) > 0 &&
              Fields_End<Parameter_Record>([](auto& r, auto&& v) { For_Each_Parameter_Field(r, v); }) <=
                  Parameter_Checksum_Offset);

// Writes one field (an integer, or an array of integers one after another).
template <typename T>
void Put_Field(Le_Writer& w, int offset, const T& value) {
    if constexpr (std::is_integral_v<T>) {
        if constexpr (sizeof(T) == 1) {
            w.Put_U8(offset, static_cast<std::uint8_t>(value));
        } else if constexpr (sizeof(T) == 2) {
            w.Put_U16(offset, static_cast<std::uint16_t>(value));
        } else {
            w.Put_U32(offset, static_cast<std::uint32_t>(value));
        }
    } else {
        constexpr int step = Field_Size<typename T::value_type>();
        for (std::size_t i = 0; i < value.size(); ++i) {
            Put_Field(w, offset + static_cast<int>(i) * step, value[i]);
        }
    }
}

// Reads one field; `bytes` must hold offset + Field_Size<T>() bytes.
template <typename T>
void Get_Field(const QByteArray& bytes, int offset, T& value) {
    if constexpr (std::is_integral_v<T>) {
        if constexpr (sizeof(T) == 1) {
            value = static_cast<T>(static_cast<std::uint8_t>(bytes[offset]));
        } else if constexpr (sizeof(T) == 2) {
            value = static_cast<T>(Get_U16(bytes, offset));
        } else {
            value = static_cast<T>(Get_U32(bytes, offset));
        }
    } else {
        constexpr int step = Field_Size<typename T::value_type>();
        for (std::size_t i = 0; i < value.size(); ++i) {
            Get_Field(bytes, offset + static_cast<int>(i) * step, value[i]);
        }
    }
}

}  // namespace kt
