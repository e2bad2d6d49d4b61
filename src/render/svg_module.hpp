#pragma once

#include <QPaintDevice>
#include <QSize>
#include <QString>

namespace kt {

// SVG pictures are painted on a device made by kt_svg_module.so, the only
// part of the program linked with QtSvg, so start-up does not load QtSvg.
// The module has one entry point, named Svg_Module_Entry, of type
// Svg_Module_Create: it returns a new paint device, owned by the caller,
// that writes the SVG file `path` of `size` pixels titled `title` when
// painting on it ends.
inline constexpr const char* Svg_Module_File = "kt_svg_module.so";
inline constexpr const char* Svg_Module_Entry = "kt_svg_module_create_v1";
using Svg_Module_Create = QPaintDevice* (*)(const QString& path, const QSize& size, const QString& title);

}  // namespace kt
