// ktconf paths: where the programs keep their files for this executable and
// the --workspace option: the layout, the workspace and its contents, the
// shipped files, the update job and the places the updater is looked for.
// Also the helpers that resolve a configuration argument in the workspace.
#include "cli/commands.hpp"

#include "core/common/path_name.hpp"
#include "core/update/update_job.hpp"
#include "core/update/updater_runner.hpp"
#include "core/workspace/locations.hpp"

#include <QDir>
#include <QFileInfo>

namespace kt::cli {

namespace {

QByteArray Shown(const QString& path) {
    return QDir::toNativeSeparators(path).toLocal8Bit();
}

QString Resolved(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

}  // namespace

QString Configuration_Folder(const QString& arg, const Streams& io) {
    if (QFileInfo(arg).isDir()) return arg;
    if (io.where == nullptr || io.where->workspace_dir.isEmpty() || !Is_Plain_Component(arg)) return {};
    const QString in_projects = Join_Path(io.where->Projects_Dir(), arg);
    return QFileInfo(in_projects).isDir() ? in_projects : QString();
}

Configuration_Argument Open_Configuration_Argument(const QStringList& args, const char* command,
                                                   int not_found_status, const Streams& io) {
    if (args.size() != 1) {
        std::fprintf(io.err, "Usage: ktconf %s CONFIG_DIR\n", command);
        return {{}, 2};
    }
    const QString folder = Configuration_Folder(args.front(), io);
    if (folder.isEmpty()) {
        std::fprintf(io.err, "ktconf %s: '%s' is not a folder nor a configuration in PROJECTS\n", command,
                     Shown(args.front()).constData());
        return {{}, not_found_status};
    }
    return {Configuration_Paths(folder), 0};
}

bool In_Shipped_Data(const QString& dir, const Streams& io) {
    if (io.where == nullptr || io.where->layout != Layout::Installed) return false;
    const QString shipped = Resolved(io.where->shipped_data_dir);
    const QString target = Resolved(dir);
    return target == shipped || target.startsWith(shipped + QLatin1Char('/'));
}

int Run_Paths(const QStringList& args, const Streams& io) {
    if (!args.isEmpty() || io.where == nullptr) {
        std::fputs("Usage: ktconf [--workspace DIR] paths\n", io.err);
        return 2;
    }
    const Locations& l = *io.where;
    const struct {
        const char* what;
        QString where;
    } lines[] = {
        {"layout", l.layout == Layout::Installed ? QStringLiteral("installed") : QStringLiteral("portable")},
        {"workspace", l.workspace_dir},
        {"settings", l.Settings_Path()},
        {"projects", l.Projects_Dir()},
        {"master", l.Master_Dir()},
        {"languages", l.Language_Dirs().join(QStringLiteral(", "))},
        {"examples", l.Shipped_Examples_Dir()},
        {"update job", Join_Path(l.update_job_dir, QString::fromLatin1(Update_Job_File_Name))},
        {"updater", QStringLiteral("looked for in ") + Updater_Search_Description(l)},
    };
    for (const auto& line : lines) {
        std::fprintf(io.out, "%-11s %s\n", line.what, Shown(line.where).constData());
    }
    return 0;
}

}  // namespace kt::cli
