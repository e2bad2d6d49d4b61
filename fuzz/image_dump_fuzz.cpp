// The image reader and dump. The first byte picks the kind: the rest is
// laid into an image of exactly that size (cut or padded with 0xFF, the
// value of unused records), and is also read as a file of its own size.
#include "fuzz_support.hpp"

#include "core/compiler/compile.hpp"
#include "core/compiler/image_dump.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const QByteArray rest = kt::fuzz::Bytes(data + 1, size - 1);
    const int image_size = (data[0] & 1) ? kt::Frame_Image_Size : kt::Parameter_Image_Size;
    QByteArray image = rest.left(image_size);
    image.append(image_size - image.size(), '\xFF');
    (void)kt::Image_Dump_Text(image);
    const kt::Result<QByteArray> read = kt::Read_Image_File(kt::fuzz::Write("bank.bin", rest));
    if (read) (void)kt::Image_Dump_Text(*read);
    return 0;
}
