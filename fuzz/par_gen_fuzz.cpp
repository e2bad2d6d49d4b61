// The parameter document: load it and run its check, and read the byte
// limits the frame tables take from it.
#include "document_fuzz.hpp"

#include "core/documents/byte_limit.hpp"
#include "core/documents/par_gen.hpp"
#include "core/documents/par_rules.hpp"
#include "core/common/xml_keys.hpp"
#include "core/texts/text_table.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kt::fuzz::Load_And_Check(
        "ParGen.xml", kt::fuzz::Bytes(data, size), kt::Load_ParGen,
        [](const kt::ParGen_Parameters& p, const kt::Text_Table& texts) { (void)kt::First_Problem(p, texts); });
    (void)kt::Read_Byte_Limit(kt::fuzz::Path("ParGen.xml"), kt::keys::Eth_NumByte_IN);
    return 0;
}
