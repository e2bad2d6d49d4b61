#include "render/report_pdf.hpp"

#include "core/common/atomic_save.hpp"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cmath>
#include <vector>

namespace kt {
namespace {

// Room inside every table cell, in the writer's pixels (96 per inch): the
// style sheet's padding is not taken by the PDF layout.
constexpr qreal Cell_Padding_Side = 5;
constexpr qreal Cell_Padding_Top = 2;

void Pad_Cells(QTextFrame* frame) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            QTextTableFormat format = table->format();
            format.setCellPadding(Cell_Padding_Side);
            table->setFormat(format);
            for (int r = 0; r < table->rows(); ++r) {
                for (int c = 0; c < table->columns(); ++c) {
                    QTextTableCell cell = table->cellAt(r, c);
                    QTextTableCellFormat cell_format = cell.format().toTableCellFormat();
                    cell_format.setLeftPadding(Cell_Padding_Side);
                    cell_format.setRightPadding(Cell_Padding_Side);
                    cell_format.setTopPadding(Cell_Padding_Top);
                    cell_format.setBottomPadding(Cell_Padding_Top);
                    cell.setFormat(cell_format);
                }
            }
        }
        Pad_Cells(child);
    }
}

// The top of a block in document coordinates.
qreal Block_Top(const QTextDocument& document, const QTextBlock& block) {
    return document.documentLayout()->blockBoundingRect(block).top();
}

// A section (a second-level heading and what follows it up to the next
// one) shorter than a page that would be cut by a page end starts on a new
// page. The document must be laid out on its pages already.
void Keep_Short_Sections_Together(QTextDocument& document) {
    const qreal page = document.pageSize().height();
    if (page <= 0) return;
    std::vector<QTextBlock> headings;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 2) headings.push_back(block);
    }
    for (std::size_t h = 0; h < headings.size(); ++h) {
        // Each break moves what follows: positions are read anew.
        const qreal top = Block_Top(document, headings[h]);
        const qreal end = h + 1 < headings.size() ? Block_Top(document, headings[h + 1])
                                                  : document.documentLayout()->documentSize().height();
        if (end - top >= page) continue;  // a long section flows on
        if (std::floor(top / page) == std::floor((end - 1) / page)) continue;
        QTextCursor cursor(headings[h]);
        QTextBlockFormat format = headings[h].blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(format);
    }
}

}  // namespace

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
        document.setHtml(QString::fromUtf8(Mapping_Report_Html(report)));
        Pad_Cells(document.rootFrame());

        // Laid out as print() lays out its copy (the writer's page, 2 cm
        // within it for the page numbers), to find the sections a page end
        // would cut; print() then lays the document out on the writer's
        // pages with those breaks, page numbers at the foot of each.
        document.documentLayout()->setPaintDevice(&writer);
        QTextFrameFormat root = document.rootFrame()->frameFormat();
        root.setMargin(static_cast<int>((2 / 2.54) * writer.logicalDpiY()));
        document.rootFrame()->setFrameFormat(root);
        document.setPageSize(QSizeF(writer.width(), writer.height()));
        Keep_Short_Sections_Together(document);
        document.setPageSize(QSizeF());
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
            if (bytes.isEmpty()) {
                return Error{QStringLiteral("Cannot lay the report out as PDF")};
            }
            break;
    }
    return Save_File_Atomic(path, bytes);
}

}  // namespace kt
