// The transmit table: load it and run its check.
#include "fuzz_support.hpp"

#include "core/documents/transmit_table.hpp"
#include "core/texts/text_table.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const kt::Text_Table texts = [] {
        kt::Text_Table t;
        t.Load_Default_Texts();
        return t;
    }();
    const kt::Result<kt::Transmit_Table> rows =
        kt::Load_Transmit_Table(kt::fuzz::Write("Send_Frame.xml", kt::fuzz::Bytes(data, size)));
    if (rows) {
        (void)kt::Controllo_Dati(*rows, 496, texts);
        (void)kt::Transmit_Bytes_Used(*rows);
    }
    return 0;
}
