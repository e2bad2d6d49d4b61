#pragma once

#include "core/common/configuration_paths.hpp"
#include "core/common/folder_lock.hpp"
#include "core/common/result.hpp"
#include "core/workspace/locations.hpp"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kt {

class Text_Table;

inline constexpr const char* Default_Ip_Address = "192.168.2.205";
inline constexpr const char* Default_Language = "English";
inline constexpr const char* Settings_File_Name = "Zelkor.xml";

// The settings record kept in Zelkor.xml in the workspace folder.
struct Settings {
    QString project_name;
    QString ip_address = Default_Ip_Address;
    QString language = Default_Language;
    bool enable_internet = false;
    bool enable_update = false;
    bool enable_jump_field_tables = false;
    bool double_click_auto_size = false;

    bool operator==(const Settings&) const = default;
};

// A settings file that exists but could not be read (not well-formed, too
// large, unreadable). Start_Up keeps it aside before the program starts
// from the defaults, so that the next save does not take the user's
// settings away unseen.
struct Damaged_Settings {
    QString path;        // the settings file
    QString reason;      // why it could not be read
    QString kept_as;     // where it was kept (Damaged_Settings_Name), empty when it could not be moved
    QString keep_error;  // why it could not be moved; the file then stays and is not overwritten
};

// Reads a settings file field by field; a missing file, a file that is not
// well-formed, a missing group or key gives that field its default. When
// `damaged` is given, a file that exists but cannot be read is reported
// there (nothing is moved).
Settings Read_Settings(const QString& path, std::optional<Damaged_Settings>* damaged = nullptr);

// Moves the damaged settings file `path` aside, next to it, as
// `Zelkor.damaged.xml` (`Zelkor.damaged-2.xml` and on when that is taken;
// never over a file): gives the new path.
Result<QString> Keep_Damaged_Settings(const QString& path);

// Writes the settings record in the one-line layout of Zelkor.xml.
Status Write_Settings(const QString& path, const Settings& settings);

// The bytes Write_Settings writes: root Conf_Settings, the groups lastproj,
// lastipadd, lastlang and lastinternet, no declaration, no white space,
// UTF-8, flags "1" and "0".
QByteArray Settings_To_Bytes(const Settings& settings);

// Folders, settings and the active configuration: the program-wide
// workspace, created once by Start_Up and handed to the windows.
class Workspace {
public:
    // An empty workspace: no folders, default settings, no configuration.
    Workspace() = default;
    // A workspace in the folders of `where` with `settings` and no active
    // configuration. Nothing is created or read (Start_Up does that).
    explicit Workspace(const Locations& where, const Settings& settings = {});

    // Layout and folders: the workspace, shipped files, update job.
    const Locations& Where() const { return where_; }
    QString Exe_Dir() const { return where_.exe_dir; }
    // MASTER, PROJECTS and the user's own LANGUAGE folder in the workspace
    // folder; empty in a workspace without folders.
    QString Master_Dir() const;
    QString Projects_Dir() const;
    QString Language_Dir() const;

    // Start_Up created the PROJECTS folder: this is the first start here.
    bool Projects_Dir_Created() const { return projects_dir_created_; }

    // The settings record as read at start-up and changed since. Its
    // projectname is not used after start-up: Save_Setting writes
    // Active_Conf_Name in its place.
    const Settings& Current_Settings() const { return settings_; }
    // The choices confirmed in the Options window.
    void Set_Settings(const Settings& settings) { settings_ = settings; }
    // The device address the update wizard last used.
    void Set_Ip_Address(const QString& address) { settings_.ip_address = address; }

    // The name of the active configuration; kept even when its folder is
    // gone, so that it is written back on the next save.
    const QString& Active_Conf_Name() const { return active_name_; }
    bool Has_Active_Configuration() const { return !active_.Is_Empty(); }
    // The folder, documents and images of the active configuration; every
    // path is empty while no configuration is active.
    const Configuration_Paths& Active_Configuration() const { return active_; }

    // Makes `name` the active configuration, in Projects_Dir/name (no
    // configuration when name is empty or not one plain path component).
    void Set_Active_Configuration(const QString& name);

    // Writes the settings record (with Active_Conf_Name as projectname) to
    // Zelkor.xml in the workspace folder. A failure is returned, never thrown: closing the
    // program must still be possible. The write holds the workspace folder's
    // writer lock; when Start_Up read the file and another running program
    // has written it since, nothing is written and the Error is of kind
    // Changed (that program's settings stay). A damaged settings file that
    // could not be kept aside is never overwritten: that is a failure too.
    Status Save_Setting() const;

    // The update-check timer runs exactly when both flags are on.
    bool Update_Timer_Enabled() const { return settings_.enable_internet && settings_.enable_update; }

    QString Settings_Path() const;

    // The settings file Start_Up found damaged, handed out once (the window
    // layer tells the user); nullopt afterwards and when it was fine.
    std::optional<Damaged_Settings> Take_Damaged_Settings();

    // The language folders searched for files and flags: Language_Dir first,
    // then the shipped language folder when it is another one.
    QStringList Language_Dirs() const;

private:
    friend Workspace Start_Up(const Locations& where, Text_Table& texts);

    Locations where_;
    Settings settings_;
    QString active_name_;
    Configuration_Paths active_;
    bool projects_dir_created_ = false;
    // The settings file as Start_Up read it, or as this workspace last
    // wrote it; nullopt when it was never read here.
    mutable std::optional<File_Stamp> settings_read_;
    std::optional<Damaged_Settings> damaged_settings_;
    bool settings_file_kept_in_place_ = false;  // damaged and not moved: never written over
};

// The start-up sequence in the folders of `where`: creates MASTER, PROJECTS
// and LANGUAGE in the workspace folder when missing (the caller makes the
// workspace folder itself), reads
// Zelkor.xml (keeping a damaged one aside, Keep_Damaged_Settings, and
// reporting it through Take_Damaged_Settings), loads the language into `texts` (Load_Selected_Language over
// the user's and the shipped language folders), decides the active
// configuration and sets the document paths.
Workspace Start_Up(const Locations& where, Text_Table& texts);

// Start_Up in portable use for an executable in `exe_dir`: everything lies
// next to it.
Workspace Start_Up(const QString& exe_dir, Text_Table& texts);

// Copies each configuration folder of `examples_dir` (its files, plus an
// empty bin folder) into `projects_dir`, so that Open lists them. A name
// that already exists there is left alone; nothing is made active. Meant
// for the first start, when Start_Up has just created PROJECTS. The copies
// are new files of the user (0666 less the umask). Fails,
// naming the file, when something can't be copied.
Status Copy_Examples(const QString& examples_dir, const QString& projects_dir);

}  // namespace kt
