#pragma once

#include <QString>

namespace kt {

// Reads one byte count (`key`, e.g. "Eth_NumByte_IN") from the parameter
// document at `path`. Never fails: a missing or unreadable file, root,
// element or text, or a text that is not a number, gives 496.
int Read_Byte_Limit(const QString& path, const char* key);

}  // namespace kt
