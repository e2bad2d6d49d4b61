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

// Writes the two images of the configuration of `paths`
// (Configuration_Paths::Bank1 and Bank2) as a pair. Both are written and
// flushed into a new folder beside `bin` (named by Save_Temporary_Name),
// which also gets a second name (hard link) of each other file of `bin` and
// bin's permissions; one renameat2(RENAME_EXCHANGE) then swaps the two
// folders, and the earlier one is emptied and removed. So at every moment,
// a kill included, `bin` holds both images of one compile, and no other
// file of `bin` is lost (one that cannot be linked, a folder, is moved
// back). Folders such a kill left behind are settled the same way by the
// next compile. Where the exchange is not available (a kernel before 3.15,
// a file system without it, a configuration folder that cannot be written),
// the images are renamed into `bin` one after the other, the earlier
// bank1.bin put back when bank2.bin cannot follow; there a kill between
// the two renames can leave a new bank1.bin beside the earlier bank2.bin.
// New files get 0666 less the umask. A missing bin folder is made (one
// level, in an existing configuration folder, with the umask's
// permissions). A symbolic link as the bin folder or as either image is
// refused, and so is an image name held by anything but a regular file. A
// failure is an Error naming the file and the system's reason.
Status Write_Images(const Configuration_Paths& paths, const Compiled_Images& images);

// For tests: Step, when set, is called between the steps of Write_Images
// with the step's name (a test stops the process there); Without_Exchange
// takes the way without the folder exchange.
namespace image_write_hooks {
extern void (*Step)(const char* step);
extern bool Without_Exchange;
}  // namespace image_write_hooks

}  // namespace kt
