#pragma once

#include <QString>

#include <cstdint>

namespace kt::j1939 {

// The common name of a source address: the preferred addresses that every
// industry group shares (0 Engine #1, 3 Transmission #1, ..., 249
// Off-board diagnostic tool #1), 254 Null address and 255 Global. Addresses
// 128..247 are open to dynamic claiming; any other address without a name
// gives an empty text.
QString Source_Address_Name(std::int32_t sa);

}  // namespace kt::j1939
