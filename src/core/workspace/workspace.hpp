#pragma once

#include "core/common/result.hpp"
#include "core/workspace/locations.hpp"

#include <QByteArray>
#include <QString>

namespace kt {

class Text_Table;

inline constexpr const char* Default_Ip_Address = "192.168.2.205";
inline constexpr const char* Default_Language = "English";
inline constexpr const char* Settings_File_Name = "Zelkor.xml";

// The settings record kept in Zelkor.xml in the workspace folder.
struct Settings {
    QString projectname;
    QString ipaddress = Default_Ip_Address;
    QString language = Default_Language;
    bool enable_internet = false;
    bool enable_update = false;
    bool enable_jump_field_tables = false;
    bool Double_Click_Auto_Size = false;

    bool operator==(const Settings&) const = default;
};

// Reads a settings file field by field; a missing file, a file that is not
// well-formed, a missing group or key gives that field its default.
Settings Read_Settings(const QString& path);

// Writes the settings record in the one-line layout of Zelkor.xml.
Status Write_Settings(const QString& path, const Settings& settings);

// The bytes Write_Settings writes: root Conf_Settings, the groups lastproj,
// lastipadd, lastlang and lastinternet, no declaration, no white space,
// UTF-8, flags "1" and "0".
QByteArray Settings_To_Bytes(const Settings& settings);

// Folders, settings, active configuration and document paths: the
// program-wide workspace, created once by Start_Up and handed to the windows.
class Workspace {
public:
    Locations Where;  // layout and folders: the workspace, shipped files, update job

    QString Exe_Dir;
    QString Master_Dir;
    QString Projects_Dir;
    QString Language_Dir;  // the user's own language folder in the workspace

    Settings settings;  // settings.projectname is not used after start-up:
                        // Save_Setting writes Active_Conf_Name in its place

    QString Active_Conf_Name;
    QString Active_Conf_Dir;  // empty when no configuration is active

    QString File_ParGen;
    QString File_Receive_Frame;
    QString File_Send_Frame;

    // Start_Up created the PROJECTS folder: this is the first start here.
    bool Projects_Dir_Created = false;

    bool Has_Active_Configuration() const { return !Active_Conf_Dir.isEmpty(); }

    // Makes `name` the active configuration: Active_Conf_Name := name,
    // Active_Conf_Dir := Projects_Dir/name (empty when name is empty or not
    // one plain path component), then Set_Files.
    void Set_Active_Configuration(const QString& name);

    // Recomputes the three document paths from Active_Conf_Dir; all three
    // are empty while no configuration is active.
    void Set_Files();

    // Writes the settings record (with Active_Conf_Name as projectname) to
    // Zelkor.xml in the workspace folder. A failure is returned, never thrown: closing the
    // program must still be possible.
    Status Save_Setting() const;

    // The update-check timer runs exactly when both flags are on.
    bool Update_Timer_Enabled() const { return settings.enable_internet && settings.enable_update; }

    QString Settings_Path() const;

    // The language folders searched for files and flags: Language_Dir first,
    // then the shipped language folder when it is another one.
    QStringList Language_Dirs() const;
};

// The start-up sequence in the folders of `where`: creates MASTER, PROJECTS
// and LANGUAGE in the workspace folder when missing (the caller makes the
// workspace folder itself), reads
// Zelkor.xml, loads the language into `texts` (Load_Selected_Language over
// the user's and the shipped language folders), decides the active
// configuration and sets the document paths.
Workspace Start_Up(const Locations& where, Text_Table& texts);

// Start_Up in portable use for an executable in `exe_dir`: everything lies
// next to it.
Workspace Start_Up(const QString& exe_dir, Text_Table& texts);

// Copies each configuration folder of `examples_dir` (its files, plus an
// empty bin folder) into `projects_dir`, so that Open lists them. A name
// that already exists there is left alone; nothing is made active. Meant
// for the first start, when Start_Up has just created PROJECTS. Fails,
// naming the file, when something can't be copied.
Status Copy_Examples(const QString& examples_dir, const QString& projects_dir);

}  // namespace kt
