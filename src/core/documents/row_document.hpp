#pragma once

#include "core/common/result.hpp"
#include "core/common/xml_doc.hpp"
#include "core/common/xml_keys.hpp"

#include <QString>

#include <pugixml.hpp>

#include <optional>
#include <span>
#include <vector>

namespace kt {

// One cell of a frame document's row: the attribute it is saved as, the
// member of the row it fills, and the text a row without that attribute
// reads as.
template <typename Row>
struct Row_Column {
    const char* name;
    QString Row::*field;
    const char* when_missing = "";
    // Also an empty attribute reads as `when_missing`.
    bool empty_is_missing = false;
};

// The document of the file at `path`, or nullopt when there is no such
// file; an Error when it exists but cannot be read or is not well-formed.
// Every document reader takes "a missing file reads as the defaults" from
// here.
Result<std::optional<xml::Document>> Read_Document_If_Exists(const QString& path);

namespace row_document {

// The type-erased halves of Load_Rows and Save_Rows.
Result<std::vector<pugi::xml_node>> Rows_Of(const pugi::xml_document& doc, const QString& path);
QString Cell(pugi::xml_node row, const char* name, const char* when_missing, bool empty_is_missing);
struct Writer {
    Writer();
    pugi::xml_node Add_Row();
    Status Write(const QString& path) const;
    xml::Document doc;
};
void Add_Cell(pugi::xml_node row, const char* name, const QString& value);

}  // namespace row_document

// Reads a frame document: one row per row node of the root (every child
// node, whatever its name or kind, except white space), each cell read by
// its column. A missing file gives no rows; more rows than a frame table
// holds are refused.
template <typename Row>
Result<std::vector<Row>> Load_Rows(const QString& path, std::span<const Row_Column<Row>> columns) {
    std::vector<Row> rows;
    const Result<std::optional<xml::Document>> doc = Read_Document_If_Exists(path);
    if (!doc) {
        return doc.error();
    }
    if (!*doc) {
        return rows;
    }
    const Result<std::vector<pugi::xml_node>> nodes = row_document::Rows_Of(***doc, path);
    if (!nodes) {
        return nodes.error();
    }
    rows.resize(nodes->size());
    for (std::size_t r = 0; r < nodes->size(); ++r) {
        for (const Row_Column<Row>& c : columns) {
            rows[r].*c.field = row_document::Cell((*nodes)[r], c.name, c.when_missing, c.empty_is_missing);
        }
    }
    return rows;
}

// Writes the first `end` rows (atomically), each cell as an attribute in
// column order.
template <typename Row>
Status Save_Rows(const QString& path, const std::vector<Row>& rows, int end,
                 std::span<const Row_Column<Row>> columns) {
    if (Status s = Check_Frame_Row_Count(path, static_cast<std::size_t>(end)); !s) {
        return s;
    }
    row_document::Writer writer;
    for (int r = 0; r < end; ++r) {
        const pugi::xml_node element = writer.Add_Row();
        for (const Row_Column<Row>& c : columns) {
            row_document::Add_Cell(element, c.name, rows[static_cast<std::size_t>(r)].*c.field);
        }
    }
    return writer.Write(path);
}

}  // namespace kt
