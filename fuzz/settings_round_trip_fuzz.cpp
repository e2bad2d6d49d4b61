// The settings file read, saved, read again: the second reading must give
// what the first gave.
#include "fuzz_support.hpp"

#include "core/workspace/workspace.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kt::Settings first = kt::Read_Settings(kt::fuzz::Write("Zelkor.xml", kt::fuzz::Bytes(data, size)));
    const QString saved = kt::fuzz::Path("Saved.xml");
    if (!kt::Write_Settings(saved, first).ok()) std::abort();
    const kt::Settings second = kt::Read_Settings(saved);
    if (kt::Settings_To_Bytes(first) != kt::Settings_To_Bytes(second)) {
        kt::fuzz::Differs("settings", kt::Settings_To_Bytes(first), kt::Settings_To_Bytes(second));
    }
    return 0;
}
