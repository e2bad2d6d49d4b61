#pragma once

#include <QString>

namespace kt {

// Splits a stored device address into its four parts. The text is trimmed
// of blanks and control characters and cut at its first three dots; each
// part is trimmed again and kept as written (the fourth part holds whatever
// follows the third dot, further dots included). True only when all four
// parts convert by the integer-text rule to values in 0..255. The out texts
// are assigned as far as the split got, also when the result is false.
bool Valid_IP(const QString& IP, QString& ip1, QString& ip2, QString& ip3, QString& ip4);

// The address in plain dotted decimal ("002. 1.0x10.5" gives "2.1.16.5")
// when Valid_IP accepts it; otherwise the text unchanged.
QString Plain_IP(const QString& IP);

}  // namespace kt
