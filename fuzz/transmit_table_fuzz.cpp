// The transmit table: load it and run its check.
#include "document_fuzz.hpp"

#include "core/documents/transmit_table.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kt::fuzz::Load_And_Check_Table("Send_Frame.xml", kt::fuzz::Bytes(data, size), kt::Load_Transmit_Table,
                                   kt::Transmit_Bytes_Used);
    return 0;
}
