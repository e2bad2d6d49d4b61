// ktconf report CONFIG [--format html|csv|md|pdf] [-o FILE]: the mapping
// report for the PLC programmer.
#include "cli/commands.hpp"

#include "core/common/product.hpp"
#include "core/exchange/mapping_report.hpp"
#include "core/texts/text_table.hpp"
#include "render/paint_module.hpp"
#include "render/report_text.hpp"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace kt::cli {

namespace {

// The parsed report arguments; usage_ok turns false at the first argument that fits no slot, and
// the loop stops there.
struct Report_Arguments {
    QString folder;
    QString format_name;
    QString out_path;
    bool usage_ok = true;
    std::optional<Report_Format> format;  // nullopt: format_name names none
};

Report_Arguments Read_Report_Arguments(const QStringList& args) {
    Report_Arguments a;
    for (int i = 0; i < args.size() && a.usage_ok; ++i) {
        // A second --format or -o, or one with no value after it, falls through to the last branch
        // because it starts with '-', so it is a usage error.
        if (args[i] == QLatin1String("--format") && i + 1 < args.size() && a.format_name.isEmpty()) {
            a.format_name = args[++i];
        } else if (args[i] == QLatin1String("-o") && i + 1 < args.size() && a.out_path.isEmpty()) {
            a.out_path = args[++i];
        } else if (a.folder.isEmpty() && !args[i].startsWith(QLatin1Char('-'))) {
            a.folder = args[i];
        } else {
            a.usage_ok = false;
        }
    }
    // This catches -o whose value is empty, as in -o "", and -o taken as the value of --format.
    if (a.folder.isEmpty() || (args.contains(QLatin1String("-o")) && a.out_path.isEmpty())) {
        a.usage_ok = false;
    }
    if (!a.format_name.isEmpty()) {
        // An unknown name leaves format empty; Run_Report reports it with status 2 rather than as
        // a usage error.
        a.format = Report_Format_From_Name(a.format_name);
    } else if (!a.out_path.isEmpty()) {
        // Without --format the file name's extension chooses; HTML otherwise.
        a.format = Report_Format_From_Path(a.out_path).value_or(Report_Format::Html);
    } else {
        a.format = Report_Format::Html;
    }
    return a;
}

}  // namespace

bool Report_Needs_Painting(const QStringList& args) {
    const Report_Arguments a = Read_Report_Arguments(args);
    // This parses exactly as Run_Report does, so main()'s choice matches what Run_Report will go
    // on to do.
    return a.usage_ok && a.format == Report_Format::Pdf && !a.out_path.isEmpty();
}

int Run_Report(const QStringList& args, const Streams& io) {
    const Report_Arguments request = Read_Report_Arguments(args);
    if (!request.usage_ok) {
        return Usage_Error("report", io);
    }
    if (!request.format) {
        std::fprintf(io.err, "ktconf report: the format is html, csv, md or pdf, not '%s'\n",
                     request.format_name.toLocal8Bit().constData());
        return 2;
    }
    const Report_Format format = *request.format;
    const QString& out_path = request.out_path;
    // A PDF goes only to a file; the text formats go to standard output when -o is absent.
    if (format == Report_Format::Pdf && out_path.isEmpty()) {
        std::fputs("ktconf report: pdf needs -o FILE\n", io.err);
        return 2;
    }
    // main() loads the paint module for a PDF (Report_Needs_Painting).
    if (format == Report_Format::Pdf && Painting() == nullptr) {
        std::fputs("ktconf report: cannot lay the report out as PDF here\n", io.err);
        return Exit_Failed;
    }
    const Configuration_Argument conf = Find_Configuration(request.folder, "report", io);
    if (conf.paths.Is_Empty()) {
        return conf.status;
    }

    // Only a file target is checked; output to standard output is not.
    if (!out_path.isEmpty() && Refuse_Shipped_Data(out_path, "report", io)) {
        return Exit_Failed;
    }
    Text_Table texts;
    texts.Load_Default_Texts();
    const Mapping_Report report = Build_Mapping_Report(conf.paths, texts, QDateTime::currentDateTime());
    // A parameters problem is printed, and the report is still built and written.
    if (report.parameters_problem) {
        std::fprintf(io.err, "ktconf report: %s: %s\n", product::ParGen_File_Name,
                     report.parameters_problem->toUtf8().constData());
    }
    // An array that was not accepted is named with its verdict; the report is still written, and
    // the exit status comes from All_Accepted below.
    for (const Mapping_Report::Array* a : {&report.input, &report.output}) {
        if (!a->accepted) {
            std::fprintf(io.err, "ktconf report: %s: %s\n", a->document.toUtf8().constData(),
                         a->verdict.toUtf8().constData());
        }
    }

    // A PDF cannot reach the standard-output branch, since it was refused without -o above.
    if (out_path.isEmpty()) {
        const QByteArray bytes = Mapping_Report_Text(report, format);
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), io.out);
    } else if (const Status written = format == Report_Format::Pdf
                                          ? Painting()->write_report(report, format, out_path)
                                          : Write_Mapping_Report_Text(report, format, out_path);
               !written) {
        std::fprintf(io.err, "ktconf report: %s\n", written.error().message.toLocal8Bit().constData());
        return 1;
    }
    // A report that was written in full still exits 1 when All_Accepted is false.
    return report.All_Accepted() ? 0 : 1;
}

}  // namespace kt::cli
