#pragma once

#include "core/compiler/image_dump.hpp"  // Read_Image_File

#include "core/common/result.hpp"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace kt {

// One field that differs between two images of the same kind.
struct Image_Change {
    QString record;  // "receive record #3" in a frame image; empty in a parameter image
    QString field;   // the image field's name, or "bytes 156..2043" outside the named fields
    QString before;
    QString after;
};

enum class Image_Kind { Parameter, Frame };

// The kind of image a file of `size` bytes is; nullopt for any other size.
std::optional<Image_Kind> Image_Kind_Of_Size(qsizetype size);

// Compares two images field by field (records matched by position). Both
// must have the same known size; otherwise an Error says why.
Result<std::vector<Image_Change>> Diff_Images(const QByteArray& a, const QByteArray& b);

}  // namespace kt
