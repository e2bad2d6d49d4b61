#pragma once

#include "core/common/result.hpp"

#include <QByteArray>
#include <QString>

namespace kt {

// Reads an image file: a regular file of exactly the size of a parameter
// image (2048 bytes) or a frame image (32768 bytes). Anything larger is
// refused before it is read; any other size is an Error naming the file.
Result<QByteArray> Read_Image_File(const QString& path);

// The fields of a parameter image, or the used records of a frame image, as
// readable lines; the empty text for any other size.
QByteArray Image_Dump_Text(const QByteArray& image);

}  // namespace kt
