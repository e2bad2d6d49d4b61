// The ParGen.xml document loaded, saved, loaded again and saved again:
// both saves must be the same bytes, so nothing changes on the way. Then a
// record typed by a user (texts from the input) saved and loaded again must
// come back unchanged.
#include "document_fuzz.hpp"

#include "core/documents/par_gen.hpp"

#include <iterator>

namespace {

void Typed_Record_Round_Trip(const QByteArray& bytes) {
    const QStringList texts = kt::fuzz::Typed_Texts(bytes);
    kt::ParGen_Parameters typed;
    QString kt::ParGen_Parameters::*const fields[] = {
        &kt::ParGen_Parameters::Eth_IP1,         &kt::ParGen_Parameters::Eth_IP2,
        &kt::ParGen_Parameters::Eth_IP3,         &kt::ParGen_Parameters::Eth_IP4,
        &kt::ParGen_Parameters::Eth_SM1,         &kt::ParGen_Parameters::Eth_SM2,
        &kt::ParGen_Parameters::Eth_SM3,         &kt::ParGen_Parameters::Eth_SM4,
        &kt::ParGen_Parameters::Eth_GAT1,        &kt::ParGen_Parameters::Eth_GAT2,
        &kt::ParGen_Parameters::Eth_GAT3,        &kt::ParGen_Parameters::Eth_GAT4,
        &kt::ParGen_Parameters::Eth_PORT,        &kt::ParGen_Parameters::Eth_NumByte_IN,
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
    kt::fuzz::Round_Trip("ParGen.xml", kt::fuzz::Bytes(data, size), kt::Load_ParGen, kt::Save_ParGen);
    return 0;
}
