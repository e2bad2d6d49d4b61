#include "core/compiler/document_reader.hpp"

#include "core/common/file_guard.hpp"
#include "core/common/xml_doc.hpp"

#include <QDir>

namespace kt {

namespace {

// A buffer up to this size is kept between compiles; a larger one, grown
// by an unusually large document, is let go after the compile.
constexpr std::size_t Kept_Buffer_Bytes = std::size_t{1024} * 1024;

}  // namespace

Result<bool> Document_Reader::Load(const QString& path) {
    const Result<std::optional<std::size_t>> size = Read_File_If_Exists(path, buffer_);
    if (!size) {
        return size.error();
    }
    if (!*size) {
        doc_.reset();
        return false;
    }
    if (Status s = xml::Parse_In_Place(doc_, buffer_.data(), **size, QDir::toNativeSeparators(path)); !s) {
        return s.error();
    }
    return true;
}

void Document_Reader::Trim() {
    doc_.reset();
    if (buffer_.capacity() > Kept_Buffer_Bytes) {
        std::vector<char>().swap(buffer_);
    }
}

Document_Reader& Compile_Reader() {
    thread_local Document_Reader reader;
    return reader;
}

}  // namespace kt
