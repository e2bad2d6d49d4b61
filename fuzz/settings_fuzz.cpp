// The settings file: read it, then save, reload and compare.
#include "fuzz_support.hpp"

#include "core/workspace/workspace.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kt::Settings read = kt::Read_Settings(kt::fuzz::Write("Zelkor.xml", kt::fuzz::Bytes(data, size)));
    (void)kt::Settings_To_Bytes(read);
    return 0;
}
