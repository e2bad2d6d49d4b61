#pragma once

// The mapping report as text; report_pdf.hpp lays the HTML out as PDF and
// writes any of the formats to a file.
#include "core/exchange/mapping_report.hpp"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kt {

// One self-contained HTML page (UTF-8, inline CSS for A4 printing, no scripts).
QByteArray Mapping_Report_Html(const Mapping_Report& report);
// RFC 4180 CSV (UTF-8 with a byte-order mark): one header line, then one
// record per mapped row: the columns of `ktconf map` plus the names. When
// the rows have DBC signals, an empty record follows, then a second header
// line and one record per signal.
QByteArray Mapping_Report_Csv(const Mapping_Report& report);
// Markdown with pipe tables.
QByteArray Mapping_Report_Markdown(const Mapping_Report& report);

enum class Report_Format { Html, Csv, Markdown, Pdf };

// "html", "csv", "md" (or "markdown"), "pdf"; nullopt otherwise.
std::optional<Report_Format> Report_Format_From_Name(const QString& name);
// The format a file name's extension asks for (.html/.htm, .csv, .md, .pdf).
std::optional<Report_Format> Report_Format_From_Path(const QString& path);

}  // namespace kt
