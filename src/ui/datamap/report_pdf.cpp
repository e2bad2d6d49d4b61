/*
 * Turns a mapping report into bytes in the chosen format and saves them with Save_File_Atomic. The
 * PDF is made by laying out the HTML report with QTextDocument onto a landscape A4 QPdfWriter that
 * writes into a memory buffer.
 */
#include "ui/datamap/report_pdf.hpp"

#include "core/common/atomic_save.hpp"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace kt {

QByteArray Mapping_Report_Pdf(const Mapping_Report& report) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("Mapping report: %1").arg(report.configuration));
        writer.setCreator(QStringLiteral("ktconf"));
        // Cell padding and borders are in pixels: at screen resolution they look
        // as in a browser.
        writer.setResolution(96);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
        QTextDocument document;
        document.setDocumentMargin(0);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(8);
        document.setDefaultFont(font);
        // The PDF shows the same HTML that the Html format saves.
        document.setHtml(QString::fromUtf8(Mapping_Report_Html(report)));
        // print() lays the document out on the writer's pages, page numbers
        // at the foot of each.
        document.print(&writer);
    }
    buffer.close();
    return bytes;
}

Status Write_Mapping_Report(const Mapping_Report& report, Report_Format format, const QString& path) {
    QByteArray bytes;
    switch (format) {
        case Report_Format::Html:
            bytes = Mapping_Report_Html(report);
            break;
        case Report_Format::Csv:
            bytes = Mapping_Report_Csv(report);
            break;
        case Report_Format::Markdown:
            bytes = Mapping_Report_Markdown(report);
            break;
        case Report_Format::Pdf:
            bytes = Mapping_Report_Pdf(report);
            // An empty result is treated as a layout failure and reported, so no empty file is
            // saved.
            if (bytes.isEmpty()) {
                return Error{QStringLiteral("Cannot lay the report out as PDF")};
            }
            break;
    }
    return Save_File_Atomic(path, bytes);
}

}  // namespace kt
