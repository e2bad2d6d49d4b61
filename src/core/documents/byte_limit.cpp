#include "core/documents/byte_limit.hpp"

#include "core/common/int_text.hpp"
#include "core/common/xml_doc.hpp"
#include "core/common/xml_keys.hpp"

#include <QFileInfo>

namespace kt {

namespace {

constexpr int Fallback = 496;

int Limit_Of(pugi::xml_node element) {
    const auto text = xml::Single_Text(element);
    return text ? Str_To_Int(*text, Fallback) : Fallback;
}

}  // namespace

ParGen_Reading Read_ParGen_And_Limits(const QString& path) {
    if (!QFileInfo::exists(path)) {
        return {ParGen_Parameters{}, Fallback, Fallback};
    }
    const auto doc = xml::Read_File(path);
    if (!doc) {
        return {doc.error(), Fallback, Fallback};
    }
    const xml::Key_Elements keys(xml::First_Node(**doc), {"Eth_NumByte_IN", "Eth_NumByte_OUT"});
    return {ParGen_From(**doc), Limit_Of(keys["Eth_NumByte_IN"]), Limit_Of(keys["Eth_NumByte_OUT"])};
}

int Read_Byte_Limit(const QString& path, const char* key) {
    if (!QFileInfo::exists(path)) {
        return Fallback;
    }
    const auto doc = xml::Read_File(path);
    if (!doc) {
        return Fallback;
    }
    const auto text = xml::Single_Text(xml::Child_Element(xml::First_Node(**doc), key));
    return text ? Str_To_Int(*text, Fallback) : Fallback;
}

}  // namespace kt
