/*
 * Reads and writes the XML behind the frame tables. Read_Document_If_Exists parses a file's bytes
 * and reports a missing file as an empty optional rather than an error. Rows_Of takes the root's
 * row nodes and enforces the frame row limit. Cell reads one attribute with its fallback. Writer
 * builds a new document with the version comment and appends a row element for each Add_Row call,
 * which Write then stores.
 */
#include "core/documents/row_document.hpp"

#include "core/common/file_guard.hpp"
#include "core/common/product.hpp"

#include <QDir>

namespace kt {

Result<std::optional<xml::Document>> Read_Document_If_Exists(const QString& path) {
    const Result<std::optional<QByteArray>> bytes = Read_File_If_Exists(path);
    if (!bytes) {
        return bytes.error();
    }
    // A missing file is not an error; the empty optional lets each reader fall back to its
    // defaults.
    if (!*bytes) {
        return std::optional<xml::Document>();
    }
    Result<xml::Document> doc = xml::Parse_Bytes(**bytes, QDir::toNativeSeparators(path));
    if (!doc) {
        return doc.error();
    }
    return std::optional<xml::Document>(std::move(*doc));
}

namespace row_document {

Result<std::vector<pugi::xml_node>> Rows_Of(const pugi::xml_document& doc, const QString& path) {
    // Every child node of the root is a row, whatever its name or kind.
    std::vector<pugi::xml_node> nodes = xml::Row_Nodes(xml::First_Node(doc));
    // The count is checked before any cell is read, so an oversized document yields no rows at
    // all.
    if (Status s = Check_Frame_Row_Count(path, nodes.size()); !s) {
        return s.error();
    }
    return nodes;
}

QString Cell(pugi::xml_node row, const char* name, const char* when_missing, bool empty_is_missing) {
    std::optional<QString> text = xml::Attribute(row, name);
    // A missing attribute, or an empty one when empty_is_missing is set, reads as when_missing.
    // For example, a transmit row with TP_NumByte="" reads as "8".
    if (!text || (empty_is_missing && text->isEmpty())) {
        return QString::fromLatin1(when_missing);
    }
    return *std::move(text);
}

Writer::Writer() : doc(xml::New_Document(keys::Frame_Root, product::Version_Comment)) {}

pugi::xml_node Writer::Add_Row() {
    // Rows are appended under the root, so they keep the order of the Add_Row calls.
    return xml::First_Node(*doc).append_child(keys::Frame_Row);
}

Status Writer::Write(const QString& path) const {
    return xml::Write_File(path, *doc);
}

void Add_Cell(pugi::xml_node row, const char* name, const QString& value) {
    xml::Add_Attribute(row, name, value);
}

}  // namespace row_document

}  // namespace kt
