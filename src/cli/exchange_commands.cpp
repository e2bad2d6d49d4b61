// ktconf export / import: a frame table of a configuration to and from CSV,
// as a spreadsheet reads and writes it.
#include "cli/commands.hpp"

#include "core/common/atomic_save.hpp"
#include "core/common/file_guard.hpp"
#include "core/common/configuration_paths.hpp"
#include "core/common/folder_lock.hpp"
#include "core/workspace/locations.hpp"
#include "core/documents/byte_limit.hpp"
#include "core/exchange/csv_text.hpp"
#include "core/exchange/frame_csv.hpp"
#include "core/texts/text_table.hpp"

#include <QDir>
#include <QFileInfo>

namespace kt::cli {

namespace {

QString Document_Path(const Configuration_Paths& paths, Frame_Side side) {
    return side == Frame_Side::Receive ? paths.Receive_Frame : paths.Send_Frame;
}

// Resolves CONFIG and the table name shared by both commands; prints the
// problem and returns the exit status when they are unusable (0 when fine).
int Read_Target(const char* command, const QString& config, const QString& side_name, Frame_Side& side,
                Configuration_Paths& paths, const Streams& io) {
    const std::optional<Frame_Side> found = Frame_Side_From_Name(side_name);
    if (!found) {
        std::fprintf(io.err, "ktconf %s: the table is 'receive' or 'transmit', not '%s'\n", command,
                     side_name.toLocal8Bit().constData());
        return Exit_Usage;
    }
    side = *found;
    const Configuration_Argument conf = Find_Configuration(config, command, io);
    if (conf.paths.Is_Empty()) {
        return conf.status;
    }
    paths = conf.paths;
    return 0;
}

}  // namespace

int Run_Export(const QStringList& args, const Streams& io) {
    const bool to_file = args.size() == 4 && args[2] == QLatin1String("-o");
    if (args.size() != 2 && !to_file) {
        return Usage_Error("export", io);
    }
    Frame_Side side{};
    Configuration_Paths paths;
    if (const int status = Read_Target("export", args[0], args[1], side, paths, io); status != 0) {
        return status;
    }
    const QString document = Document_Path(paths, side);
    Frame_Rows rows;
    if (side == Frame_Side::Receive) {
        Result<Receive_Table> table = Load_Receive_Table(document);
        if (!table) {
            std::fprintf(io.err, "ktconf export: %s\n", table.error().message.toLocal8Bit().constData());
            return 1;
        }
        rows = To_Frame_Rows(*table);
    } else {
        Result<Transmit_Table> table = Load_Transmit_Table(document);
        if (!table) {
            std::fprintf(io.err, "ktconf export: %s\n", table.error().message.toLocal8Bit().constData());
            return 1;
        }
        rows = To_Frame_Rows(*table);
    }
    Text_Table texts;
    texts.Load_Default_Texts();
    const QByteArray csv = Export_Frame_Csv(side, rows, texts);
    if (!to_file) {
        std::fwrite(csv.constData(), 1, static_cast<std::size_t>(csv.size()), io.out);
        return std::fflush(io.out) == 0 ? 0 : 1;
    }
    if (Refuse_Shipped_Data(args[3], "export", io)) {
        return Exit_Failed;
    }
    if (const Status saved = Save_File_Atomic(args[3], csv); !saved) {
        std::fprintf(io.err, "ktconf export: %s\n", saved.error().message.toLocal8Bit().constData());
        return 1;
    }
    std::fprintf(io.out, "Wrote %lld rows to %s\n", static_cast<long long>(rows.size()),
                 Shown_Path(args[3]).constData());
    return 0;
}

int Run_Import(const QStringList& args, const Streams& io) {
    QStringList plain = args;
    // An import that leaves the table empty is refused unless asked for, so
    // that an empty or title-only file cannot wipe a table by accident.
    const bool allow_empty = plain.removeAll(QStringLiteral("--allow-empty")) > 0;
    if (plain.size() != 3) {
        return Usage_Error("import", io);
    }
    Frame_Side side{};
    Configuration_Paths paths;
    if (const int status = Read_Target("import", plain[0], plain[1], side, paths, io); status != 0) {
        return status;
    }
    if (Refuse_Shipped_Data(paths.Folder, "import", io)) {
        return Exit_Failed;
    }
    const Result<QByteArray> bytes = Read_File_Bounded(plain[2], Csv_File_Limit);
    if (!bytes) {
        std::fprintf(io.err, "ktconf import: %s\n", bytes.error().message.toLocal8Bit().constData());
        return 1;
    }
    const QString document = Document_Path(paths, side);
    // From reading the byte limit to renaming the new table into place, no
    // other writer of this configuration runs.
    const Result<Folder_Lock> lock = Folder_Lock::Take(paths.Folder);
    if (!lock) {
        std::fprintf(io.err, "ktconf import: %s\n", lock.error().message.toLocal8Bit().constData());
        return 1;
    }
    Text_Table texts;
    texts.Load_Default_Texts();
    // The shipped language folder of this layout: next to the executable,
    // or the installed share folder.
    const Column_Titles titles = Column_Titles::Shipped(io.where->Shipped_Language_Dir());
    const int limit =
        Read_Byte_Limit(paths.ParGen, side == Frame_Side::Receive ? keys::Eth_NumByte_IN : keys::Eth_NumByte_OUT);
    const Frame_Import imported = Import_Frame_Csv(side, *bytes, titles, limit, texts);
    if (!imported.ok()) {
        for (const Import_Problem& problem : imported.problems) {
            std::fprintf(io.err, "%s: %s\n", Shown_Path(plain[2]).constData(),
                         Describe_Import_Problem(side, problem, texts).toUtf8().constData());
        }
        std::fprintf(io.err, "ktconf import: nothing written; %s is unchanged\n",
                     Shown_Path(document).constData());
        return 1;
    }
    if (imported.rows.empty() && !allow_empty) {
        std::fprintf(io.err,
                     "ktconf import: %s holds no rows; nothing written, %s is unchanged. To empty the table "
                     "on purpose, add --allow-empty\n",
                     Shown_Path(plain[2]).constData(), Shown_Path(document).constData());
        return 1;
    }
    const Status saved = side == Frame_Side::Receive
                             ? Save_Receive_Table(document, To_Receive_Table(imported.rows))
                             : Save_Transmit_Table(document, To_Transmit_Table(imported.rows));
    if (!saved) {
        std::fprintf(io.err, "ktconf import: %s\n", saved.error().message.toLocal8Bit().constData());
        return 1;
    }
    std::fprintf(io.out, "Imported %lld rows into %s\n", static_cast<long long>(imported.rows.size()),
                 Shown_Path(document).constData());
    return 0;
}

}  // namespace kt::cli
