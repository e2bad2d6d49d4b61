#pragma once

#include "core/common/result.hpp"
#include "core/plc/plc_export.hpp"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kt::plc {

enum class Plc_Format { St, PlcOpen, L5x };

// "st", "plcopen", "l5x"; nullopt for anything else.
std::optional<Plc_Format> Plc_Format_From_Name(const QString& name);
// The format a file name's extension names (.st, .xml, .l5x), or nullopt.
std::optional<Plc_Format> Plc_Format_From_Path(const QString& path);

// IEC 61131-3 structured text: the byte types (TYPE ... END_TYPE, packed)
// and a function block per array that decodes (input) or encodes (output)
// its signals.
QByteArray St_File(const Plc_Export& e);

// The same as a PLCopen TC6 XML 2.01 project: types/dataTypes and
// types/pous with ST bodies.
QByteArray PlcOpen_File(const Plc_Export& e);

// A Logix import file (TargetType DataType) with the byte types and the
// value types the Logix logic fills.
QByteArray L5x_File(const Plc_Export& e);

// The decode and encode logic in the Logix dialect of structured text, to
// paste into a routine; it works on the tags named in its header.
QByteArray Logix_Logic_File(const Plc_Export& e);

// The tags the Logix logic works on.
QString Logix_Raw_Tag(const Plc_Export& e, bool input);
QString Logix_Values_Tag(const Plc_Export& e, bool input);

// The file next to an L5X file that takes the Logix logic:
// "dir/name.L5X" -> "dir/name_logic.st".
QString Logix_Logic_Path(const QString& l5x_path);

// Writes the export in `format` to `path` (and, for L5X, the logic to
// Logix_Logic_Path(path)), each file atomically.
Status Write_Plc_Files(const Plc_Export& e, Plc_Format format, const QString& path);

}  // namespace kt::plc
