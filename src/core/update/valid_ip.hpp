#pragma once

#include <QString>

#include <array>
#include <optional>

namespace kt {

// The four parts of a device address, each as written.
using IP_Parts = std::array<QString, 4>;

// Splits a stored device address into its four parts. The text is trimmed
// of blanks and control characters and cut at its first three dots; each
// part is trimmed again and kept as written (the fourth part holds whatever
// follows the third dot, further dots included). Nothing unless all four
// parts convert by the integer-text rule to values in 0..255.
std::optional<IP_Parts> Valid_IP(const QString& IP);

// The address in plain dotted decimal ("002. 1.0x10.5" gives "2.1.16.5")
// when Valid_IP accepts it; otherwise the text unchanged.
QString Plain_IP(const QString& IP);

}  // namespace kt
