// The mapping report on A4 landscape pages, laid out here and painted with
// QPainter onto a QPdfWriter: the content of the HTML form (title, the
// communication parameters, each array's rows and signals, the checks and
// the hints) as horizontal bands (a line of text, a table row) that are
// measured once, put on pages, then painted. Every text is drawn as text,
// so it stays selectable and searchable in any PDF reader.
#include "render/report_pdf.hpp"

#include "core/common/atomic_save.hpp"
#include "core/common/product.hpp"

#include <QBuffer>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kt {
namespace {

// The writer's units: ten to the point, so that every size below (in
// points) lands on whole units.
constexpr int Resolution = 720;
constexpr qreal Unit = Resolution / 72.0;

constexpr qreal Pad_Side = 3.75 * Unit;  // room left and right of a cell's text
constexpr qreal Pad_Top = 1.5 * Unit;    // room above and below it
constexpr qreal Border = 0.75 * Unit;
constexpr qreal Footer_Gap = 6 * Unit;  // between the body and the page numbers
constexpr qreal Bullet_Indent = 6 * Unit;
constexpr qreal Item_Indent = 16 * Unit;

enum Font_Role { Body, Bold, Title, Heading, Subheading, Role_Count };

// One line of a cell: its text and its offset from the cell's inner left
// edge (right-aligned numbers are shifted).
struct Line {
    QString text;
    qreal x = 0;
};

struct Cell {
    qreal x = 0;      // left edge, from the body's left
    qreal width = 0;  // outer width (table cells: border to border)
    std::vector<Line> lines;
    Font_Role font = Body;
    bool fill = false;  // a header cell: shaded
};

// A horizontal slice of the report that a page end never cuts: one line of
// a paragraph, one row of a table.
struct Band {
    qreal space = 0;  // room above it, dropped at the top of a page
    qreal height = 0;
    std::vector<Cell> cells;
    int table = -1;               // the table this band is a row of (-1: text)
    std::ptrdiff_t header = -1;   // band put first on a page this row is carried to
    bool keep_with_next = false;  // a heading or a table header: never last on a page
};

struct Placed {
    std::size_t band = 0;
    qreal top = 0;
};

using Page = std::vector<Placed>;

struct Table_Spec {
    QStringList titles;  // the header row; empty for none
    std::vector<QStringList> rows;
    std::vector<qreal> fractions;  // of the table's width per column; empty: from the texts
    qreal width = 0;
    std::vector<bool> right;  // columns of numbers, aligned right
    bool first_column_header = false;
};

class Report_Layout {
public:
    Report_Layout(const QPaintDevice& device, qreal width, qreal body_height)
        : device_(device), width_(width), body_height_(body_height) {
        QFont body(QStringLiteral("DejaVu Sans"));
        body.setPointSizeF(8);
        fonts_[Body] = body;
        fonts_[Bold] = body;
        fonts_[Bold].setBold(true);
        const std::array<std::pair<Font_Role, qreal>, 3> headings = {
            {{Title, 15}, {Heading, 12}, {Subheading, 10}}};
        for (const auto& [role, size] : headings) {
            fonts_[role] = fonts_[Bold];
            fonts_[role].setPointSizeF(size);
        }
        metrics_.reserve(Role_Count);
        for (int role = 0; role < Role_Count; ++role) metrics_.emplace_back(fonts_[role], &device_);
        row_line_ = std::max(metrics_[Body].lineSpacing(), metrics_[Bold].lineSpacing());
    }

    qreal Width() const { return width_; }

    // What follows up to the next section is moved whole to a new page when
    // a page end would cut it and it fits on one page.
    void Section() { sections_.push_back(bands_.size()); }

    // A paragraph, wrapped to the body's width, one band a line; a bullet
    // in front when `bullet`.
    void Text(const QString& text, Font_Role font, qreal space_before, qreal space_after, bool bullet = false,
              bool keep_with_next = false) {
        const qreal indent = bullet ? Item_Indent : 0;
        std::vector<Line> lines = Wrap(text, font, width_ - indent, false, -1);
        if (lines.empty()) lines.push_back({});
        for (std::size_t l = 0; l < lines.size(); ++l) {
            Band band;
            band.space = l == 0 ? std::max(pending_space_, space_before * Unit) : 0;
            band.height = metrics_[font].lineSpacing();
            band.keep_with_next = keep_with_next;
            if (bullet && l == 0)
                band.cells.push_back(
                    {Bullet_Indent, Item_Indent - Bullet_Indent, {{QStringLiteral("\u2022"), 0}}, font});
            band.cells.push_back({indent, width_ - indent, {std::move(lines[l])}, font});
            bands_.push_back(std::move(band));
        }
        pending_space_ = space_after * Unit;
    }

    void Table(const Table_Spec& spec, qreal space_before, qreal space_after) {
        const std::size_t columns = spec.titles.isEmpty() ? (spec.rows.empty() ? 0 : spec.rows.front().size())
                                                          : static_cast<std::size_t>(spec.titles.size());
        if (columns == 0) return;
        const auto font_of = [&](bool header_row, std::size_t column) {
            return header_row || (spec.first_column_header && column == 0) ? Bold : Body;
        };
        // The advance of every text, measured once: for the column widths
        // when the texts give them, and for the cells' lines.
        std::vector<std::vector<qreal>> advances;
        std::vector<qreal> widths(columns);
        if (spec.fractions.size() == columns) {
            for (std::size_t c = 0; c < columns; ++c) widths[c] = spec.fractions[c] * spec.width;
        } else {
            advances.reserve(spec.rows.size() + 1);
            const auto measure = [&](const QStringList& cells, bool header_row) {
                std::vector<qreal>& out = advances.emplace_back(columns, 0.0);
                for (std::size_t c = 0; c < columns && c < static_cast<std::size_t>(cells.size()); ++c)
                    out[c] = metrics_[font_of(header_row, c)].horizontalAdvance(
                        Flat(cells[static_cast<qsizetype>(c)]));
            };
            if (!spec.titles.isEmpty()) measure(spec.titles, true);
            for (const QStringList& row : spec.rows) measure(row, false);
            widths = Auto_Widths(spec, advances, columns, font_of);
        }

        const int table = static_cast<int>(tables_.size());
        std::vector<qreal>& edges = tables_.emplace_back(1, 0.0);
        edges.reserve(columns + 1);
        for (qreal w : widths) edges.push_back(edges.back() + w);

        std::ptrdiff_t header = -1;
        qreal space = std::max(pending_space_, space_before * Unit);
        std::size_t measured = 0;
        const auto add_row = [&](const QStringList& cells, bool header_row) {
            const std::vector<qreal>* row_advances = advances.empty() ? nullptr : &advances[measured++];
            Band band;
            band.space = space;
            space = 0;
            band.table = table;
            band.header = header_row ? -1 : header;
            band.keep_with_next = header_row;
            std::size_t most_lines = 1;
            for (std::size_t c = 0; c < columns; ++c) {
                const Font_Role font = font_of(header_row, c);
                const QString text =
                    c < static_cast<std::size_t>(cells.size()) ? cells[static_cast<qsizetype>(c)] : QString();
                Cell cell{edges[c], widths[c], {}, font, font == Bold};
                cell.lines = Wrap(text, font, widths[c] - 2 * Pad_Side, c < spec.right.size() && spec.right[c],
                                  row_advances ? (*row_advances)[c] : -1);
                most_lines = std::max(most_lines, cell.lines.size());
                band.cells.push_back(std::move(cell));
            }
            Add_Row(std::move(band), most_lines, header);
        };
        if (!spec.titles.isEmpty()) {
            add_row(spec.titles, true);
            header = static_cast<std::ptrdiff_t>(bands_.size()) - 1;
        }
        for (const QStringList& row : spec.rows) add_row(row, false);
        pending_space_ = space_after * Unit;
    }

    // The bands on pages: rows of a table carried to a new page get the
    // table's header above them; a section that fits on a page and would
    // be cut starts on a new one.
    std::vector<Page> Paginate() const {
        std::vector<Page> pages(1);
        qreal y = 0;
        const auto new_page = [&] {
            pages.emplace_back();
            y = 0;
        };
        for (std::size_t s = 0; s < sections_.size(); ++s) {
            const std::size_t begin = sections_[s];
            const std::size_t end = s + 1 < sections_.size() ? sections_[s + 1] : bands_.size();
            if (begin == end) continue;
            qreal total = bands_[begin].height;
            for (std::size_t b = begin + 1; b < end; ++b) total += bands_[b].space + bands_[b].height;
            if (y > 0 && total <= body_height_ && y + bands_[begin].space + total > body_height_) new_page();
            for (std::size_t b = begin; b < end; ++b) {
                const Band& band = bands_[b];
                qreal space = y > 0 ? band.space : 0;
                qreal need = space + band.height;
                for (std::size_t next = b; next + 1 < bands_.size() && bands_[next].keep_with_next; ++next)
                    need += bands_[next + 1].space + bands_[next + 1].height;
                if (y > 0 && y + need > body_height_) {
                    new_page();
                    space = 0;
                    if (band.header >= 0) {
                        const std::size_t header = static_cast<std::size_t>(band.header);
                        pages.back().push_back({header, 0});
                        y = bands_[header].height;
                    }
                }
                pages.back().push_back({b, y + space});
                y += space + band.height;
            }
        }
        return pages;
    }

    void Paint(QPainter& painter, const Page& page) const {
        const QColor shade(0xe4, 0xe8, 0xee);
        for (const Placed& p : page) {
            const Band& band = bands_[p.band];
            for (const Cell& cell : band.cells)
                if (cell.fill) painter.fillRect(QRectF(cell.x, p.top, cell.width, band.height), shade);
        }
        painter.setPen(Qt::black);
        int font = -1;
        for (const Placed& p : page) {
            const Band& band = bands_[p.band];
            const qreal inset_x = band.table >= 0 ? Pad_Side : 0;
            const qreal inset_y = band.table >= 0 ? Pad_Top : 0;
            for (const Cell& cell : band.cells) {
                if (cell.lines.empty()) continue;
                if (font != cell.font) {
                    font = cell.font;
                    painter.setFont(fonts_[cell.font]);
                }
                const QFontMetricsF& m = metrics_[cell.font];
                const qreal step = band.table >= 0 ? row_line_ : m.lineSpacing();
                qreal baseline = p.top + inset_y + m.ascent();
                for (const Line& line : cell.lines) {
                    if (!line.text.isEmpty())
                        painter.drawText(QPointF(cell.x + inset_x + line.x, baseline), line.text);
                    baseline += step;
                }
            }
        }
        // The grid: a line above every row, one below the last row of each
        // run of a table on this page, and the column edges down the run.
        painter.setPen(QPen(QColor(0x88, 0x88, 0x88), Border));
        std::size_t run = 0;
        while (run < page.size()) {
            const int table = bands_[page[run].band].table;
            std::size_t end = run + 1;
            while (end < page.size() && table >= 0 && bands_[page[end].band].table == table) ++end;
            if (table >= 0) {
                const std::vector<qreal>& edges = tables_[static_cast<std::size_t>(table)];
                const qreal top = page[run].top;
                const Placed& last = page[end - 1];
                const qreal bottom = last.top + bands_[last.band].height;
                for (std::size_t r = run; r < end; ++r)
                    painter.drawLine(QLineF(edges.front(), page[r].top, edges.back(), page[r].top));
                painter.drawLine(QLineF(edges.front(), bottom, edges.back(), bottom));
                for (qreal x : edges) painter.drawLine(QLineF(x, top, x, bottom));
            }
            run = end;
        }
    }

    const QFont& Font(Font_Role role) const { return fonts_[role]; }
    const QFontMetricsF& Metrics(Font_Role role) const { return metrics_[role]; }

private:
    // Line ends and tabs read as spaces, runs of spaces as one, as in the
    // HTML form.
    static QString Flat(const QString& text) { return text.simplified(); }

    // The lines of `text` in `width`; `advance` is its width on one line
    // when already measured (negative: not yet).
    std::vector<Line> Wrap(const QString& raw, Font_Role font, qreal width, bool right, qreal advance) const {
        const QString text = Flat(raw);
        if (text.isEmpty()) return {};
        width = std::max(width, Unit);
        if (advance < 0) advance = metrics_[font].horizontalAdvance(text);
        if (advance <= width) return {{text, right ? width - advance : 0}};
        QTextLayout layout(text, fonts_[font], &device_);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        std::vector<Line> lines;
        for (int l = 0; l < layout.lineCount(); ++l) {
            const QTextLine line = layout.lineAt(l);
            QString part = text.mid(line.textStart(), line.textLength()).trimmed();
            if (part.isEmpty()) continue;
            const qreal x = right ? width - metrics_[font].horizontalAdvance(part) : 0;
            lines.push_back({std::move(part), x});
        }
        return lines;
    }

    // Column widths from the texts, as a browser sizes a table of a given
    // width: each column's widest text on one line when all fit (the rest
    // shared out in proportion), else each column's longest word plus a
    // share of what is left in proportion to what it lacks.
    template <typename Font_Of>
    std::vector<qreal> Auto_Widths(const Table_Spec& spec, const std::vector<std::vector<qreal>>& advances,
                                   std::size_t columns, const Font_Of& font_of) const {
        std::vector<qreal> natural(columns, 0.0);
        for (const std::vector<qreal>& row : advances)
            for (std::size_t c = 0; c < columns; ++c) natural[c] = std::max(natural[c], row[c] + 2 * Pad_Side);
        qreal natural_sum = 0;
        for (qreal w : natural) natural_sum += w;
        std::vector<qreal> widths(columns);
        if (natural_sum <= spec.width) {
            for (std::size_t c = 0; c < columns; ++c) widths[c] = natural[c] * spec.width / natural_sum;
            return widths;
        }
        std::vector<qreal> least(columns, 2 * Pad_Side);
        const auto words = [&](const QString& text, std::size_t c, bool header_row) {
            for (const QString& word : Flat(text).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                least[c] =
                    std::max(least[c], metrics_[font_of(header_row, c)].horizontalAdvance(word) + 2 * Pad_Side);
        };
        for (std::size_t c = 0; c < columns && c < static_cast<std::size_t>(spec.titles.size()); ++c)
            words(spec.titles[static_cast<qsizetype>(c)], c, true);
        for (const QStringList& row : spec.rows)
            for (std::size_t c = 0; c < columns && c < static_cast<std::size_t>(row.size()); ++c)
                words(row[static_cast<qsizetype>(c)], c, false);
        qreal least_sum = 0;
        for (qreal w : least) least_sum += w;
        if (least_sum >= spec.width) {
            for (std::size_t c = 0; c < columns; ++c) widths[c] = least[c] * spec.width / least_sum;
            return widths;
        }
        const qreal lacking = natural_sum - least_sum;
        for (std::size_t c = 0; c < columns; ++c)
            widths[c] = least[c] + (spec.width - least_sum) * (natural[c] - least[c]) / lacking;
        return widths;
    }

    // A row taller than a page (with its header) is cut into pieces that
    // fit, each repeating nothing but the lines it holds.
    void Add_Row(Band band, std::size_t most_lines, std::ptrdiff_t header) {
        const qreal room = body_height_ - (header >= 0 ? bands_[static_cast<std::size_t>(header)].height : 0);
        const std::size_t fit =
            std::max<std::size_t>(1, static_cast<std::size_t>(std::floor((room - 2 * Pad_Top) / row_line_)));
        if (most_lines <= fit) {
            band.height = most_lines * row_line_ + 2 * Pad_Top;
            bands_.push_back(std::move(band));
            return;
        }
        for (std::size_t from = 0; from < most_lines; from += fit) {
            Band piece = band;
            piece.space = from == 0 ? band.space : 0;
            std::size_t lines = 1;
            for (Cell& cell : piece.cells) {
                const std::size_t begin = std::min(from, cell.lines.size());
                const std::size_t stop = std::min(from + fit, cell.lines.size());
                cell.lines = std::vector<Line>(cell.lines.begin() + static_cast<std::ptrdiff_t>(begin),
                                               cell.lines.begin() + static_cast<std::ptrdiff_t>(stop));
                lines = std::max(lines, cell.lines.size());
            }
            piece.height = lines * row_line_ + 2 * Pad_Top;
            bands_.push_back(std::move(piece));
        }
    }

    const QPaintDevice& device_;
    qreal width_;
    qreal body_height_;
    std::array<QFont, Role_Count> fonts_;
    std::vector<QFontMetricsF> metrics_;
    qreal row_line_ = 0;
    qreal pending_space_ = 0;
    std::vector<Band> bands_;
    std::vector<std::size_t> sections_;
    std::vector<std::vector<qreal>> tables_;  // the column edges of each table
};

void Lay_Out_Array(Report_Layout& layout, const Mapping_Report::Array& array) {
    layout.Section();
    layout.Text(array.title, Heading, 12, 4, false, true);
    layout.Text(Mapping_Report_Check_Line(array), Body, 0, 6);
    if (array.rows.empty()) {
        layout.Text(QStringLiteral("No row is mapped."), Body, 0, 6);
        return;
    }
    Table_Spec rows;
    rows.titles = Mapping_Report_Row_Titles(array);
    rows.rows.reserve(array.rows.size());
    for (const Mapping_Report::Row& row : array.rows) rows.rows.push_back(Mapping_Report_Row_Cells(row));
    // The HTML form's column widths; Row, PGN, DP and Count are numbers.
    rows.fractions = {.08, .04, .07, .07, .21, .12, .04, .06, .04, .13, .14};
    rows.right = {false, true, true, false, false, false, true, true, false, false, false};
    rows.width = layout.Width();
    layout.Table(rows, 2, 4);
    if (array.signal_list.empty()) return;
    layout.Text(QStringLiteral("Signals"), Subheading, 8, 3, false, true);
    Table_Spec signal_table;
    signal_table.titles = Mapping_Report_Signal_Titles();
    signal_table.rows.reserve(array.signal_list.size());
    for (const Mapping_Report::Signal& s : array.signal_list)
        signal_table.rows.push_back(Mapping_Report_Signal_Cells(s));
    signal_table.width = layout.Width();
    layout.Table(signal_table, 2, 4);
}

}  // namespace

QByteArray Mapping_Report_Pdf(const Mapping_Report& report) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        const QString title = QStringLiteral("Mapping report: %1").arg(report.configuration);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("ktconf"));
        writer.setResolution(Resolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
        const qreal width = writer.width();
        const qreal height = writer.height();

        QFont probe(QStringLiteral("DejaVu Sans"));
        probe.setPointSizeF(8);
        const qreal footer = QFontMetricsF(probe, &writer).lineSpacing() + Footer_Gap;
        Report_Layout layout(writer, width, height - footer);

        layout.Section();
        layout.Text(title, Title, 0, 4);
        layout.Text(Mapping_Report_Made_Line(report), Body, 0, 6);
        layout.Section();
        layout.Text(QStringLiteral("Communication parameters"), Heading, 12, 4, false, true);
        if (report.parameters_problem)
            layout.Text(QStringLiteral("%1: %2").arg(QLatin1String(product::ParGen_File_Name),
                                                     *report.parameters_problem),
                        Body, 0, 6);
        if (!report.parameters.empty()) {
            Table_Spec parameters;
            parameters.rows.reserve(report.parameters.size());
            for (const Mapping_Report::Parameter& p : report.parameters)
                parameters.rows.push_back({p.name, p.value});
            parameters.width = 0.4 * width;
            parameters.first_column_header = true;
            layout.Table(parameters, 2, 4);
        }
        Lay_Out_Array(layout, report.input);
        Lay_Out_Array(layout, report.output);

        layout.Section();
        layout.Text(QStringLiteral("Checks"), Heading, 12, 4, false, true);
        layout.Text(QStringLiteral("%1: %2").arg(QLatin1String(product::ParGen_File_Name),
                                                 report.parameters_problem
                                                     ? QStringLiteral("refused: ") + *report.parameters_problem
                                                     : QStringLiteral("passed")),
                    Body, 0, 2, true);
        for (const Mapping_Report::Array* a : {&report.input, &report.output})
            layout.Text(QStringLiteral("%1: %2").arg(a->document, a->verdict), Body, 0, 2, true);
        layout.Section();
        layout.Text(QStringLiteral("Hints"), Heading, 12, 4, false, true);
        if (report.hints.empty()) layout.Text(QStringLiteral("No hints."), Body, 0, 0);
        for (const QString& hint : report.hints) layout.Text(hint, Body, 0, 2, true);

        const std::vector<Page> pages = layout.Paginate();
        QPainter painter;
        if (!painter.begin(&writer)) return {};
        const QFontMetricsF& foot = layout.Metrics(Body);
        const qreal foot_baseline = height - foot.descent();
        for (std::size_t p = 0; p < pages.size(); ++p) {
            if (p > 0 && !writer.newPage()) return {};
            layout.Paint(painter, pages[p]);
            painter.setPen(Qt::black);
            painter.setFont(layout.Font(Body));
            const QString number = QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size());
            const qreal number_width = foot.horizontalAdvance(number);
            painter.drawText(QPointF(width - number_width, foot_baseline), number);
            painter.drawText(QPointF(0, foot_baseline),
                             foot.elidedText(title, Qt::ElideRight, width - number_width - 24 * Unit));
        }
        if (!painter.end()) return {};
    }
    buffer.close();
    return bytes;
}

Status Write_Mapping_Report(const Mapping_Report& report, Report_Format format, const QString& path) {
    if (format != Report_Format::Pdf) {
        return Write_Mapping_Report_Text(report, format, path);
    }
    const QByteArray bytes = Mapping_Report_Pdf(report);
    if (bytes.isEmpty()) {
        return Error{QStringLiteral("Cannot lay the report out as PDF")};
    }
    return Save_File_Atomic(path, bytes);
}

}  // namespace kt
