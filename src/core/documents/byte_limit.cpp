#include "core/documents/byte_limit.hpp"

#include "core/common/int_text.hpp"
#include "core/common/xml_doc.hpp"

#include <QFileInfo>

namespace kt {

int Read_Byte_Limit(const QString& path, const char* key) {
    constexpr int Fallback = 496;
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
