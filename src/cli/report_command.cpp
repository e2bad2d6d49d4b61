// ktconf report CONFIG [--format html|csv|md|pdf] [-o FILE]: the mapping
// report for the PLC programmer.
#include "cli/commands.hpp"

#include "core/common/product.hpp"
#include "core/exchange/mapping_report.hpp"
#include "core/texts/text_table.hpp"
#include "render/report_pdf.hpp"
#include "render/report_text.hpp"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace kt::cli {

int Run_Report(const QStringList& args, const Streams& io) {
    QString folder;
    QString format_name;
    QString out_path;
    bool usage_ok = true;
    for (int i = 0; i < args.size() && usage_ok; ++i) {
        if (args[i] == QLatin1String("--format") && i + 1 < args.size() && format_name.isEmpty()) {
            format_name = args[++i];
        } else if (args[i] == QLatin1String("-o") && i + 1 < args.size() && out_path.isEmpty()) {
            out_path = args[++i];
        } else if (folder.isEmpty() && !args[i].startsWith(QLatin1Char('-'))) {
            folder = args[i];
        } else {
            usage_ok = false;
        }
    }
    if (!usage_ok || folder.isEmpty() || (args.contains(QLatin1String("-o")) && out_path.isEmpty())) {
        return Usage_Error("report", io);
    }
    Report_Format format = Report_Format::Html;
    if (!format_name.isEmpty()) {
        const std::optional<Report_Format> named = Report_Format_From_Name(format_name);
        if (!named) {
            std::fprintf(io.err, "ktconf report: the format is html, csv, md or pdf, not '%s'\n",
                         format_name.toLocal8Bit().constData());
            return 2;
        }
        format = *named;
    } else if (!out_path.isEmpty()) {
        // Without --format the file name's extension chooses; HTML otherwise.
        format = Report_Format_From_Path(out_path).value_or(Report_Format::Html);
    }
    if (format == Report_Format::Pdf && out_path.isEmpty()) {
        std::fputs("ktconf report: pdf needs -o FILE\n", io.err);
        return 2;
    }
    const Configuration_Argument conf = Find_Configuration(folder, "report", io);
    if (conf.paths.Is_Empty()) {
        return conf.status;
    }

    if (!out_path.isEmpty() && Refuse_Shipped_Data(out_path, "report", io)) {
        return Exit_Failed;
    }
    Text_Table texts;
    texts.Load_Default_Texts();
    const Mapping_Report report = Build_Mapping_Report(conf.paths, texts, QDateTime::currentDateTime());
    if (report.parameters_problem) {
        std::fprintf(io.err, "ktconf report: %s: %s\n", product::ParGen_File_Name,
                     report.parameters_problem->toUtf8().constData());
    }
    for (const Mapping_Report::Array* a : {&report.input, &report.output}) {
        if (!a->accepted) {
            std::fprintf(io.err, "ktconf report: %s: %s\n", a->document.toUtf8().constData(),
                         a->verdict.toUtf8().constData());
        }
    }

    if (out_path.isEmpty()) {
        const QByteArray bytes = format == Report_Format::Html  ? Mapping_Report_Html(report)
                                 : format == Report_Format::Csv ? Mapping_Report_Csv(report)
                                                                : Mapping_Report_Markdown(report);
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), io.out);
    } else if (const Status written = Write_Mapping_Report(report, format, out_path); !written) {
        std::fprintf(io.err, "ktconf report: %s\n", written.error().message.toLocal8Bit().constData());
        return 1;
    }
    return report.All_Accepted() ? 0 : 1;
}

}  // namespace kt::cli
