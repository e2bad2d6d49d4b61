// compile_unchecked CONFIG_DIR: the compiler alone, without the checks that
// every program path runs first (Compile_And_Write). The reference test
// feeds it documents the checks would refuse, so that the image rules are
// compared on every kind of input, junk included.
#include "core/compiler/compile.hpp"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Usage: compile_unchecked CONFIG_DIR\n", stderr);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const kt::Result<kt::Compiled_Images> images = kt::Compile_Configuration(kt::Configuration_Paths(dir));
    const kt::Status written =
        images ? kt::Write_Images(kt::Configuration_Paths(dir), *images) : kt::Status(images.error());
    if (!written) {
        std::fprintf(stderr, "compile_unchecked: %s\n", written.error().message.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
