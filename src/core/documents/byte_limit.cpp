#include "core/documents/byte_limit.hpp"

#include "core/common/int_text.hpp"
#include "core/common/xml_doc.hpp"
#include "core/common/xml_keys.hpp"
#include "core/documents/row_document.hpp"

namespace kt {

namespace {

// The byte count of a document without a usable one: the count a new
// parameter document holds.
constexpr int Fallback = 496;

int Limit_Of(pugi::xml_node element) {
    const auto text = xml::Single_Text(element);
    return text ? Str_To_Int(*text, Fallback) : Fallback;
}

}  // namespace

ParGen_Reading Read_ParGen_And_Limits(const QString& path) {
    const Result<std::optional<xml::Document>> doc = Read_Document_If_Exists(path);
    if (!doc) {
        return {doc.error(), Fallback, Fallback};
    }
    if (!*doc) {
        return {ParGen_Parameters{}, Fallback, Fallback};
    }
    const pugi::xml_document& document = ***doc;
    const xml::Key_Elements found(xml::First_Node(document), {keys::Eth_NumByte_IN, keys::Eth_NumByte_OUT});
    return {ParGen_From(document), Limit_Of(found[keys::Eth_NumByte_IN]), Limit_Of(found[keys::Eth_NumByte_OUT])};
}

int Read_Byte_Limit(const QString& path, const char* key) {
    const Result<std::optional<xml::Document>> doc = Read_Document_If_Exists(path);
    if (!doc || !*doc) {
        return Fallback;
    }
    return Limit_Of(xml::Child_Element(xml::First_Node(***doc), key));
}

}  // namespace kt
