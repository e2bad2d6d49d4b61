#pragma once

#include "core/common/result.hpp"
#include "render/report_text.hpp"

#include <QByteArray>
#include <QString>

namespace kt {

// The mapping report's HTML laid out on A4 pages as PDF (QTextDocument and
// QPdfWriter; needs a QGuiApplication for the fonts, no display).
QByteArray Mapping_Report_Pdf(const Mapping_Report& report);

// Writes the report in `format` to `path` atomically: the earlier file
// stays whole when writing fails.
Status Write_Mapping_Report(const Mapping_Report& report, Report_Format format, const QString& path);

}  // namespace kt
