#pragma once

#include "core/common/result.hpp"

#include <QString>

#include <pugixml.hpp>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

// The element and attribute names of the three documents of a
// configuration, each written once: the documents, the compiler and the
// tools all spell them through these names.
namespace kt::keys {

// ParGen.xml: one element per key under the root, in this order.
inline constexpr char ParGen_Root[] = "Par_Gen";
inline constexpr char Eth_IP1[] = "Eth_IP1";
inline constexpr char Eth_IP2[] = "Eth_IP2";
inline constexpr char Eth_IP3[] = "Eth_IP3";
inline constexpr char Eth_IP4[] = "Eth_IP4";
inline constexpr char Eth_SM1[] = "Eth_SM1";
inline constexpr char Eth_SM2[] = "Eth_SM2";
inline constexpr char Eth_SM3[] = "Eth_SM3";
inline constexpr char Eth_SM4[] = "Eth_SM4";
inline constexpr char Eth_GAT1[] = "Eth_GAT1";
inline constexpr char Eth_GAT2[] = "Eth_GAT2";
inline constexpr char Eth_GAT3[] = "Eth_GAT3";
inline constexpr char Eth_GAT4[] = "Eth_GAT4";
inline constexpr char Eth_EN_GAT[] = "Eth_EN_GAT";
inline constexpr char Eth_PORT[] = "Eth_PORT";
inline constexpr char Eth_NumByte_IN[] = "Eth_NumByte_IN";
inline constexpr char Eth_NumByte_OUT[] = "Eth_NumByte_OUT";
inline constexpr char Can_Baud[] = "Can_Baud";
inline constexpr char Can_TimeOut[] = "Can_TimeOut";
inline constexpr char Can_Peer[] = "Can_Peer";
inline constexpr char J1939_ID[] = "J1939_ID";

// The four octets of each address, first to last.
inline constexpr std::array<const char*, 4> Eth_IP = {Eth_IP1, Eth_IP2, Eth_IP3, Eth_IP4};
inline constexpr std::array<const char*, 4> Eth_SM = {Eth_SM1, Eth_SM2, Eth_SM3, Eth_SM4};
inline constexpr std::array<const char*, 4> Eth_GAT = {Eth_GAT1, Eth_GAT2, Eth_GAT3, Eth_GAT4};

// Receive_Frame.xml and Send_Frame.xml: one element per row under the
// root, the cells as attributes. The transmit document shares the receive
// document's root name.
inline constexpr char Frame_Root[] = "Receive_J1939";
inline constexpr char Frame_Row[] = "row";
// The most rows a frame document holds: the frame image has room for that
// many records per half.
inline constexpr std::size_t Frame_Rows_Max = 512;

// Cells of both frame documents.
inline constexpr char DataPage[] = "DataPage";
inline constexpr char PGN[] = "PGN";
inline constexpr char SA[] = "SA";
inline constexpr char Mnemonic[] = "Mnemonic";
// Cells of the receive document only.
inline constexpr char TP[] = "TP";
inline constexpr char TP_Start[] = "TP_Start";
inline constexpr char TP_NByte[] = "TP_NByte";
inline constexpr char Delete[] = "Delete";
// Cells of the transmit document only.
inline constexpr char Priority[] = "Priority";
inline constexpr char TP_NumByte[] = "TP_NumByte";
inline constexpr char On_Request[] = "On_Request";
inline constexpr char On_Data_Change[] = "On_Data_Change";
inline constexpr char On_Timer[] = "On_Timer";
inline constexpr char Send_Timer[] = "Send_Timer";

}  // namespace kt::keys

namespace kt {

// Fails, naming the document, when `rows` is more than a frame document
// holds (keys::Frame_Rows_Max).
Status Check_Frame_Row_Count(const QString& path, std::size_t rows);

}  // namespace kt

namespace kt::xml {

// The first child element of `parent` of each wanted name, found in one pass
// over the children, so that looking up many keys of a document costs one
// walk instead of one walk per key. What it finds is what Child_Element
// would find for each name.
class Key_Elements {
public:
    Key_Elements(pugi::xml_node parent, std::initializer_list<const char*> names);
    template <typename Range, typename Name_Of>
    Key_Elements(pugi::xml_node parent, const Range& items, Name_Of name_of) {
        for (const auto& item : items) found_.emplace_back(name_of(item), pugi::xml_node());
        Walk(parent);
    }

    // The element of `name`; an empty node when there is none or `name` was
    // not asked for.
    pugi::xml_node operator[](std::string_view name) const;

private:
    void Walk(pugi::xml_node parent);
    std::vector<std::pair<std::string_view, pugi::xml_node>> found_;
};

}  // namespace kt::xml
