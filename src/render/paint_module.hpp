#pragma once

#include "core/common/result.hpp"
#include "render/report_text.hpp"

#include <QString>

class QCoreApplication;

namespace kt {

class Text_Table;
namespace j1939 {
struct Data_Map;
}

// ktconf does not link QtGui: it reaches the drawing and the PDF layout of
// kt_render through kt_paint_module.so, loaded before the application by
// the commands that paint (map --svg, report as PDF), so every other
// command starts without loading QtGui. The module's one entry point,
// named Paint_Module_Entry, of type Paint_Module_Get, returns this table.
struct Paint_Module {
    // A QGuiApplication (on the offscreen platform when QT_QPA_PLATFORM is
    // unset: fonts, no display), owned by the caller. `argc` must outlive it.
    QCoreApplication* (*create_application)(int& argc, char** argv);
    // Write_Map_Svg (map_picture.hpp).
    Status (*write_map_svg)(const j1939::Data_Map& map, const Text_Table& texts, const QString& path);
    // Write_Mapping_Report (report_pdf.hpp): any form, PDF included.
    Status (*write_report)(const Mapping_Report& report, Report_Format format, const QString& path);
};

inline constexpr const char* Paint_Module_File = "kt_paint_module.so";
inline constexpr const char* Paint_Module_Entry = "kt_paint_module_table_v1";
using Paint_Module_Get = const Paint_Module* (*)();

// The table of the module at `path` (Program_Module_Path(Paint_Module_File)
// for the program's own), or nullptr with `error` saying why: a missing
// file, a file that is no loadable module, or a module without the entry.
const Paint_Module* Load_Paint_Module(const QString& path, QString& error);

}  // namespace kt
