#include "core/exchange/mapping_report.hpp"

#include "core/common/configuration_paths.hpp"
#include "core/common/int_text.hpp"
#include "core/common/product.hpp"
#include "core/documents/par_gen.hpp"
#include "core/exchange/config_diff.hpp"
#include "core/exchange/csv_text.hpp"
#include "core/exchange/mapping_report_signals.hpp"
#include "core/j1939/data_map.hpp"
#include "core/j1939/identifier.hpp"
#include "core/j1939/pgn_catalogue.hpp"
#include "core/j1939/source_addresses.hpp"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace kt {

namespace {

using Report = Mapping_Report;

QString Receive_Timing(const Receive_Row& row) {
    return row.Delete == QLatin1String("Y") ? QStringLiteral("cleared on time-out")
                                            : QStringLiteral("kept on time-out");
}

QString Transmit_Timing(const Transmit_Row& row) {
    QStringList modes;
    if (row.On_Request == QLatin1String("Y")) {
        modes << QStringLiteral("on request");
    }
    if (row.On_Data_Change == QLatin1String("Y")) {
        modes << QStringLiteral("on data change");
    }
    if (row.On_Timer == QLatin1String("Y")) {
        modes << QStringLiteral("every %1 ms").arg(row.Send_Timer);
    }
    return modes.isEmpty() ? QStringLiteral("never sent") : modes.join(QStringLiteral(", "));
}

// The parts of a row every table shares.
template <typename Row>
Report::Row Common_Row(const j1939::Row_Place& p, const Row& row) {
    Report::Row r;
    r.first = p.first;
    r.last = p.last();
    r.row = p.row;
    const std::optional<std::int32_t> dp = Try_Str_To_Int(row.DataPage);
    const std::optional<std::int32_t> pgn = Try_Str_To_Int(row.PGN);
    // The same number `ktconf map` prints for the row.
    r.pgn = j1939::Row_Pgn(dp.value_or(0), pgn.value_or(0));
    if (const j1939::Pgn_Entry* entry = j1939::Find_Pgn(r.pgn)) {
        r.acronym = QString::fromLatin1(entry->acronym);
        r.pgn_name = QString::fromLatin1(entry->name);
    }
    r.sa = Try_Str_To_Int(row.SA).value_or(0);
    r.sa_name = j1939::Source_Address_Name(r.sa);
    r.data_page = row.DataPage;
    r.bytes = p.bytes.num_byte;
    r.tp = p.bytes.tp;
    r.mnemonic = row.Mnemonic;
    return r;
}

template <typename Row, typename Timing>
Report::Array Make_Array(const j1939::Array_Map& array, const std::vector<Row>& rows, const char* key,
                         const char* title, Timing timing) {
    Report::Array a;
    a.key = QString::fromLatin1(key);
    a.document = array.document;
    a.title = QStringLiteral("%1: %2").arg(QLatin1String(title), array.document);
    a.size = array.array_size;
    a.accepted = array.accepted();
    if (!a.accepted) {
        // The compiler refuses such a table: its offsets would mean nothing.
        a.verdict = QStringLiteral("refused: %1; its rows are not mapped")
                        .arg(array.load_error ? *array.load_error : *array.check);
        return a;
    }
    a.verdict = QStringLiteral("passed");
    a.used = array.bytes_reached();
    for (const j1939::Row_Place& p : array.places) {
        if (p.bytes.num_byte == 0) {
            continue;  // a row that takes no byte lands nowhere
        }
        const Row& row = rows[static_cast<std::size_t>(p.row - 1)];
        Report::Row r = Common_Row(p, row);
        r.timing = timing(row);
        a.rows.push_back(std::move(r));
    }
    return a;
}

QString Hex_Pgn(std::uint32_t pgn) {
    return QStringLiteral("0x") + QString::number(pgn, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

QString Pgn_Words(const Report::Row& r) {
    if (r.acronym.isEmpty()) {
        return QString();
    }
    return r.acronym + QLatin1Char(' ') + r.pgn_name;
}

QString Sa_Words(const Report::Row& r) {
    return r.sa_name.isEmpty() ? QString::number(r.sa) : QStringLiteral("%1 %2").arg(r.sa).arg(r.sa_name);
}

QString Range(const Report::Row& r) {
    return QStringLiteral("%1..%2").arg(r.first).arg(r.last);
}

QString Made_Text(const QDateTime& made) {
    return made.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString Totals(const Report::Array& a) {
    return QStringLiteral("%1 of %2 bytes used").arg(a.used).arg(a.size);
}

// ---- HTML ----

QString Esc(const QString& text) {
    return text.toHtmlEscaped();
}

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

void Html_Array(QString& out, const Report::Array& a) {
    out += QStringLiteral("<h2>%1</h2>\n").arg(Esc(a.title));
    out += QStringLiteral("<p class=\"total\">Check: %1. %2.</p>\n").arg(Esc(a.verdict), Esc(Totals(a)));
    if (a.rows.empty()) {
        out += QStringLiteral("<p>No row is mapped.</p>\n");
        return;
    }
    const bool receive = a.key == QLatin1String("in");
    out +=
        QStringLiteral(
            "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">\n<thead><tr><th width=\"8%\">Bytes</th>"
            "<th width=\"4%\">Row</th><th width=\"7%\">PGN</th><th width=\"7%\">Hex</th>"
            "<th width=\"21%\">Parameter group</th><th width=\"12%\">SA</th><th width=\"4%\">DP</th>"
            "<th width=\"6%\">Count</th><th width=\"4%\">TP</th><th width=\"13%\">%1</th>"
            "<th width=\"14%\">Mnemonic</th></tr></thead>\n<tbody>\n")
            .arg(receive ? QStringLiteral("Time-out") : QStringLiteral("Sending"));
    for (const Report::Row& r : a.rows) {
        out += QStringLiteral(
                   "<tr><td>%1</td><td class=\"n\">%2</td><td class=\"n\">%3</td><td>%4</td><td>%5</td>"
                   "<td>%6</td><td class=\"n\">%7</td><td class=\"n\">%8</td><td>%9</td>")
                   .arg(Range(r))
                   .arg(r.row)
                   .arg(r.pgn)
                   .arg(Hex_Pgn(r.pgn), Esc(Pgn_Words(r)), Esc(Sa_Words(r)), Esc(r.data_page))
                   .arg(r.bytes)
                   .arg(r.tp ? QStringLiteral("yes") : QStringLiteral("no"));
        out += QStringLiteral("<td>%1</td><td>%2</td></tr>\n").arg(Esc(r.timing), Esc(r.mnemonic));
    }
    out += QStringLiteral("</tbody>\n</table>\n");
    out += Signals_Html(a.signal_list);
}

// ---- Markdown ----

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
    out += QStringLiteral("|---|--:|--:|---|---|---|--:|--:|---|---|---|\n");
    for (const Report::Row& r : a.rows) {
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
    out += Signals_Markdown(a.signal_list);
}

}  // namespace

Mapping_Report Build_Mapping_Report(const QString& name, const Configuration_Paths& paths,
                                    const Text_Table& texts, const QDateTime& made) {
    const j1939::Data_Map map = j1939::Load_Data_Map(paths, texts);
    Report report;
    report.configuration = name;
    report.made = made;
    report.parameters_problem = map.par_gen_problem;
    // Load_ParGen falls back to the defaults key by key, as the compiler does.
    const Result<ParGen_Parameters> parameters = Load_ParGen(paths.ParGen);
    if (parameters) {
        for (Parameter_Words& words : Describe_Parameters(*parameters)) {
            report.parameters.push_back({std::move(words.name), std::move(words.value)});
        }
    }
    report.input = Make_Array(map.input, map.receive, "in", "Input array (the PLC reads it)", Receive_Timing);
    report.output =
        Make_Array(map.output, map.transmit, "out", "Output array (the PLC writes it)", Transmit_Timing);
    const sig::Signal_Map signal_map = sig::Load_Signal_Map(paths.Folder, map);
    if (report.input.accepted) report.input.signal_list = Report_Signals(signal_map, sig::Array_Kind::Input);
    if (report.output.accepted) report.output.signal_list = Report_Signals(signal_map, sig::Array_Kind::Output);
    for (const j1939::Hint& hint : map.hints) {
        const char* document = hint.table == j1939::Table::Receive ? product::Receive_Frame_File_Name
                                                                   : product::Send_Frame_File_Name;
        report.hints.push_back(QStringLiteral("%1, row %2: %3")
                                   .arg(QLatin1String(document))
                                   .arg(hint.row)
                                   .arg(j1939::Hint_Text(hint, texts)));
    }
    for (const sig::Signal_Hint& hint : signal_map.hints) {
        report.hints.push_back(sig::Hint_Text(hint, texts));
    }
    return report;
}

Mapping_Report Build_Mapping_Report(const Configuration_Paths& paths, const Text_Table& texts,
                                    const QDateTime& made) {
    return Build_Mapping_Report(QFileInfo(QDir::cleanPath(QFileInfo(paths.Folder).absoluteFilePath())).fileName(),
                                paths, texts, made);
}

QByteArray Mapping_Report_Html(const Mapping_Report& report) {
    QString out;
    out += QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n");
    out += QStringLiteral("<title>Mapping report: %1</title>\n").arg(Esc(report.configuration));
    out += QStringLiteral("<style>\n%1</style>\n</head>\n<body>\n").arg(QLatin1String(Html_Style));
    out += QStringLiteral("<h1>Mapping report: %1</h1>\n").arg(Esc(report.configuration));
    out += QStringLiteral("<p>Made %1 by %2 %3.</p>\n")
               .arg(Made_Text(report.made), QLatin1String(product::SW_Code), QLatin1String(product::SW_Version));

    out += QStringLiteral("<h2>Communication parameters</h2>\n");
    if (report.parameters_problem) {
        out += QStringLiteral("<p>%1: %2</p>\n")
                   .arg(QLatin1String(product::ParGen_File_Name), Esc(*report.parameters_problem));
    }
    if (!report.parameters.empty()) {
        out += QStringLiteral("<table width=\"40%\" cellspacing=\"0\" cellpadding=\"3\">\n<tbody>\n");
        for (const Report::Parameter& p : report.parameters) {
            out += QStringLiteral("<tr><th>%1</th><td>%2</td></tr>\n").arg(Esc(p.name), Esc(p.value));
        }
        out += QStringLiteral("</tbody>\n</table>\n");
    }

    Html_Array(out, report.input);
    Html_Array(out, report.output);

    out += QStringLiteral("<h2>Checks</h2>\n<ul>\n");
    out += QStringLiteral("<li>%1: %2</li>\n")
               .arg(QLatin1String(product::ParGen_File_Name),
                    Esc(report.parameters_problem ? QStringLiteral("refused: ") + *report.parameters_problem
                                                  : QStringLiteral("passed")));
    for (const Report::Array* a : {&report.input, &report.output}) {
        out += QStringLiteral("<li>%1: %2</li>\n").arg(Esc(a->document), Esc(a->verdict));
    }
    out += QStringLiteral("</ul>\n<h2>Hints</h2>\n");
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
    out += QStringLiteral("# Mapping report: %1\n\n").arg(Md(report.configuration));
    out += QStringLiteral("Made %1 by %2 %3.\n\n")
               .arg(Made_Text(report.made), QLatin1String(product::SW_Code), QLatin1String(product::SW_Version));
    out += QStringLiteral("## Communication parameters\n\n");
    if (report.parameters_problem) {
        out += QStringLiteral("%1: %2\n\n")
                   .arg(QLatin1String(product::ParGen_File_Name), Md(*report.parameters_problem));
    }
    if (!report.parameters.empty()) {
        out += QStringLiteral("| Parameter | Value |\n|---|---|\n");
        for (const Report::Parameter& p : report.parameters) {
            out += QStringLiteral("| %1 | %2 |\n").arg(Md(p.name), Md(p.value));
        }
        out += QLatin1Char('\n');
    }
    Md_Array(out, report.input);
    Md_Array(out, report.output);
    out += QStringLiteral("## Checks\n\n");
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

std::optional<Report_Format> Report_Format_From_Name(const QString& name) {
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
    return std::nullopt;
}

std::optional<Report_Format> Report_Format_From_Path(const QString& path) {
    return Report_Format_From_Name(QFileInfo(path).suffix());
}

}  // namespace kt
