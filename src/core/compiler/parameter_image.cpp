#include "core/compiler/parameter_image.hpp"

#include "core/common/int_text.hpp"
#include "core/common/xml_doc.hpp"
#include "core/common/xml_keys.hpp"
#include "core/compiler/compile.hpp"
#include "core/compiler/document_reader.hpp"
#include "core/compiler/image_layout.hpp"
#include "core/compiler/le_writer.hpp"

#include <optional>

namespace kt {

namespace {

constexpr std::uint16_t Eth_Port = 44818;

constexpr std::array<std::uint32_t, 9> Bit_Rate_Table = {
    10000, 20000, 50000, 100000, 125000, 250000, 500000, 800000, 1000000,
};

// The text of key `name` under `root`, in place in the document; nullopt
// when the element is missing or holds anything but one piece of text.
std::optional<std::string_view> Key_Text(const xml::Key_Elements& root, const char* name) {
    return xml::Single_Text_View(root[name]);
}

// Read straight from the text by the integer-text rule.
std::int32_t Key_Number(const xml::Key_Elements& root, const char* name, std::int32_t fallback) {
    const std::optional<std::string_view> text = Key_Text(root, name);
    return text ? Try_Text_To_Int(*text).value_or(fallback) : fallback;
}

bool Key_Is_One(const xml::Key_Elements& root, const char* name) {
    const std::optional<std::string_view> text = Key_Text(root, name);
    return text && *text == "1";
}

// Four octet keys, each reduced to its low 8 bits.
std::array<std::uint8_t, 4> Octets(const xml::Key_Elements& root, const char* const (&names)[4],
                                   const std::array<std::int32_t, 4>& fallbacks) {
    std::array<std::uint8_t, 4> octets{};
    for (int i = 0; i < 4; ++i) {
        octets[i] = static_cast<std::uint8_t>(Key_Number(root, names[i], fallbacks[i]) & 0xFF);
    }
    return octets;
}

}  // namespace

std::uint32_t Bit_Rate_Of(std::int32_t can_baud) {
    if (can_baud < 0 || can_baud >= static_cast<std::int32_t>(Bit_Rate_Table.size())) {
        return 250000;
    }
    return Bit_Rate_Table[static_cast<std::size_t>(can_baud)];
}

void Set_Parameter_Defaults(Parameter_Record& record) {
    record = Parameter_Record{};
    record.Fixed_16 = 8;
    record.Fixed_20 = 1;
    record.Fixed_52 = 10000;
    record.Eth_Port_1 = Eth_Port;
    record.Eth_Port_2 = Eth_Port;
    record.Fixed_64 = 8;
    record.Fixed_68 = 1;
    record.Fixed_96 = 0x80;
    record.Reserved_132 = 1;
}

Status Read_Parameter_Document(const QString& path, Parameter_Record& record, std::uint32_t& can_timeout_ms) {
    // Fixed whether or not the document exists.
    record.Reserved_58 = 0;
    record.Fixed_96 = 0x80;
    record.Fixed_99 = 0x10;
    record.Reserved_132 = 0;

    // One plain read into the compile's buffer, parsed in place.
    Document_Reader& reader = Compile_Reader();
    const Result<bool> loaded = reader.Load(path);
    if (!loaded) {
        return loaded.error();
    }
    if (!*loaded) {
        return Status::success();
    }
    // The first top-level node is the root, whatever it is: a declaration
    // or comment placed first has no key elements, so every key falls back.
    // Every key found in one pass over the root's children.
    const xml::Key_Elements root(reader.First_Node(),
                                 {"Can_Baud", "Can_TimeOut", "Can_Peer", "J1939_ID", "Eth_IP1", "Eth_IP2", "Eth_IP3",
                                  "Eth_IP4", "Eth_SM1", "Eth_SM2", "Eth_SM3", "Eth_SM4", "Eth_GAT1", "Eth_GAT2",
                                  "Eth_GAT3", "Eth_GAT4", "Eth_EN_GAT", "Eth_NumByte_IN", "Eth_NumByte_OUT"});

    record.Can_Bit_Rate = Bit_Rate_Of(Key_Number(root, "Can_Baud", 5));
    // Seconds to milliseconds in unsigned 32-bit arithmetic: a huge value
    // wraps instead of overflowing.
    can_timeout_ms = static_cast<std::uint32_t>(Key_Number(root, "Can_TimeOut", 5)) * 1000u;
    if (Key_Is_One(root, "Can_Peer")) {
        record.Can_Flags |= Can_Flag_Peer;
    }
    record.J1939_ID = Key_Number(root, "J1939_ID", 5);
    record.Eth_IP = Octets(root, {"Eth_IP1", "Eth_IP2", "Eth_IP3", "Eth_IP4"}, {192, 168, 0, 5});
    record.Eth_SM = Octets(root, {"Eth_SM1", "Eth_SM2", "Eth_SM3", "Eth_SM4"}, {255, 255, 255, 0});
    record.Eth_GAT = Octets(root, {"Eth_GAT1", "Eth_GAT2", "Eth_GAT3", "Eth_GAT4"}, {192, 168, 0, 1});
    if (!Key_Is_One(root, "Eth_EN_GAT")) {
        record.Eth_GAT = {0xFF, 0xFF, 0xFF, 0xFF};
    }
    // The port is fixed; the document's Eth_PORT is not read.
    record.Eth_Port_1 = Eth_Port;
    record.Eth_Port_2 = Eth_Port;
    record.Eth_NumByte_IN = Key_Number(root, "Eth_NumByte_IN", 500);
    record.Eth_NumByte_OUT = Key_Number(root, "Eth_NumByte_OUT", 500);
    return Status::success();
}

QByteArray Build_Parameter_Image(const Parameter_Record& record) {
    QByteArray image(Parameter_Image_Size, '\0');
    Le_Writer w(image);
    For_Each_Parameter_Field(record, [&w](const char*, int offset, const auto& field, Field_Base) {
        Put_Field(w, offset, field);
    });
    // The bytes between the fields (reserved fields and padding) stay 0.

    std::uint32_t sum = 0;
    for (int i = 0; i < Parameter_Checksum_Offset; ++i) {
        sum += static_cast<std::uint8_t>(image[i]);
    }
    w.put_u32(Parameter_Checksum_Offset, sum);
    return image;
}

}  // namespace kt
