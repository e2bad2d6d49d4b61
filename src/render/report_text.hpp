#pragma once

// The mapping report as text, and written to a file in a text form: QtCore
// only (kt_render_text), so ktconf writes these forms without QtGui.
// report_pdf.hpp lays the report out as PDF and writes any of the forms.
#include "core/common/result.hpp"
#include "core/exchange/mapping_report.hpp"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace kt {

enum class Report_Format { Html, Csv, Markdown, Pdf };

// One self-contained HTML page (UTF-8, inline CSS for A4 printing, no scripts).
QByteArray Mapping_Report_Html(const Mapping_Report& report);
// RFC 4180 CSV (UTF-8 with a byte-order mark): one header line, then one
// record per mapped row: the columns of `ktconf map` plus the names. When
// the rows have DBC signals, an empty record follows, then a second header
// line and one record per signal.
QByteArray Mapping_Report_Csv(const Mapping_Report& report);
// Markdown with pipe tables.
QByteArray Mapping_Report_Markdown(const Mapping_Report& report);

// The texts every form shows, for the PDF laid out cell by cell: the line
// under the title ("Made ... by ..."), an array's check line ("Check: passed.
// 86 of 128 bytes used."), the column titles of an array's rows and of the
// signals, and the cells of one row and of one signal, in the columns'
// order.
QString Mapping_Report_Made_Line(const Mapping_Report& report);
QString Mapping_Report_Check_Line(const Mapping_Report::Array& array);
QStringList Mapping_Report_Row_Titles(const Mapping_Report::Array& array);
QStringList Mapping_Report_Row_Cells(const Mapping_Report::Row& row);
const QStringList& Mapping_Report_Signal_Titles();
QStringList Mapping_Report_Signal_Cells(const Mapping_Report::Signal& signal);

// The report in a text form (HTML, CSV or Markdown); empty for Pdf.
QByteArray Mapping_Report_Text(const Mapping_Report& report, Report_Format format);
// Writes a text form to `path` atomically: the earlier file stays whole
// when writing fails. Pdf is refused (Write_Mapping_Report writes it).
Status Write_Mapping_Report_Text(const Mapping_Report& report, Report_Format format, const QString& path);

// "html", "csv", "md" (or "markdown"), "pdf"; nullopt otherwise.
std::optional<Report_Format> Report_Format_From_Name(const QString& name);
// The format a file name's extension asks for (.html/.htm, .csv, .md, .pdf).
std::optional<Report_Format> Report_Format_From_Path(const QString& path);

}  // namespace kt
