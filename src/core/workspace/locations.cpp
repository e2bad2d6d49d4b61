#include "core/workspace/locations.hpp"

#include "core/common/path_name.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef KT_INSTALL_BINDIR
#error "KT_INSTALL_BINDIR must be defined by the build"
#endif

namespace kt {

namespace {

// A folder's path with links resolved when it exists, else only cleaned, so
// /usr/bin and a link to it compare equal.
QString Resolved(const QString& dir) {
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(dir) : canonical;
}

bool Same_Folder(const QString& a, const QString& b) {
    return !a.isEmpty() && !b.isEmpty() && Resolved(a) == Resolved(b);
}

}  // namespace

Install_Paths Build_Install_Paths() {
    return Install_Paths{QStringLiteral(KT_INSTALL_BINDIR), QStringLiteral(KT_INSTALL_DATADIR),
                         QStringLiteral(KT_INSTALL_UPDATERDIR)};
}

QString Locations::Settings_Path() const {
    return Join_Path(workspace_dir, QStringLiteral("Zelkor.xml"));
}

QString Locations::Projects_Dir() const {
    return Join_Path(workspace_dir, QStringLiteral("PROJECTS"));
}

QString Locations::Master_Dir() const {
    return Join_Path(workspace_dir, QStringLiteral("MASTER"));
}

QString Locations::User_Language_Dir() const {
    return Join_Path(workspace_dir, QStringLiteral("LANGUAGE"));
}

QString Locations::Shipped_Language_Dir() const {
    return Join_Path(shipped_data_dir, QStringLiteral("LANGUAGE"));
}

QStringList Locations::Language_Dirs() const {
    QStringList dirs{User_Language_Dir()};
    if (!Same_Folder(workspace_dir, shipped_data_dir)) {
        dirs.append(Shipped_Language_Dir());
    }
    return dirs;
}

QString Locations::Shipped_Examples_Dir() const {
    return Join_Path(shipped_data_dir, QStringLiteral("examples"));
}

Locations Resolve_Locations(const QString& exe_dir, const QString& workspace_option,
                            const Install_Paths& installed, const QString& user_data_dir) {
    Locations l;
    l.exe_dir = QDir::cleanPath(exe_dir);
    l.layout = Same_Folder(l.exe_dir, installed.bin_dir) ? Layout::Installed : Layout::Portable;
    if (l.layout == Layout::Installed) {
        l.shipped_data_dir = QDir::cleanPath(installed.data_dir);
        l.workspace_dir = QDir::cleanPath(user_data_dir);
        l.update_job_dir = l.workspace_dir;
        l.updater_dirs = QStringList{QDir::cleanPath(installed.updater_dir)};
        l.search_path = true;
    } else {
        l.shipped_data_dir = l.exe_dir;
        l.workspace_dir = l.exe_dir;
        // The updater and its job keep their place beside the executable.
        l.update_job_dir = l.exe_dir;
        l.updater_dirs = QStringList{l.exe_dir};
    }
    if (!workspace_option.isEmpty()) {
        l.workspace_dir = QDir::cleanPath(QDir(workspace_option).absolutePath());
        if (l.layout == Layout::Installed) l.update_job_dir = l.workspace_dir;
    }
    return l;
}

QString User_Data_Dir() {
    // GenericDataLocation/kt40815 is what AppDataLocation gives for an
    // application named kt40815 without an organisation; spelled out so
    // that ktconf finds the same folder as kt40815.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base.isEmpty() ? QString() : Join_Path(base, QStringLiteral("kt40815"));
}

Locations Program_Locations(const QString& workspace_option) {
    return Resolve_Locations(QCoreApplication::applicationDirPath(), workspace_option, Build_Install_Paths(),
                             User_Data_Dir());
}

}  // namespace kt
