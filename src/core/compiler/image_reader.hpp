#pragma once

#include "core/compiler/frame_image.hpp"
#include "core/compiler/parameter_image.hpp"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace kt {

// Decoding of the two images, for the tools that show or compare them.

// The fields of a parameter image. `image` must hold Parameter_Image_Size
// bytes.
Parameter_Record Read_Parameter_Image(const QByteArray& image);

// The checksum stored in the last four bytes, and the sum of the bytes
// before it that it should equal.
std::uint32_t Stored_Parameter_Checksum(const QByteArray& image);
std::uint32_t Parameter_Byte_Sum(const QByteArray& image);

// The 1024 records of a frame image. `image` must hold Frame_Image_Size
// bytes.
Frame_Records Read_Frame_Image(const QByteArray& image);

// One field of an image, named and shown as text.
struct Image_Field {
    QString name;
    int offset = 0;  // from the start of the image (or of the record)
    int size = 0;    // bytes
    QString value;   // decimal, 0x-hexadecimal or dotted octets
};

// Every field of a parameter record, then Image_Checksum, in image order.
std::vector<Image_Field> Parameter_Fields(const Parameter_Record& record, std::uint32_t checksum);

// Every field of one frame record, offsets counted from the record.
std::vector<Image_Field> Frame_Fields(const Frame_Record& record);

}  // namespace kt
