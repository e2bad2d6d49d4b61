#include "core/workspace/workspace.hpp"

#include "core/common/path_name.hpp"
#include "core/common/product.hpp"
#include "core/texts/text_table.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

void Workspace::Set_Active_Configuration(const QString& name) {
    Active_Conf_Name = name;
    Active_Conf_Dir = (name.isEmpty() || !Is_Plain_Component(name)) ? QString() : Join_Path(Projects_Dir, name);
    Set_Files();
}

void Workspace::Set_Files() {
    if (Active_Conf_Dir.isEmpty()) {
        // No configuration: no document paths, so nothing can be read from
        // or written to a folder that was never chosen.
        File_ParGen.clear();
        File_Receive_Frame.clear();
        File_Send_Frame.clear();
        return;
    }
    File_ParGen = Join_Path(Active_Conf_Dir, QString::fromLatin1(product::ParGen_File_Name));
    File_Receive_Frame = Join_Path(Active_Conf_Dir, QString::fromLatin1(product::Receive_Frame_File_Name));
    File_Send_Frame = Join_Path(Active_Conf_Dir, QString::fromLatin1(product::Send_Frame_File_Name));
}

QString Workspace::Settings_Path() const {
    return Where.Settings_Path();
}

QStringList Workspace::Language_Dirs() const {
    QStringList dirs{Language_Dir};
    const QString shipped = Where.Shipped_Language_Dir();
    if (!Where.shipped_data_dir.isEmpty() && QDir::cleanPath(shipped) != QDir::cleanPath(Language_Dir)) {
        dirs.append(shipped);
    }
    return dirs;
}

Status Workspace::Save_Setting() const {
    Settings record = settings;
    record.projectname = Active_Conf_Name;
    return Write_Settings(Settings_Path(), record);
}

Workspace Start_Up(const QString& exe_dir, Text_Table& texts) {
    return Start_Up(Resolve_Locations(exe_dir, QString(), Install_Paths{}, QString()), texts);
}

Workspace Start_Up(const Locations& where, Text_Table& texts) {
    Workspace ws;
    ws.Where = where;
    ws.Exe_Dir = where.exe_dir;
    ws.Master_Dir = where.Master_Dir();
    ws.Projects_Dir = where.Projects_Dir();
    ws.Language_Dir = where.User_Language_Dir();
    // Only one level is made: the program makes the workspace folder itself
    // before (it may be a new per-user data folder), so a workspace that is
    // gone is not made again under a wrong path here.
    Ensure_Folder(ws.Master_Dir);
    ws.Projects_Dir_Created = Ensure_Folder(ws.Projects_Dir);
    Ensure_Folder(ws.Language_Dir);

    // A missing file gives every field its default.
    ws.settings = Read_Settings(ws.Settings_Path());

    Load_Selected_Language(texts, ws.settings.language, ws.Language_Dirs());

    // The name stays even when its folder is gone: it is written back on the
    // next save, so the configuration comes back if the folder reappears.
    ws.Active_Conf_Name = ws.settings.projectname;
    ws.Active_Conf_Dir = Existing_Configuration_Dir(ws.Projects_Dir, ws.Active_Conf_Name);
    ws.Set_Files();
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
        if (!QDir().mkpath(Join_Path(target, QStringLiteral("bin")))) {
            return Error{QStringLiteral("Cannot create %1").arg(QDir::toNativeSeparators(target)), Error_Kind::Write_Failed};
        }
        const QFileInfoList files = QDir(folder.absoluteFilePath()).entryInfoList(QDir::Files | QDir::NoSymLinks);
        for (const QFileInfo& file : files) {
            const QString copy = Join_Path(target, file.fileName());
            if (!QFile::copy(file.absoluteFilePath(), copy)) {
                return Error{QStringLiteral("Cannot copy %1 to %2")
                                 .arg(QDir::toNativeSeparators(file.absoluteFilePath()), QDir::toNativeSeparators(copy)),
                             Error_Kind::Write_Failed};
            }
            // Copies of read-only installed files must stay editable.
            QFile(copy).setPermissions(QFile(copy).permissions() | QFileDevice::WriteOwner);
        }
    }
    return Status::success();
}

}  // namespace kt
