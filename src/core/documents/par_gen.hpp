#pragma once

#include "core/common/result.hpp"

#include <QString>
#include <QStringList>

#include <pugixml.hpp>

namespace kt {

// The communication parameters of a configuration (ParGen.xml). Numeric
// fields are kept as the text the user typed; the rules convert them and
// the document stores them unchanged.
// The defaults are what a new document is written with. They are not the
// compiler's fallbacks for a key a document lacks (time-out 5 s, J1939_ID 5,
// 500 bytes each way): documents written without those keys must keep
// compiling to the images they always gave.
struct ParGen_Parameters {
    QString Eth_IP1{"192"}, Eth_IP2{"168"}, Eth_IP3{"0"}, Eth_IP4{"5"};
    QString Eth_SM1{"255"}, Eth_SM2{"255"}, Eth_SM3{"255"}, Eth_SM4{"0"};
    QString Eth_GAT1{"192"}, Eth_GAT2{"168"}, Eth_GAT3{"0"}, Eth_GAT4{"1"};
    bool Eth_EN_GAT = false;
    QString Eth_PORT{"44818"}, Eth_NumByte_IN{"496"}, Eth_NumByte_OUT{"496"};
    int Can_Baud = 5;  // index into Baud_Rate_Labels(); -1 when no rate is chosen
    QString Can_TimeOut{"0"};
    bool Can_Peer = false;
    QString J1939_ID{"0"};

    bool operator==(const ParGen_Parameters&) const = default;
};

// The baud-rate list by index: "10K" ... "1000K".
QStringList Baud_Rate_Labels();

// Reads the parameter document. A missing file gives the default record;
// each missing or unusable key falls back to its own default. Fails only
// when the file exists but cannot be read or is not well-formed XML.
Result<ParGen_Parameters> Load_ParGen(const QString& path);

// The record of an already parsed parameter document, as Load_ParGen
// makes it.
ParGen_Parameters ParGen_From(const pugi::xml_document& doc);

// Writes the whole document anew (atomically) from the record.
Status Save_ParGen(const QString& path, const ParGen_Parameters& p);

}  // namespace kt
