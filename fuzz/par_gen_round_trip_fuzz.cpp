// The ParGen.xml document loaded, saved, loaded again and saved again:
// both saves must be the same bytes, so nothing changes on the way.
#include "fuzz_support.hpp"

#include "core/documents/par_gen.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kt::Result<kt::ParGen_Parameters> first = kt::Load_ParGen(kt::fuzz::Write("ParGen.xml", kt::fuzz::Bytes(data, size)));
    if (!first) return 0;
    const QString saved = kt::fuzz::Path("Saved_ParGen.xml");
    if (!kt::Save_ParGen(saved, *first).ok()) std::abort();
    const QByteArray once = kt::fuzz::Read(saved);
    const kt::Result<kt::ParGen_Parameters> second = kt::Load_ParGen(saved);
    if (!second) kt::fuzz::Differs("ParGen.xml", once, second.error().message.toUtf8());
    const QString again = kt::fuzz::Path("Again_ParGen.xml");
    if (!kt::Save_ParGen(again, *second).ok()) std::abort();
    const QByteArray twice = kt::fuzz::Read(again);
    if (once != twice) kt::fuzz::Differs("ParGen.xml", once, twice);
    return 0;
}
