#pragma once

#include "core/common/result.hpp"

#include <QString>

#include <pugixml.hpp>

#include <vector>

namespace kt {

// Reads the documents of a compile one after the other: one plain, bounded
// read of each file into a buffer kept from one read to the next, parsed in
// place. The document of the last Load stays valid until the next Load.
class Document_Reader {
public:
    // False when there is no such file (nothing is read then); an Error
    // naming the file when it cannot be read or is not well-formed.
    Result<bool> Load(const QString& path);

    // The first top-level node of the last document loaded.
    pugi::xml_node First_Node() const { return doc_.first_child(); }

    // Lets go of the parsed document, and of the buffer when an unusually
    // large file made it grow, so a reader kept between compiles stays small.
    void Trim();

private:
    std::vector<char> buffer_;
    pugi::xml_document doc_;
};

// The reader of this thread, kept between compiles so that its buffer is
// not allocated (and its pages not faulted in) again for every compile.
Document_Reader& Compile_Reader();

}  // namespace kt
