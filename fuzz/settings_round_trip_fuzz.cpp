// The settings file read, saved, read again: the second reading must give
// what the first gave. Then settings typed by a user (texts from the input)
// saved and read again must come back unchanged.
#include "fuzz_support.hpp"

#include "core/workspace/workspace.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        const QStringList texts = kt::fuzz::Typed_Texts(kt::fuzz::Bytes(data, size));
        kt::Settings typed;
        typed.project_name = texts.value(0);
        typed.ip_address = texts.value(1);
        typed.language = texts.value(2);
        typed.enable_internet = size > 0 && (data[0] & 1);
        typed.double_click_auto_size = size > 0 && (data[0] & 2);
        const QString saved = kt::fuzz::Path("Typed.xml");
        if (!kt::Write_Settings(saved, typed).ok()) std::abort();
        if (!(kt::Read_Settings(saved) == typed)) {
            kt::fuzz::Differs("settings of typed texts", kt::fuzz::Read(saved), texts.join(u'|').toUtf8());
        }
    }
    const kt::Settings first = kt::Read_Settings(kt::fuzz::Write("Zelkor.xml", kt::fuzz::Bytes(data, size)));
    const QString saved = kt::fuzz::Path("Saved.xml");
    if (!kt::Write_Settings(saved, first).ok()) std::abort();
    const kt::Settings second = kt::Read_Settings(saved);
    if (kt::Settings_To_Bytes(first) != kt::Settings_To_Bytes(second)) {
        kt::fuzz::Differs("settings", kt::Settings_To_Bytes(first), kt::Settings_To_Bytes(second));
    }
    return 0;
}
