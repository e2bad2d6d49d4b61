// The parameter document: load it and run its check, and read the byte
// limits the frame tables take from it.
#include "fuzz_support.hpp"

#include "core/documents/byte_limit.hpp"
#include "core/documents/par_gen.hpp"
#include "core/documents/par_rules.hpp"
#include "core/texts/text_table.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const kt::Text_Table texts = [] {
        kt::Text_Table t;
        t.Load_Default_Texts();
        return t;
    }();
    const QString path = kt::fuzz::Write("ParGen.xml", kt::fuzz::Bytes(data, size));
    const kt::Result<kt::ParGen_Parameters> p = kt::Load_ParGen(path);
    if (p) (void)kt::Controllo_Dati(*p, texts);
    (void)kt::Read_Byte_Limit(path, "Eth_NumByte_IN");
    return 0;
}
