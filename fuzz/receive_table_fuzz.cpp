// The receive table: load it and run its check.
#include "document_fuzz.hpp"

#include "core/documents/receive_table.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kt::fuzz::Load_And_Check_Table("Receive_Frame.xml", kt::fuzz::Bytes(data, size), kt::Load_Receive_Table,
                                   kt::Receive_Bytes_Used);
    return 0;
}
