// The Receive_Frame.xml document loaded, saved, loaded again and saved again:
// both saves must be the same bytes, so nothing changes on the way.
#include "document_fuzz.hpp"

#include "core/documents/receive_table.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kt::fuzz::Round_Trip("Receive_Frame.xml", kt::fuzz::Bytes(data, size), kt::Load_Receive_Table,
                         kt::Save_Receive_Table);
    return 0;
}
