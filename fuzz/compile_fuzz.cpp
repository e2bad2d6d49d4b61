// The whole compile from three documents. The input holds them one after
// the other, separated by the byte 0x1D (group separator); a document
// the input does not reach stays absent.
#include "fuzz_support.hpp"

#include "core/compiler/compile.hpp"
#include "core/compiler/image_dump.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QList<QByteArray> parts = kt::fuzz::Bytes(data, size).split('\x1d');
    static const char* const Names[] = {"ParGen.xml", "Receive_Frame.xml", "Send_Frame.xml"};
    const QString dir = kt::fuzz::Work_Dir() + QStringLiteral("/conf");
    QDir().mkpath(dir);
    for (int i = 0; i < 3; ++i) {
        const QString path = dir + u'/' + QLatin1String(Names[i]);
        if (i < parts.size()) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                file.write(parts[i]) != parts[i].size()) {
                std::abort();
            }
        } else {
            QFile::remove(path);
        }
    }
    const kt::Result<kt::Compiled_Images> images = kt::Compile_Configuration(kt::Configuration_Paths(dir));
    if (images) {
        if (images->bank1.size() != kt::Parameter_Image_Size || images->bank2.size() != kt::Frame_Image_Size) {
            std::abort();
        }
        (void)kt::Image_Dump_Text(images->bank1);
        (void)kt::Image_Dump_Text(images->bank2);
    }
    return 0;
}
