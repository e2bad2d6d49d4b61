// Feeds arbitrary bytes to the DBC reader and, for what it accepts, to the
// byte-range and row conversions an import runs.
#include "core/dbc/dbc_reader.hpp"
#include "core/dbc/dbc_rows.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kt::Result<kt::dbc::Database> db =
        kt::dbc::Parse_Dbc(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!db) {
        return 0;
    }
    for (const kt::dbc::Message& m : db->messages) {
        std::vector<int> all;
        for (int i = 0; i < static_cast<int>(m.signal_list.size()); ++i) {
            all.push_back(i);
        }
        const kt::dbc::Import_Choice choice{&m, all, std::nullopt};
        if (m.import_refusal() == kt::dbc::Message::Refusal::None) {
            (void)kt::dbc::To_Receive_Row(choice);
            (void)kt::dbc::To_Transmit_Row(choice);
        }
    }
    return 0;
}
