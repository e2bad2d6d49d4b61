// ktconf compile CONFIG_DIR: builds bank1.bin and bank2.bin from the
// configuration's documents and writes them into its bin folder.
#include "cli/commands.hpp"

#include "core/compiler/compile.hpp"

#include <QDir>
#include <QFileInfo>

namespace kt::cli {

int Run_Compile(const QStringList& args, const Streams& io) {
    if (args.size() != 1) {
        std::fputs("Usage: ktconf compile CONFIG_DIR\n", io.err);
        return 2;
    }
    const QString dir = Configuration_Folder(args.front(), io);
    if (dir.isEmpty()) {
        std::fprintf(io.err, "ktconf compile: %s is not a folder nor a configuration in PROJECTS\n",
                     QDir::toNativeSeparators(args.front()).toLocal8Bit().constData());
        return 1;
    }
    if (In_Shipped_Data(dir, io)) {
        std::fprintf(io.err,
                     "ktconf compile: %s belongs to the installed program and is not written to; "
                     "copy it into your workspace's PROJECTS folder first\n",
                     QDir::toNativeSeparators(dir).toLocal8Bit().constData());
        return 1;
    }
    const Result<Compiled_Images> images = Compile_Configuration(Paths_In(dir));
    if (!images) {
        std::fprintf(io.err, "ktconf compile: %s\n", images.error().message.toLocal8Bit().constData());
        return 1;
    }
    if (const Status written = Write_Images(dir, *images); !written) {
        std::fprintf(io.err, "ktconf compile: %s\n", written.error().message.toLocal8Bit().constData());
        return 1;
    }
    std::fprintf(io.out, "Wrote %s (%d bytes) and %s (%d bytes)\n",
                 QDir::toNativeSeparators(dir + "/bin/bank1.bin").toLocal8Bit().constData(), Parameter_Image_Size,
                 QDir::toNativeSeparators(dir + "/bin/bank2.bin").toLocal8Bit().constData(), Frame_Image_Size);
    return 0;
}

}  // namespace kt::cli
