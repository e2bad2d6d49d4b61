// The Receive_Frame.xml document loaded, saved, loaded again and saved again:
// both saves must be the same bytes, so nothing changes on the way.
#include "fuzz_support.hpp"

#include "core/documents/receive_table.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kt::Result<kt::Receive_Table> first = kt::Load_Receive_Table(kt::fuzz::Write("Receive_Frame.xml", kt::fuzz::Bytes(data, size)));
    if (!first) return 0;
    const QString saved = kt::fuzz::Path("Saved_Receive_Frame.xml");
    if (!kt::Save_Receive_Table(saved, *first).ok()) std::abort();
    const QByteArray once = kt::fuzz::Read(saved);
    const kt::Result<kt::Receive_Table> second = kt::Load_Receive_Table(saved);
    if (!second) kt::fuzz::Differs("Receive_Frame.xml", once, second.error().message.toUtf8());
    const QString again = kt::fuzz::Path("Again_Receive_Frame.xml");
    if (!kt::Save_Receive_Table(again, *second).ok()) std::abort();
    const QByteArray twice = kt::fuzz::Read(again);
    if (once != twice) kt::fuzz::Differs("Receive_Frame.xml", once, twice);
    return 0;
}
