#include "core/compiler/parameter_image.hpp"

#include "core/common/int_text.hpp"
#include "core/common/xml_doc.hpp"
#include "core/common/xml_keys.hpp"
#include "core/compiler/compile.hpp"
#include "core/compiler/document_reader.hpp"
#include "core/compiler/image_layout.hpp"
#include "core/compiler/image_reader.hpp"
#include "core/compiler/le_writer.hpp"

#include <optional>

namespace kt {

namespace {

// The one port the device listens on, written twice into every image
// whatever the document's Eth_PORT says.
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
std::array<std::uint8_t, 4> Octets(const xml::Key_Elements& root, const std::array<const char*, 4>& names,
                                   const std::array<std::int32_t, 4>& fallbacks) {
    std::array<std::uint8_t, 4> octets{};
    for (int i = 0; i < 4; ++i) {
        octets[i] = static_cast<std::uint8_t>(Key_Number(root, names[i], fallbacks[i]) & 0xFF);
    }
    return octets;
}

}  // namespace

std::uint32_t Bit_Rate_Of(std::int32_t can_baud) {
    // An index the list does not hold gives 250 kbit/s, the rate most
    // J1939 networks run at, rather than no rate at all.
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
    // Set here and cleared again by Read_Parameter_Document, which every
    // compile runs: the image the device takes always holds 0 at offset
    // 132. The default only shows in a record that was never read.
    record.Reserved_132 = 1;
}

Result<Frame_Inputs> Read_Parameter_Document(const QString& path, Parameter_Record& record) {
    // Fixed whether or not the document exists; the device expects these
    // values in every image.
    record.Reserved_58 = 0;
    record.Fixed_96 = 0x80;
    record.Fixed_99 = 0x10;
    record.Reserved_132 = 0;
    Frame_Inputs inputs;

    // One plain read into the compile's buffer, parsed in place.
    Document_Reader& reader = Compile_Reader();
    const Result<bool> loaded = reader.Load(path);
    if (!loaded) {
        return loaded.error();
    }
    if (!*loaded) {
        return inputs;
    }
    // The first top-level node is the root, whatever it is: a declaration
    // or comment placed first has no key elements, so every key falls back.
    // Every key found in one pass over the root's children.
    const xml::Key_Elements root(
        reader.First_Node(), {keys::Can_Baud, keys::Can_TimeOut, keys::Can_Peer, keys::J1939_ID, keys::Eth_IP1,
                              keys::Eth_IP2, keys::Eth_IP3, keys::Eth_IP4, keys::Eth_SM1, keys::Eth_SM2,
                              keys::Eth_SM3, keys::Eth_SM4, keys::Eth_GAT1, keys::Eth_GAT2, keys::Eth_GAT3,
                              keys::Eth_GAT4, keys::Eth_EN_GAT, keys::Eth_NumByte_IN, keys::Eth_NumByte_OUT});

    // The fallbacks below are the compiler's own and differ from the
    // defaults a new document is written with (time-out 0, J1939_ID 0, 496
    // bytes each way): they apply only to a key a document lacks or holds
    // no number in, and images built from such documents must stay as they
    // always were.
    record.Can_Bit_Rate = Bit_Rate_Of(Key_Number(root, keys::Can_Baud, 5));
    // Seconds to milliseconds in unsigned 32-bit arithmetic: a huge value
    // wraps instead of overflowing.
    inputs.Can_TimeOut_Ms = static_cast<std::uint32_t>(Key_Number(root, keys::Can_TimeOut, 5)) * 1000u;
    if (Key_Is_One(root, keys::Can_Peer)) {
        record.Can_Flags |= Can_Flag_Peer;
    }
    inputs.peer_to_peer = (record.Can_Flags & Can_Flag_Peer) != 0;
    record.J1939_ID = Key_Number(root, keys::J1939_ID, 5);
    record.Eth_IP = Octets(root, keys::Eth_IP, {192, 168, 0, 5});
    record.Eth_SM = Octets(root, keys::Eth_SM, {255, 255, 255, 0});
    record.Eth_GAT = Octets(root, keys::Eth_GAT, {192, 168, 0, 1});
    // Without a gateway the device takes the all-ones address as "none".
    if (!Key_Is_One(root, keys::Eth_EN_GAT)) {
        record.Eth_GAT = {0xFF, 0xFF, 0xFF, 0xFF};
    }
    // The port is fixed; the document's Eth_PORT is not read.
    record.Eth_Port_1 = Eth_Port;
    record.Eth_Port_2 = Eth_Port;
    record.Eth_NumByte_IN = Key_Number(root, keys::Eth_NumByte_IN, 500);
    record.Eth_NumByte_OUT = Key_Number(root, keys::Eth_NumByte_OUT, 500);
    return inputs;
}

QByteArray Build_Parameter_Image(const Parameter_Record& record) {
    QByteArray image(Parameter_Image_Size, '\0');
    Le_Writer w(image);
    For_Each_Parameter_Field(
        record, [&w](const char*, int offset, const auto& field, Field_Base) { Put_Field(w, offset, field); });
    // The bytes between the fields (reserved fields and padding) stay 0.

    w.Put_U32(Parameter_Checksum_Offset, Parameter_Byte_Sum(image));
    return image;
}

}  // namespace kt
