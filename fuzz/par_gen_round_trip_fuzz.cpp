// The ParGen.xml document loaded, saved, loaded again and saved again:
// both saves must be the same bytes, so nothing changes on the way. Then a
// record typed by a user (texts from the input) saved and loaded again must
// come back unchanged.
#include "fuzz_support.hpp"

#include "core/documents/par_gen.hpp"

#include <iterator>

namespace {

void Typed_Record_Round_Trip(const QByteArray& bytes) {
    const QStringList texts = kt::fuzz::Typed_Texts(bytes);
    kt::ParGen_Parameters typed;
    QString kt::ParGen_Parameters::*const fields[] = {
        &kt::ParGen_Parameters::Eth_IP1,        &kt::ParGen_Parameters::Eth_IP2,  &kt::ParGen_Parameters::Eth_IP3,
        &kt::ParGen_Parameters::Eth_IP4,        &kt::ParGen_Parameters::Eth_SM1,  &kt::ParGen_Parameters::Eth_SM2,
        &kt::ParGen_Parameters::Eth_SM3,        &kt::ParGen_Parameters::Eth_SM4,  &kt::ParGen_Parameters::Eth_GAT1,
        &kt::ParGen_Parameters::Eth_GAT2,       &kt::ParGen_Parameters::Eth_GAT3, &kt::ParGen_Parameters::Eth_GAT4,
        &kt::ParGen_Parameters::Eth_PORT,       &kt::ParGen_Parameters::Eth_NumByte_IN,
        &kt::ParGen_Parameters::Eth_NumByte_OUT, &kt::ParGen_Parameters::Can_TimeOut,
        &kt::ParGen_Parameters::J1939_ID,
    };
    for (qsizetype i = 0; i < texts.size() && i < qsizetype(std::size(fields)); ++i) typed.*fields[i] = texts[i];
    const QString saved = kt::fuzz::Path("Typed_ParGen.xml");
    if (!kt::Save_ParGen(saved, typed).ok()) std::abort();
    const kt::Result<kt::ParGen_Parameters> back = kt::Load_ParGen(saved);
    if (!back || !(*back == typed)) {
        kt::fuzz::Differs("ParGen.xml of typed texts", kt::fuzz::Read(saved), texts.join(u'|').toUtf8());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Typed_Record_Round_Trip(kt::fuzz::Bytes(data, size));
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
