// ktconf compile CONFIG: checks the configuration as ktconf check does and,
// only when every check passes, builds bank1.bin and bank2.bin from its
// documents and writes them into its bin folder.
#include "cli/commands.hpp"

#include "core/common/folder_lock.hpp"
#include "core/compiler/checked_compile.hpp"
#include "core/texts/text_table.hpp"

#include <QDir>

namespace kt::cli {

int Run_Compile(const QStringList& args, const Streams& io) {
    const Configuration_Argument conf = Open_Configuration_Argument(args, "compile", io);
    if (conf.paths.Is_Empty()) {
        return conf.status;
    }
    if (Refuse_Shipped_Data(conf.paths.Folder, "compile", io)) {
        return Exit_Failed;
    }
    // The documents are read and the images renamed into place with no
    // other writer of this configuration running.
    const Result<Folder_Lock> lock = Folder_Lock::Take(conf.paths.Folder);
    if (!lock) {
        std::fprintf(io.err, "ktconf compile: %s\n", lock.error().message.toLocal8Bit().constData());
        return Exit_Failed;
    }
    Text_Table texts;
    texts.Load_Default_Texts();
    const Checked_Compile done = Compile_And_Write(conf.paths, texts);
    if (!done.refused.isEmpty()) {
        for (const QString& line : done.refused) {
            std::fprintf(io.err, "ktconf compile: %s\n", line.toUtf8().constData());
        }
        std::fputs("ktconf compile: nothing written; the earlier images are unchanged\n", io.err);
        return Exit_Failed;
    }
    if (!done.written) {
        std::fprintf(io.err, "ktconf compile: %s\n", done.written.error().message.toLocal8Bit().constData());
        return Exit_Failed;
    }
    std::fprintf(io.out, "Wrote %s (%d bytes) and %s (%d bytes)\n",
                 QDir::toNativeSeparators(conf.paths.Bank1).toLocal8Bit().constData(), Parameter_Image_Size,
                 QDir::toNativeSeparators(conf.paths.Bank2).toLocal8Bit().constData(), Frame_Image_Size);
    return 0;
}

}  // namespace kt::cli
