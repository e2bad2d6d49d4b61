// The mapping report as text: one HTML page, CSV records and Markdown
// tables, each with the Signals tables of the arrays that have DBC signals.
#include "render/report_text.hpp"

#include "core/common/atomic_save.hpp"
#include "core/common/product.hpp"
#include "core/exchange/csv_text.hpp"

#include <QFileInfo>
#include <QStringList>

namespace kt {

namespace {

using Report = Mapping_Report;

// Upper-case hex padded to at least four digits. For example, 61444 gives "0xF004" and 234 gives
// "0x00EA". A wider PGN such as 0x1FEF1 is not cut, because rightJustified only pads, so it gives
// "0x1FEF1".
QString Hex_Pgn(std::uint32_t pgn) {
    return QStringLiteral("0x") + QString::number(pgn, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

// When the acronym is empty the whole cell is empty, even if pgn_name has text.
QString Pgn_Words(const Report::Row& r) {
    if (r.acronym.isEmpty()) {
        return QString();
    }
    return r.acronym + QLatin1Char(' ') + r.pgn_name;
}

QString Sa_Words(const Report::Row& r) {
    // Without a name the cell is just the number: sa 3 gives "3", and with a name it gives "3 "
    // followed by the name.
    return r.sa_name.isEmpty() ? QString::number(r.sa) : QStringLiteral("%1 %2").arg(r.sa).arg(r.sa_name);
}

QString Range(const Report::Row& r) {
    // An inclusive byte span, for example first 0 and last 7 give "0..7".
    return QStringLiteral("%1..%2").arg(r.first).arg(r.last);
}

QString Made_Text(const QDateTime& made) {
    // The fixed pattern keeps the timestamp identical in the HTML, Markdown and PDF forms, because
    // all three call this.
    return made.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString Totals(const Report::Array& a) {
    // The array's usage, for example used 24 and size 64 give "24 of 64 bytes used".
    return QStringLiteral("%1 of %2 bytes used").arg(a.used).arg(a.size);
}

// ---- Escaping and style ----

QString Esc(const QString& text) {
    // Escapes the HTML special characters, so names taken from documents cannot add markup. Every
    // text from the report goes through this before it is placed between tags or in the title.
    return text.toHtmlEscaped();
}

// Put verbatim inside the page's style element. The classes n and total match the markup written
// by Html_Array, and the @page rule only matters when the page is printed.
const char* const Html_Style =
    "@page { size: A4 landscape; margin: 12mm; }\n"
    "body { font-family: sans-serif; font-size: 8pt; color: #000; }\n"
    "h1 { font-size: 15pt; margin: 0 0 4pt 0; }\n"
    "h2 { font-size: 12pt; margin: 12pt 0 4pt 0; }\n"
    "table { border-collapse: collapse; margin: 2pt 0 4pt 0; }\n"
    "th, td { border: 1px solid #888; padding: 2pt 4pt; text-align: left; vertical-align: top; }\n"
    "th { background: #e4e8ee; }\n"
    "td.n { text-align: right; }\n"
    "tr { page-break-inside: avoid; }\n"
    "p.total { margin: 0 0 6pt 0; }\n";

// The backslash is escaped first; otherwise the backslashes added for the other characters would
// be doubled. For example, "a|b" becomes "a\|b". Line ends become spaces because a Markdown table
// row must stay on one line.
QString Md(QString text) {
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('|'), QLatin1String("\\|"));
    for (const char c : {'*', '`', '<', '>', '[', ']'}) {
        text.replace(QLatin1Char(c), QLatin1String("\\") + QLatin1Char(c));
    }
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// ---- Signals ----

QString Yes_No(bool b) {
    // Used for the Signed column. Rows use their own inline yes/no for TP.
    return b ? QStringLiteral("yes") : QStringLiteral("no");
}

QStringList Cells(const Mapping_Report::Signal& s) {
    // Eighteen cells, in the same order as the eighteen Titles. Signals_Csv_Records prepends the
    // array key, giving the nineteen CSV columns. Bits and row are numbers and are turned into
    // text here; every other field is already a string.
    return {s.array_bytes,   s.lsb,
            s.j1939,         QString::number(s.bits),
            s.order,         Yes_No(s.is_signed),
            s.factor,        s.offset,
            s.unit,          s.minimum,
            s.maximum,       s.error,
            s.not_available, QString::number(s.row),
            s.message,       s.name,
            s.spn,           s.captured};
}

const QStringList& Titles() {
    // A function-local static, built once on first call and shared by the HTML, Markdown and PDF
    // signal tables through Mapping_Report_Signal_Titles.
    static const QStringList titles = {
        QStringLiteral("Array bytes"),   QStringLiteral("LSB"),    QStringLiteral("J1939 bytes"),
        QStringLiteral("Bits"),          QStringLiteral("Order"),  QStringLiteral("Signed"),
        QStringLiteral("Factor"),        QStringLiteral("Offset"), QStringLiteral("Unit"),
        QStringLiteral("Min"),           QStringLiteral("Max"),    QStringLiteral("Error"),
        QStringLiteral("Not available"), QStringLiteral("Row"),    QStringLiteral("Message"),
        QStringLiteral("Signal"),        QStringLiteral("SPN"),    QStringLiteral("Captured")};
    return titles;
}

// An HTML table, a Markdown table, and the CSV records (header first) of the
// signals of the arrays; nothing when there are none.
QString Signals_Html(const std::vector<Mapping_Report::Signal>& signal_list) {
    if (signal_list.empty()) return {};
    QString out = QStringLiteral(
        "<h3>Signals</h3>\n<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">\n<thead><tr>");
    // Titles are escaped like every cell, although they are fixed text.
    for (const QString& t : Titles()) out += QStringLiteral("<th>%1</th>").arg(Esc(t));
    out += QStringLiteral("</tr></thead>\n<tbody>\n");
    for (const Mapping_Report::Signal& s : signal_list) {
        out += QStringLiteral("<tr>");
        for (const QString& c : Cells(s)) out += QStringLiteral("<td>%1</td>").arg(Esc(c));
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</tbody>\n</table>\n");
    return out;
}

QString Signals_Markdown(const std::vector<Mapping_Report::Signal>& signal_list) {
    if (signal_list.empty()) return {};
    // The opening pipe of the header row is written here, and each title then closes its own cell
    // with " |".
    QString out = QStringLiteral("### Signals\n\n|");
    QString rule = QStringLiteral("|");
    for (const QString& t : Titles()) {
        out += QLatin1Char(' ') + Md(t) + QStringLiteral(" |");
        // One "---|" per column, so the rule row always has as many cells as Titles.
        rule += QStringLiteral("---|");
    }
    out += QLatin1Char('\n') + rule + QLatin1Char('\n');
    for (const Mapping_Report::Signal& s : signal_list) {
        out += QLatin1Char('|');
        for (const QString& c : Cells(s)) out += QLatin1Char(' ') + Md(c) + QStringLiteral(" |");
        out += QLatin1Char('\n');
    }
    // The trailing blank line separates this table from whatever Markdown follows.
    return out + QLatin1Char('\n');
}

std::vector<QStringList> Signals_Csv_Records(const Mapping_Report& report) {
    std::vector<QStringList> records;
    // No signal header at all when neither array has signals, so Mapping_Report_Csv then adds no
    // blank separator record.
    if (report.input.signal_list.empty() && report.output.signal_list.empty()) return records;
    records.push_back(
        {QStringLiteral("array"), QStringLiteral("array_bytes"), QStringLiteral("lsb"),
         QStringLiteral("j1939_bytes"), QStringLiteral("bits"), QStringLiteral("order"), QStringLiteral("signed"),
         QStringLiteral("factor"), QStringLiteral("offset"), QStringLiteral("unit"), QStringLiteral("min"),
         QStringLiteral("max"), QStringLiteral("error"), QStringLiteral("not_available"), QStringLiteral("row"),
         QStringLiteral("message"), QStringLiteral("signal"), QStringLiteral("spn"), QStringLiteral("captured")});
    // Input signals come before output signals. Each record starts with its array's key, so the
    // two sets stay apart in one block.
    for (const Mapping_Report::Array* a : {&report.input, &report.output}) {
        for (const Mapping_Report::Signal& s : a->signal_list) {
            QStringList r = Cells(s);
            r.prepend(a->key);
            records.push_back(r);
        }
    }
    return records;
}

// ---- The arrays ----

void Html_Array(QString& out, const Report::Array& a) {
    out += QStringLiteral("<h2>%1</h2>\n").arg(Esc(a.title));
    // The same text as Mapping_Report_Check_Line, but escaped and wrapped in the total paragraph.
    out += QStringLiteral("<p class=\"total\">Check: %1. %2.</p>\n").arg(Esc(a.verdict), Esc(Totals(a)));
    if (a.rows.empty()) {
        out += QStringLiteral("<p>No row is mapped.</p>\n");
        return;
    }
    // An array whose key is "in" gets a Time-out column; any other key gets Sending.
    // Mapping_Report_Row_Titles uses the same rule.
    const bool receive = a.key == QLatin1String("in");
    // The width percentages add to 100. Lay_Out_Array in the PDF form repeats them as fractions
    // for the same eleven columns.
    out +=
        QStringLiteral(
            "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">\n<thead><tr><th width=\"8%\">Bytes</th>"
            "<th width=\"4%\">Row</th><th width=\"7%\">PGN</th><th width=\"7%\">Hex</th>"
            "<th width=\"21%\">Parameter group</th><th width=\"12%\">SA</th><th width=\"4%\">DP</th>"
            "<th width=\"6%\">Count</th><th width=\"4%\">TP</th><th width=\"13%\">%1</th>"
            "<th width=\"14%\">Mnemonic</th></tr></thead>\n<tbody>\n")
            .arg(receive ? QStringLiteral("Time-out") : QStringLiteral("Sending"));
    for (const Report::Row& r : a.rows) {
        // Class n right-aligns Row, PGN, DP and Count. The numeric arg calls fill %1 to %3, then
        // the four-string call fills %4 to %7 in one pass, then bytes and TP fill %8 and %9.
        out += QStringLiteral(
                   "<tr><td>%1</td><td class=\"n\">%2</td><td class=\"n\">%3</td><td>%4</td><td>%5</td>"
                   "<td>%6</td><td class=\"n\">%7</td><td class=\"n\">%8</td><td>%9</td>")
                   .arg(Range(r))
                   .arg(r.row)
                   .arg(r.pgn)
                   .arg(Hex_Pgn(r.pgn), Esc(Pgn_Words(r)), Esc(Sa_Words(r)), Esc(r.data_page))
                   .arg(r.bytes)
                   .arg(r.tp ? QStringLiteral("yes") : QStringLiteral("no"));
        // The last two cells are filled by a second string. Escaping them keeps any markup in
        // timing or mnemonic text from reaching the page.
        out += QStringLiteral("<td>%1</td><td>%2</td></tr>\n").arg(Esc(r.timing), Esc(r.mnemonic));
    }
    out += QStringLiteral("</tbody>\n</table>\n");
    // An array without signals adds nothing here.
    out += Signals_Html(a.signal_list);
}

void Md_Array(QString& out, const Report::Array& a) {
    out += QStringLiteral("## %1\n\n").arg(Md(a.title));
    out += QStringLiteral("Check: %1. %2.\n\n").arg(Md(a.verdict), Md(Totals(a)));
    if (a.rows.empty()) {
        out += QStringLiteral("No row is mapped.\n\n");
        return;
    }
    const bool receive = a.key == QLatin1String("in");
    out +=
        QStringLiteral("| Bytes | Row | PGN | Hex | Parameter group | SA | DP | Count | TP | %1 | Mnemonic |\n")
            .arg(receive ? QStringLiteral("Time-out") : QStringLiteral("Sending"));
    // The "--:" cells right-align Row, PGN, DP and Count, matching the right-aligned columns of
    // the HTML form.
    out += QStringLiteral("|---|--:|--:|---|---|---|--:|--:|---|---|---|\n");
    for (const Report::Row& r : a.rows) {
        // Filled in the same order as the HTML row, with Md in place of Esc.
        out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 |")
                   .arg(Range(r))
                   .arg(r.row)
                   .arg(r.pgn)
                   .arg(Hex_Pgn(r.pgn), Md(Pgn_Words(r)), Md(Sa_Words(r)), Md(r.data_page))
                   .arg(r.bytes)
                   .arg(r.tp ? QStringLiteral("yes") : QStringLiteral("no"));
        out += QStringLiteral(" %1 | %2 |\n").arg(Md(r.timing), Md(r.mnemonic));
    }
    out += QLatin1Char('\n');
    // Md_Array already ends its row table with a blank line, so the Signals heading starts a new
    // block.
    out += Signals_Markdown(a.signal_list);
}

}  // namespace

QByteArray Mapping_Report_Html(const Mapping_Report& report) {
    QString out;
    out += QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n");
    out += QStringLiteral("<title>Mapping report: %1</title>\n").arg(Esc(report.configuration));
    // The style text is inserted without escaping.
    out += QStringLiteral("<style>\n%1</style>\n</head>\n<body>\n").arg(QLatin1String(Html_Style));
    out += QStringLiteral("<h1>Mapping report: %1</h1>\n").arg(Esc(report.configuration));
    out += QStringLiteral("<p>Made %1 by %2 %3.</p>\n")
               .arg(Made_Text(report.made), QLatin1String(product::SW_Code), QLatin1String(product::SW_Version));

    out += QStringLiteral("<h2>Communication parameters</h2>\n");
    // A parameters problem is reported here and again under Checks, where it is prefixed "refused:
    // ".
    if (report.parameters_problem) {
        out += QStringLiteral("<p>%1: %2</p>\n")
                   .arg(QLatin1String(product::ParGen_File_Name), Esc(*report.parameters_problem));
    }
    if (!report.parameters.empty()) {
        // The parameter table has no header row: each name is a th cell beside its value.
        out += QStringLiteral("<table width=\"40%\" cellspacing=\"0\" cellpadding=\"3\">\n<tbody>\n");
        for (const Report::Parameter& p : report.parameters) {
            out += QStringLiteral("<tr><th>%1</th><td>%2</td></tr>\n").arg(Esc(p.name), Esc(p.value));
        }
        out += QStringLiteral("</tbody>\n</table>\n");
    }

    Html_Array(out, report.input);
    Html_Array(out, report.output);

    out += QStringLiteral("<h2>Checks</h2>\n<ul>\n");
    // Passed or refused depends only on whether parameters_problem is set, not on the parameter
    // list.
    out += QStringLiteral("<li>%1: %2</li>\n")
               .arg(QLatin1String(product::ParGen_File_Name),
                    Esc(report.parameters_problem ? QStringLiteral("refused: ") + *report.parameters_problem
                                                  : QStringLiteral("passed")));
    for (const Report::Array* a : {&report.input, &report.output}) {
        out += QStringLiteral("<li>%1: %2</li>\n").arg(Esc(a->document), Esc(a->verdict));
    }
    out += QStringLiteral("</ul>\n<h2>Hints</h2>\n");
    // An empty hint list gives a paragraph rather than an empty list.
    if (report.hints.empty()) {
        out += QStringLiteral("<p>No hints.</p>\n");
    } else {
        out += QStringLiteral("<ul>\n");
        for (const QString& hint : report.hints) {
            out += QStringLiteral("<li>%1</li>\n").arg(Esc(hint));
        }
        out += QStringLiteral("</ul>\n");
    }
    out += QStringLiteral("</body>\n</html>\n");
    return out.toUtf8();
}

QByteArray Mapping_Report_Csv(const Mapping_Report& report) {
    std::vector<QStringList> records;
    // Ten columns: the array key followed by the row fields. This header is record 0 of the
    // combined output.
    records.push_back({QStringLiteral("array"), QStringLiteral("first"), QStringLiteral("last"),
                       QStringLiteral("row"), QStringLiteral("pgn"), QStringLiteral("sa"),
                       QStringLiteral("acronym"), QStringLiteral("mnemonic"), QStringLiteral("pgn_name"),
                       QStringLiteral("sa_name")});
    for (const Report::Array* a : {&report.input, &report.output}) {
        for (const Report::Row& r : a->rows) {
            records.push_back({a->key, QString::number(r.first), QString::number(r.last), QString::number(r.row),
                               QString::number(r.pgn), QString::number(r.sa), r.acronym, r.mnemonic, r.pgn_name,
                               r.sa_name});
        }
    }
    // A record with one empty field becomes a blank line between the row block and the signal
    // block that follows with its own header.
    if (std::vector<QStringList> signal_records = Signals_Csv_Records(report); !signal_records.empty()) {
        records.push_back({QString()});
        records.insert(records.end(), signal_records.begin(), signal_records.end());
    }
    // first, last, row, pgn and sa are numbers; the names and mnemonics are
    // text, from documents and DBC files of anyone's.
    return Write_Csv(
        records, [](std::size_t record, qsizetype column) { return record > 0 && column >= 1 && column <= 5; });
}

QByteArray Mapping_Report_Markdown(const Mapping_Report& report) {
    QString out;
    // The same section order and texts as Mapping_Report_Html, escaped with Md instead of Esc.
    out += QStringLiteral("# Mapping report: %1\n\n").arg(Md(report.configuration));
    out += QStringLiteral("Made %1 by %2 %3.\n\n")
               .arg(Made_Text(report.made), QLatin1String(product::SW_Code), QLatin1String(product::SW_Version));
    out += QStringLiteral("## Communication parameters\n\n");
    if (report.parameters_problem) {
        out += QStringLiteral("%1: %2\n\n")
                   .arg(QLatin1String(product::ParGen_File_Name), Md(*report.parameters_problem));
    }
    if (!report.parameters.empty()) {
        // Unlike the HTML form, Markdown needs a header row, so fixed Parameter and Value titles
        // are added.
        out += QStringLiteral("| Parameter | Value |\n|---|---|\n");
        for (const Report::Parameter& p : report.parameters) {
            out += QStringLiteral("| %1 | %2 |\n").arg(Md(p.name), Md(p.value));
        }
        out += QLatin1Char('\n');
    }
    Md_Array(out, report.input);
    Md_Array(out, report.output);
    out += QStringLiteral("## Checks\n\n");
    // The same passed or refused rule as the HTML Checks list.
    out += QStringLiteral("- %1: %2\n")
               .arg(QLatin1String(product::ParGen_File_Name),
                    Md(report.parameters_problem ? QStringLiteral("refused: ") + *report.parameters_problem
                                                 : QStringLiteral("passed")));
    for (const Report::Array* a : {&report.input, &report.output}) {
        out += QStringLiteral("- %1: %2\n").arg(Md(a->document), Md(a->verdict));
    }
    out += QStringLiteral("\n## Hints\n\n");
    if (report.hints.empty()) {
        out += QStringLiteral("No hints.\n");
    } else {
        for (const QString& hint : report.hints) {
            out += QStringLiteral("- %1\n").arg(Md(hint));
        }
    }
    return out.toUtf8();
}

// Unescaped, because the PDF form draws it directly as text. The HTML and Markdown forms build the
// same sentence themselves.
QString Mapping_Report_Made_Line(const Mapping_Report& report) {
    return QStringLiteral("Made %1 by %2 %3.")
        .arg(Made_Text(report.made), QLatin1String(product::SW_Code), QLatin1String(product::SW_Version));
}

QString Mapping_Report_Check_Line(const Mapping_Report::Array& array) {
    // The unescaped twin of the HTML and Markdown check sentence, for the PDF layout.
    return QStringLiteral("Check: %1. %2.").arg(array.verdict, Totals(array));
}

QStringList Mapping_Report_Row_Titles(const Mapping_Report::Array& array) {
    // Eleven titles, matched by index to Mapping_Report_Row_Cells and to the PDF's fractions and
    // right-alignment flags. Adding or moving a column means changing all three together.
    const bool receive = array.key == QLatin1String("in");
    return {QStringLiteral("Bytes"),
            QStringLiteral("Row"),
            QStringLiteral("PGN"),
            QStringLiteral("Hex"),
            QStringLiteral("Parameter group"),
            QStringLiteral("SA"),
            QStringLiteral("DP"),
            QStringLiteral("Count"),
            QStringLiteral("TP"),
            receive ? QStringLiteral("Time-out") : QStringLiteral("Sending"),
            QStringLiteral("Mnemonic")};
}

QStringList Mapping_Report_Row_Cells(const Mapping_Report::Row& row) {
    // The cells of one row in title order, as plain text. The PDF wraps and aligns them itself.
    return {Range(row),
            QString::number(row.row),
            QString::number(row.pgn),
            Hex_Pgn(row.pgn),
            Pgn_Words(row),
            Sa_Words(row),
            row.data_page,
            QString::number(row.bytes),
            row.tp ? QStringLiteral("yes") : QStringLiteral("no"),
            row.timing,
            row.mnemonic};
}

const QStringList& Mapping_Report_Signal_Titles() {
    // Shares the static list, so the returned reference stays valid for the program's life.
    return Titles();
}

QStringList Mapping_Report_Signal_Cells(const Mapping_Report::Signal& signal) {
    return Cells(signal);
}

QByteArray Mapping_Report_Text(const Mapping_Report& report, Report_Format format) {
    // PDF and any value not listed fall through to an empty array; Write_Mapping_Report_Text
    // refuses PDF before it gets here.
    switch (format) {
        case Report_Format::Html:
            return Mapping_Report_Html(report);
        case Report_Format::Csv:
            return Mapping_Report_Csv(report);
        case Report_Format::Markdown:
            return Mapping_Report_Markdown(report);
        case Report_Format::Pdf:
            break;
    }
    return {};
}

Status Write_Mapping_Report_Text(const Mapping_Report& report, Report_Format format, const QString& path) {
    if (format == Report_Format::Pdf) {
        // Refused up front so that an empty file is never saved under a PDF name.
        return Error{QStringLiteral("Cannot write %1: PDF is not a text form").arg(path)};
    }
    // Save_File_Atomic is handed the whole text at once.
    return Save_File_Atomic(path, Mapping_Report_Text(report, format));
}

std::optional<Report_Format> Report_Format_From_Name(const QString& name) {
    // Lower-cased first, so "PDF", "Md" and "HTM" are all accepted.
    const QString n = name.toLower();
    if (n == QLatin1String("html") || n == QLatin1String("htm")) {
        return Report_Format::Html;
    }
    if (n == QLatin1String("csv")) {
        return Report_Format::Csv;
    }
    if (n == QLatin1String("md") || n == QLatin1String("markdown")) {
        return Report_Format::Markdown;
    }
    if (n == QLatin1String("pdf")) {
        return Report_Format::Pdf;
    }
    // An unknown name gives no format rather than a default, leaving the choice to the caller.
    return std::nullopt;
}

std::optional<Report_Format> Report_Format_From_Path(const QString& path) {
    // suffix() is the text after the last dot, so "out.tar.md" gives Markdown. A path without a
    // dot gives an empty suffix and therefore nullopt.
    return Report_Format_From_Name(QFileInfo(path).suffix());
}

}  // namespace kt
