#pragma once

#include "core/common/result.hpp"
#include "core/common/xml_keys.hpp"
#include "core/documents/par_gen.hpp"

#include <QString>

namespace kt {

// Reads one byte count (`key`: keys::Eth_NumByte_IN or keys::Eth_NumByte_OUT)
// from the parameter document at `path`. Never fails: a missing or
// unreadable file, root, element or text, or a text that is not a number,
// gives 496.
int Read_Byte_Limit(const QString& path, const char* key);

// What Load_ParGen and Read_Byte_Limit for both byte counts give, from one
// reading of the file.
struct ParGen_Reading {
    Result<ParGen_Parameters> parameters;
    int num_byte_in;
    int num_byte_out;
};
ParGen_Reading Read_ParGen_And_Limits(const QString& path);

}  // namespace kt
