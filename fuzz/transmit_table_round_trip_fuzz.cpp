// The Send_Frame.xml document loaded, saved, loaded again and saved again:
// both saves must be the same bytes, so nothing changes on the way.
#include "fuzz_support.hpp"

#include "core/documents/transmit_table.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kt::Result<kt::Transmit_Table> first = kt::Load_Transmit_Table(kt::fuzz::Write("Send_Frame.xml", kt::fuzz::Bytes(data, size)));
    if (!first) return 0;
    const QString saved = kt::fuzz::Path("Saved_Send_Frame.xml");
    if (!kt::Save_Transmit_Table(saved, *first).ok()) std::abort();
    const QByteArray once = kt::fuzz::Read(saved);
    const kt::Result<kt::Transmit_Table> second = kt::Load_Transmit_Table(saved);
    if (!second) kt::fuzz::Differs("Send_Frame.xml", once, second.error().message.toUtf8());
    const QString again = kt::fuzz::Path("Again_Send_Frame.xml");
    if (!kt::Save_Transmit_Table(again, *second).ok()) std::abort();
    const QByteArray twice = kt::fuzz::Read(again);
    if (once != twice) kt::fuzz::Differs("Send_Frame.xml", once, twice);
    return 0;
}
