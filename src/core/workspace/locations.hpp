#pragma once

#include <QString>
#include <QStringList>

namespace kt {

// The folders a package installs the program into. The values of the build
// come from CMake (Build_Install_Paths); tests pass their own.
struct Install_Paths {
    QString bin_dir;      // where the executables are installed, e.g. /usr/bin
    QString data_dir;     // the shipped data files, e.g. /usr/share/kt40815
    QString updater_dir;  // first place to look for the updater, e.g. /usr/lib/kt40815
};

// The install folders compiled into this build.
Install_Paths Build_Install_Paths();

// Portable: the executable runs from any folder but the install folder, and
// keeps everything next to itself. Installed: the executable lies in the
// install folder; the user's files go to a per-user workspace and nothing
// is written beside the executable or into the shipped data folder.
enum class Layout { Portable, Installed };

// Where the program reads and writes its files.
struct Locations {
    Layout layout = Layout::Portable;
    QString exe_dir;
    // Zelkor.xml, PROJECTS, MASTER and the user's LANGUAGE folder.
    QString workspace_dir;
    // The files the program ships with: LANGUAGE and examples. Portable:
    // the executable's folder; installed: Install_Paths::data_dir.
    QString shipped_data_dir;
    // The folder the update job is written to: the executable's folder in
    // portable use, the workspace in installed use.
    QString update_job_dir;
    // Where the updater is looked for, in order; when `search_path` is set
    // the PATH folders come after these.
    QStringList updater_dirs;
    bool search_path = false;

    QString Settings_Path() const;
    QString Projects_Dir() const;
    QString Master_Dir() const;
    // The user's own language folder (created at start-up).
    QString User_Language_Dir() const;
    // The shipped language files and flags.
    QString Shipped_Language_Dir() const;
    // The language folders in the order they are searched: the user's
    // first, then the shipped one (once, when both are the same folder).
    QStringList Language_Dirs() const;
    // The shipped example configurations, copied into PROJECTS.
    QString Shipped_Examples_Dir() const;
};

// Decides the layout and the folders for an executable in `exe_dir`.
// `workspace_option` is the --workspace argument (empty when not given);
// `user_data_dir` is the per-user data folder used as the workspace in
// installed use without --workspace. No folder is created here.
Locations Resolve_Locations(const QString& exe_dir, const QString& workspace_option,
                            const Install_Paths& installed, const QString& user_data_dir);

// The per-user data folder of the program: QStandardPaths' application data
// folder for "kt40815", e.g. ~/.local/share/kt40815. The same for both
// programs, whatever their own executable's name.
QString User_Data_Dir();

// Resolve_Locations for the running executable with this build's install
// folders. Needs a QCoreApplication.
Locations Program_Locations(const QString& workspace_option);

}  // namespace kt
