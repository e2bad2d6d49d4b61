// ktconf compile CONFIG_DIR: builds bank1.bin and bank2.bin from the
// configuration's documents and writes them into its bin folder.
#include "cli/commands.hpp"

#include "core/common/folder_lock.hpp"
#include "core/compiler/compile.hpp"

#include <QDir>

namespace kt::cli {

int Run_Compile(const QStringList& args, const Streams& io) {
    const Configuration_Argument conf = Open_Configuration_Argument(args, "compile", 1, io);
    if (conf.paths.Is_Empty()) {
        return conf.status;
    }
    const QString& dir = conf.paths.Folder;
    if (In_Shipped_Data(dir, io)) {
        std::fprintf(io.err,
                     "ktconf compile: %s belongs to the installed program and is not written to; "
                     "copy it into your workspace's PROJECTS folder first\n",
                     QDir::toNativeSeparators(dir).toLocal8Bit().constData());
        return 1;
    }
    // The documents are read and the images renamed into place with no
    // other writer of this configuration running.
    const Result<Folder_Lock> lock = Folder_Lock::Take(dir);
    if (!lock) {
        std::fprintf(io.err, "ktconf compile: %s\n", lock.error().message.toLocal8Bit().constData());
        return 1;
    }
    const Result<Compiled_Images> images = Compile_Configuration(conf.paths);
    if (!images) {
        std::fprintf(io.err, "ktconf compile: %s\n", images.error().message.toLocal8Bit().constData());
        return 1;
    }
    if (const Status written = Write_Images(dir, *images); !written) {
        std::fprintf(io.err, "ktconf compile: %s\n", written.error().message.toLocal8Bit().constData());
        return 1;
    }
    std::fprintf(io.out, "Wrote %s (%d bytes) and %s (%d bytes)\n",
                 QDir::toNativeSeparators(conf.paths.Bank1).toLocal8Bit().constData(), Parameter_Image_Size,
                 QDir::toNativeSeparators(conf.paths.Bank2).toLocal8Bit().constData(), Frame_Image_Size);
    return 0;
}

}  // namespace kt::cli
