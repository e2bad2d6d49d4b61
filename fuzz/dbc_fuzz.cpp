// Feeds arbitrary bytes to the DBC reader (keeping and skipping the
// descriptions, which must accept the same) and, for what it accepts, to the
// byte-range and row conversions an import runs, and to the signal layer:
// matching a row's PGN, each signal's bit walk and its reading and ranges.
#include "core/dbc/dbc_reader.hpp"
#include "core/dbc/dbc_rows.hpp"
#include "core/signals/placed_signals.hpp"
#include "core/signals/signal_layout.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    kt::Result<kt::dbc::Database> db = kt::dbc::Parse_Dbc(bytes);
    // Leaving the descriptions out never changes what is accepted.
    const kt::Result<kt::dbc::Database> layout = kt::dbc::Parse_Dbc(bytes, kt::dbc::Descriptions::Skip);
    if (layout.ok() != db.ok() || (!db && layout.error().message != db.error().message)) {
        std::abort();
    }
    if (!db) {
        return 0;
    }
    static std::array<std::uint8_t, kt::dbc::Max_Message_Bytes> message{};
    for (std::size_t i = 0; i < message.size(); ++i) {
        message[i] = static_cast<std::uint8_t>(i * 37u + size);
    }
    for (const kt::dbc::Message& m : db->messages) {
        std::vector<int> all;
        for (int i = 0; i < static_cast<int>(m.signal_list.size()); ++i) {
            all.push_back(i);
        }
        const kt::dbc::Import_Choice choice{&m, all, std::nullopt};
        if (m.Import_Refusal() == kt::dbc::Message::Refusal::None) {
            (void)kt::dbc::To_Receive_Row(choice);
            (void)kt::dbc::To_Transmit_Row(choice);
        }
        for (const kt::dbc::Signal& s : m.signal_list) {
            const int lsb = kt::sig::Lsb_Position(s);
            const std::optional<std::uint64_t> raw = kt::sig::Read_Raw(message, lsb, s.length, s.order);
            if (raw) {
                (void)kt::sig::State_Of(*raw, s.length, s.is_signed);
                (void)kt::sig::Value_Text(*raw, s.length, s.is_signed, s.factor, s.offset);
            }
            (void)kt::sig::Ranges_Text(s.length, s.is_signed);
        }
    }
    std::vector<kt::sig::Signal_File> files(1);
    files[0].name = QStringLiteral("fuzz.dbc");
    files[0].database = std::move(*db);
    for (const kt::dbc::Message& m : files[0].database->messages) {
        (void)kt::sig::Match_Row(files, m.pgn, m.source_address);
    }
    return 0;
}
