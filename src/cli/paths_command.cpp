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

// The path with every link resolved; for a file not made yet, its folder's.
QString Resolved(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty()) return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : Join_Path(folder, info.fileName());
}

}  // namespace

QString Configuration_Folder(const QString& arg, const Streams& io) {
    if (QFileInfo(arg).isDir()) return arg;
    if (io.where == nullptr || io.where->workspace_dir.isEmpty() || !Is_Plain_Component(arg)) return {};
    const QString in_projects = Join_Path(io.where->Projects_Dir(), arg);
    return QFileInfo(in_projects).isDir() ? in_projects : QString();
}

Configuration_Argument Find_Configuration(const QString& arg, const char* command, const Streams& io) {
    if (Has_Control_Character(arg)) {
        std::fprintf(io.err,
                     "ktconf %s: a configuration name or folder must not contain control characters "
                     "(line breaks, tabs, ...)\n",
                     command);
        return {{}, Exit_Usage};
    }
    const QString folder = Configuration_Folder(arg, io);
    if (folder.isEmpty()) {
        std::fprintf(io.err, "ktconf %s: '%s' is not a folder nor a configuration in PROJECTS\n", command,
                     Shown_Path(arg).constData());
        return {{}, Exit_Failed};
    }
    return {Configuration_Paths(folder), 0};
}

Configuration_Argument Open_Configuration_Argument(const QStringList& args, const char* command,
                                                   const Streams& io) {
    if (args.size() != 1) {
        return {{}, Usage_Error(command, io)};
    }
    return Find_Configuration(args.front(), command, io);
}

bool Refuse_Shipped_Data(const QString& path, const char* command, const Streams& io) {
    if (io.where == nullptr || io.where->layout != Layout::Installed) return false;
    const QString shipped = Resolved(io.where->shipped_data_dir);
    const QString target = Resolved(path);
    if (target != shipped && !target.startsWith(shipped + QLatin1Char('/'))) return false;
    std::fprintf(io.err,
                 "ktconf %s: %s belongs to the installed program and is not written to; "
                 "copy the configuration into your workspace's PROJECTS folder first, or write elsewhere\n",
                 command, Shown_Path(path).constData());
    return true;
}

int Usage_Error(const char* command, const Streams& io) {
    std::fprintf(io.err, "Usage: ktconf %s\n", Command_Usage(command).toLocal8Bit().constData());
    return Exit_Usage;
}

int Run_Paths(const QStringList& args, const Streams& io) {
    if (!args.isEmpty() || io.where == nullptr) {
        return Usage_Error("paths", io);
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
        std::fprintf(io.out, "%-11s %s\n", line.what, Shown_Path(line.where).constData());
    }
    return 0;
}

}  // namespace kt::cli
