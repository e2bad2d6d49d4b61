#pragma once

#include "core/common/result.hpp"
#include "core/dbc/dbc_database.hpp"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kt::dbc {

// Largest DBC file the reader opens.
inline constexpr qint64 Max_File_Bytes = qint64{16} * 1024 * 1024;

// What the reader keeps of the texts that only describe a file: CM_
// comments and VAL_ value texts. A caller that shows names and layouts
// only skips them (their syntax is still checked): a large file holds tens
// of thousands, and each kept text is memory to make.
enum class Descriptions { Keep, Skip };

// Reads a DBC file: only a regular file (or a link to one) of at most
// Max_File_Bytes, read through Read_File_Into_Pages. Errors say what went
// wrong, with line and column for a fault in the text.
Result<Database> Read_Dbc_File(const QString& path, Descriptions descriptions = Descriptions::Keep);

// Reads DBC text in UTF-8 (with or without a byte-order mark) or, when the
// bytes are not valid UTF-8, in Windows-1252.
//
// Read: VERSION, BU_, BO_, SG_, CM_, BA_DEF_, BA_DEF_DEF_, BA_ (VFrameFormat,
// GenMsgCycleTime, SPN) and VAL_. Every other section, unknown ones too, is
// skipped up to its ";" or to the next keyword at the start of a line.
// Input that does not begin with a DBC keyword is refused as not a DBC file.
Result<Database> Parse_Dbc(QByteArrayView bytes, Descriptions descriptions = Descriptions::Keep);

}  // namespace kt::dbc
