#include "core/workspace/workspace.hpp"

#include "core/common/atomic_save.hpp"
#include "core/common/file_guard.hpp"
#include "core/common/path_name.hpp"
#include "core/texts/text_table.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace kt {

namespace {

// Projects_Dir/name when `name` is one plain path component naming an
// existing folder, else empty.
QString Existing_Configuration_Dir(const QString& projects_dir, const QString& name) {
    if (name.isEmpty() || !Is_Plain_Component(name)) {
        return {};
    }
    const QString dir = Join_Path(projects_dir, name);
    return QFileInfo(dir).isDir() ? dir : QString();
}

// Creates `path` (one level) when it does not exist; a failure is left for
// the later operations in that folder to report.
// Returns true when the folder was created now.
bool Ensure_Folder(const QString& path) {
    if (!QFileInfo(path).isDir()) {
        return QDir().mkdir(path);
    }
    return false;
}

}  // namespace

Workspace::Workspace(const Locations& where, const Settings& settings) : where_(where), settings_(settings) {}

QString Workspace::Master_Dir() const {
    return where_.workspace_dir.isEmpty() ? QString() : where_.Master_Dir();
}

QString Workspace::Projects_Dir() const {
    return where_.workspace_dir.isEmpty() ? QString() : where_.Projects_Dir();
}

QString Workspace::Language_Dir() const {
    return where_.workspace_dir.isEmpty() ? QString() : where_.User_Language_Dir();
}

void Workspace::Set_Active_Configuration(const QString& name) {
    active_name_ = name;
    active_ = (name.isEmpty() || !Is_Plain_Component(name))
                  ? Configuration_Paths()
                  : Configuration_Paths(Join_Path(Projects_Dir(), name));
}

QString Workspace::Settings_Path() const {
    return where_.Settings_Path();
}

QStringList Workspace::Language_Dirs() const {
    const QString own = Language_Dir();
    QStringList dirs{own};
    const QString shipped = where_.Shipped_Language_Dir();
    if (!where_.shipped_data_dir.isEmpty() && QDir::cleanPath(shipped) != QDir::cleanPath(own)) {
        dirs.append(shipped);
    }
    return dirs;
}

std::optional<Damaged_Settings> Workspace::Take_Damaged_Settings() {
    return std::exchange(damaged_settings_, std::nullopt);
}

Status Workspace::Save_Setting() const {
    if (settings_file_kept_in_place_) {
        return Error{QStringLiteral("Cannot write %1: it could not be read at start-up nor kept aside, so it is "
                                    "left as it is")
                         .arg(QDir::toNativeSeparators(Settings_Path())),
                     Error_Kind::Write_Failed};
    }
    Settings record = settings_;
    record.project_name = active_name_;
    const QString path = Settings_Path();
    // Two running programs share the file: the lock keeps their writes
    // apart, and the stamp keeps this one from overwriting what the other
    // wrote after this one read it.
    const Result<Folder_Lock> lock = Folder_Lock::Take(QFileInfo(path).absolutePath());
    if (!lock) {
        return lock.error();
    }
    if (settings_read_) {
        if (Status unchanged = Check_Unchanged(path, *settings_read_); !unchanged) {
            return unchanged;
        }
    }
    if (Status written = Write_Settings(path, record); !written) {
        return written;
    }
    const Result<File_Stamp> stamp = Stamp_File(path);
    settings_read_ = stamp ? std::optional(*stamp) : std::nullopt;
    return Status::success();
}

Workspace Start_Up(const QString& exe_dir, Text_Table& texts) {
    return Start_Up(Resolve_Locations(exe_dir, QString(), Install_Paths{}, QString()), texts);
}

Workspace Start_Up(const Locations& where, Text_Table& texts) {
    // A missing file gives every field its default. The file is read under
    // the workspace folder's writer lock, so that the stamp kept for the next
    // save is that of the bytes read; a lock that cannot be had (no folder
    // yet, a folder that cannot be written) does not keep the program from
    // starting.
    Workspace ws(where);
    {
        const QString settings_path = where.Settings_Path();
        const Result<Folder_Lock> lock =
            Folder_Lock::Take(QFileInfo(settings_path).absolutePath(), std::chrono::milliseconds(1000));
        std::optional<Damaged_Settings> damaged;
        ws.settings_ = Read_Settings(settings_path, &damaged);
        if (damaged) {
            // Kept aside before anything can write the defaults over it.
            const Result<QString> kept = Keep_Damaged_Settings(damaged->path);
            if (kept) {
                damaged->kept_as = *kept;
            } else {
                damaged->keep_error = kept.error().message;
                ws.settings_file_kept_in_place_ = true;
            }
            ws.damaged_settings_ = std::move(damaged);
        }
        if (const Result<File_Stamp> stamp = Stamp_File(settings_path); stamp) {
            ws.settings_read_ = *stamp;
        }
    }
    // Only one level is made: the program makes the workspace folder itself
    // before (it may be a new per-user data folder), so a workspace that is
    // gone is not made again under a wrong path here.
    Ensure_Folder(ws.Master_Dir());
    ws.projects_dir_created_ = Ensure_Folder(ws.Projects_Dir());
    Ensure_Folder(ws.Language_Dir());

    Load_Selected_Language(texts, ws.settings_.language, ws.Language_Dirs());

    // The name stays even when its folder is gone: it is written back on the
    // next save, so the configuration comes back if the folder reappears.
    ws.active_name_ = ws.settings_.project_name;
    const QString dir = Existing_Configuration_Dir(ws.Projects_Dir(), ws.active_name_);
    ws.active_ = dir.isEmpty() ? Configuration_Paths() : Configuration_Paths(dir);
    return ws;
}

Status Copy_Examples(const QString& examples_dir, const QString& projects_dir) {
    const QDir examples(examples_dir);
    if (!examples.exists()) {
        return Status::success();
    }
    const QFileInfoList folders =
        examples.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& folder : folders) {
        const QString name = folder.fileName();
        const QString target = Join_Path(projects_dir, name);
        if (!Is_Plain_Component(name) || QFileInfo::exists(target)) {
            continue;
        }
        if (!QDir().mkpath(Configuration_Paths(target).Bin)) {
            return Error{QStringLiteral("Cannot create %1").arg(QDir::toNativeSeparators(target)),
                         Error_Kind::Write_Failed};
        }
        const QFileInfoList files = QDir(folder.absoluteFilePath()).entryInfoList(QDir::Files | QDir::NoSymLinks);
        for (const QFileInfo& file : files) {
            const QString copy = Join_Path(target, file.fileName());
            // Read and written anew rather than copied: the copy is the
            // user's file, made as the user's files are (0666 less the
            // umask, so also writable when the installed one is read-only),
            // whatever mode the installed file has.
            const Result<QByteArray> bytes = Read_File_Bounded(file.absoluteFilePath());
            const Status saved = bytes ? Save_File_Atomic(copy, *bytes) : Status(bytes.error());
            if (!saved) {
                return Error{QStringLiteral("Cannot copy %1 to %2: %3")
                                 .arg(QDir::toNativeSeparators(file.absoluteFilePath()),
                                      QDir::toNativeSeparators(copy), saved.error().message),
                             Error_Kind::Write_Failed};
            }
        }
    }
    return Status::success();
}

}  // namespace kt
