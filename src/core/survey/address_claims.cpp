#include "core/survey/address_claims.hpp"

#include "core/j1939/identifier.hpp"

#include <algorithm>

namespace kt::survey {

Name_Fields Decode_Name(std::uint64_t name) {
    const auto bits = [name](int from, int count) {
        return static_cast<std::uint32_t>(name >> from & ((std::uint64_t{1} << count) - 1));
    };
    Name_Fields f;
    f.name = name;
    f.identity = bits(0, 21);
    f.manufacturer = static_cast<std::uint16_t>(bits(21, 11));
    f.ecu_instance = static_cast<std::uint8_t>(bits(32, 3));
    f.function_instance = static_cast<std::uint8_t>(bits(35, 5));
    f.function = static_cast<std::uint8_t>(bits(40, 8));
    f.vehicle_system = static_cast<std::uint8_t>(bits(49, 7));
    f.vehicle_system_instance = static_cast<std::uint8_t>(bits(56, 4));
    f.industry_group = static_cast<std::uint8_t>(bits(60, 3));
    f.arbitrary_address = bits(63, 1) != 0;
    return f;
}

bool Claim_Watch::Feed(const replay::Can_Frame& frame, Claim& claim) {
    const j1939::Identifier_Fields id = j1939::Decode_Identifier(frame.id);
    if ((id.dp | id.edp) != 0 || id.pf != j1939::Pgn_Address_Claimed >> 8 || frame.len != 8) return false;
    std::uint64_t name = 0;
    for (int i = 7; i >= 0; --i) name = name << 8 | frame.data[static_cast<std::size_t>(i)];
    claim = Claim{frame.time_us, id.sa, name};
    std::vector<std::uint64_t>& seen = names_[id.sa];
    if (seen.size() < Max_Names_Per_Address && std::find(seen.begin(), seen.end(), name) == seen.end())
        seen.push_back(name);
    return true;
}

std::map<std::uint8_t, std::vector<std::uint64_t>> Claim_Watch::Conflicts() const {
    std::map<std::uint8_t, std::vector<std::uint64_t>> out;
    for (const auto& [sa, names] : names_) {
        if (sa < Null_Address && names.size() > 1) out.emplace(sa, names);
    }
    return out;
}

}  // namespace kt::survey
