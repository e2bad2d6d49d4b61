#include "core/dbc/identifier_split.hpp"

namespace kt::dbc::detail {

Identifier_Fields Split_Identifier(std::uint32_t id29) {
    Identifier_Fields f{};
    f.priority = static_cast<int>((id29 >> 26) & 0x7);
    f.data_page = static_cast<int>((id29 >> 24) & 0x1);
    f.pdu_format = static_cast<int>((id29 >> 16) & 0xFF);
    f.pdu_specific = static_cast<int>((id29 >> 8) & 0xFF);
    f.source_address = static_cast<int>(id29 & 0xFF);
    f.pgn = static_cast<std::uint32_t>(f.data_page) * 65536u + static_cast<std::uint32_t>(f.pdu_format) * 256u;
    if (f.pdu_format >= 240) {
        f.pgn += static_cast<std::uint32_t>(f.pdu_specific);
    }
    return f;
}

}  // namespace kt::dbc::detail
