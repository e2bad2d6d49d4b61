// ktconf dump FILE: shows the fields of a parameter image (2048 bytes) or
// the used records of a frame image (32768 bytes) in readable form.
#include "cli/commands.hpp"

#include "core/compiler/image_dump.hpp"

namespace kt::cli {

int Run_Dump(const QStringList& args, const Streams& io) {
    if (args.size() != 1) {
        return Usage_Error("dump", io);
    }
    const Result<QByteArray> image = Read_Image_File(args.front());
    if (!image) {
        std::fprintf(io.err, "ktconf dump: %s\n", image.error().message.toLocal8Bit().constData());
        return Exit_Failed;
    }
    const QByteArray text = Image_Dump_Text(*image);
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), io.out);
    return 0;
}

}  // namespace kt::cli
