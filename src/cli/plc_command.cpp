// ktconf plc CONFIG --format st|plcopen|l5x [-o FILE] [--prefix NAME]: the
// data types of the input and output arrays, and the logic that decodes and
// encodes their signals, as files a PLC tool imports.
#include "cli/commands.hpp"

#include "core/plc/plc_files.hpp"
#include "core/plc/plc_load.hpp"
#include "core/texts/text_table.hpp"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace kt::cli {

namespace {

const char* const Plc_Usage = "Usage: ktconf plc CONFIG [--format st|plcopen|l5x] [-o FILE] [--prefix NAME]\n";

}  // namespace

int Run_Plc(const QStringList& args, const Streams& io) {
    QString folder;
    QString format_name;
    QString out_path;
    QString prefix;
    bool usage_ok = true;
    for (int i = 0; i < args.size() && usage_ok; ++i) {
        const bool has_value = i + 1 < args.size();
        if (args[i] == QLatin1String("--format") && has_value && format_name.isEmpty()) {
            format_name = args[++i];
        } else if (args[i] == QLatin1String("-o") && has_value && out_path.isEmpty()) {
            out_path = args[++i];
        } else if (args[i] == QLatin1String("--prefix") && has_value && prefix.isEmpty()) {
            prefix = args[++i];
        } else if (folder.isEmpty() && !args[i].startsWith(QLatin1Char('-'))) {
            folder = args[i];
        } else {
            usage_ok = false;
        }
    }
    if (!usage_ok || folder.isEmpty() || (args.contains(QLatin1String("-o")) && out_path.isEmpty()) ||
        (args.contains(QLatin1String("--prefix")) && prefix.isEmpty())) {
        std::fputs(Plc_Usage, io.err);
        return 2;
    }
    plc::Plc_Format format = plc::Plc_Format::St;
    if (!format_name.isEmpty()) {
        const std::optional<plc::Plc_Format> named = plc::Plc_Format_From_Name(format_name);
        if (!named) {
            std::fprintf(io.err, "ktconf plc: the format is st, plcopen or l5x, not '%s'\n",
                         format_name.toLocal8Bit().constData());
            return 2;
        }
        format = *named;
    } else if (!out_path.isEmpty()) {
        format = plc::Plc_Format_From_Path(out_path).value_or(plc::Plc_Format::St);
    }
    if (format == plc::Plc_Format::L5x && out_path.isEmpty()) {
        std::fputs("ktconf plc: l5x needs -o FILE (the logic goes to a second file beside it)\n", io.err);
        return 2;
    }
    if (!prefix.isEmpty() && !plc::Is_Valid_Prefix(prefix)) {
        std::fprintf(io.err,
                     "ktconf plc: the prefix '%s' is no valid name (letters, digits and single underscores, "
                     "starting with a letter, at most 28 characters, no reserved word)\n",
                     prefix.toLocal8Bit().constData());
        return 2;
    }
    const Configuration_Argument conf = Find_Configuration(folder, "plc", io);
    if (conf.paths.Is_Empty()) {
        return conf.status;
    }
    const QString& dir = conf.paths.Folder;
    Text_Table texts;
    texts.Load_Default_Texts();
    const QString name = QDir(QFileInfo(dir).absoluteFilePath()).dirName();
    const Result<plc::Plc_Export> made =
        plc::Load_Plc_Export(conf.paths, name, prefix, texts, QDateTime::currentDateTime().toOffsetFromUtc(0));
    if (!made) {
        std::fprintf(io.err, "ktconf plc: %s\n", made.error().message.toUtf8().constData());
        return 1;
    }
    for (const QString& warning : made->warnings) {
        std::fprintf(io.err, "ktconf plc: %s\n", warning.toUtf8().constData());
    }
    if (out_path.isEmpty()) {
        const QByteArray bytes = format == plc::Plc_Format::St ? plc::St_File(*made) : plc::PlcOpen_File(*made);
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), io.out);
        return 0;
    }
    if (Refuse_Shipped_Data(out_path, "plc", io)) {
        return Exit_Failed;
    }
    if (const Status written = plc::Write_Plc_Files(*made, format, out_path); !written) {
        std::fprintf(io.err, "ktconf plc: %s\n", written.error().message.toLocal8Bit().constData());
        return 1;
    }
    if (format == plc::Plc_Format::L5x) {
        std::fprintf(io.out, "%s\n%s\n", out_path.toLocal8Bit().constData(),
                     plc::Logix_Logic_Path(out_path).toLocal8Bit().constData());
    }
    return 0;
}

}  // namespace kt::cli
