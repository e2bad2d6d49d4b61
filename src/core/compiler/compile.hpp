#pragma once

#include "core/common/configuration_paths.hpp"
#include "core/common/result.hpp"

#include <QByteArray>
#include <QString>

namespace kt {

inline constexpr int Parameter_Image_Size = 2048;
inline constexpr int Frame_Image_Size = 32768;
inline constexpr int Frame_Records_Max = 512;  // records per half of the frame image

// The two images the converter loads: the parameter image (bank1, 2048
// bytes) and the frame image (bank2, 32768 bytes).
struct Compiled_Images {
    QByteArray bank1;
    QByteArray bank2;
};

// Reads the three documents of `paths` and builds both images in memory. Nothing is written.
// It runs no check: whatever writes images goes through Compile_And_Write
// (checked_compile.hpp), which runs the checks first.
// Fails, naming the document (and the row where one is at fault), when a
// document exists but cannot be read or is not well-formed, when a transmit
// row lacks a numeric Priority, DataPage, PGN or SA, or when a frame
// document holds more rows than a half of the frame image.
Result<Compiled_Images> Compile_Configuration(const Configuration_Paths& paths);

// Writes the two images of the configuration folder `conf_dir`
// (Configuration_Paths::Bank1 and Bank2) as a pair: both
// are written and flushed to temporary files first and renamed into place
// only when both are whole; when bank2.bin cannot take its place, the
// earlier bank1.bin is put back. So the two always come from one compile.
// A missing bin folder is made (one level, in an existing configuration
// folder, with the umask's permissions); a symbolic link as the bin folder
// or as either image is refused, so nothing is made or written through one. A failure is an Error naming the
// file and the system's reason.
Status Write_Images(const QString& conf_dir, const Compiled_Images& images);

}  // namespace kt
