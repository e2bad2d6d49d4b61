#pragma once

#include "core/common/result.hpp"
#include "core/dbc/dbc_database.hpp"

#include <QString>

#include <optional>
#include <vector>

namespace kt::sig {

// The folder inside a configuration folder that holds its DBC files. The
// device never sees them: they only give the rows' bytes their meaning.
inline constexpr const char* Signals_Folder_Name = "signals";
QString Signals_Folder(const QString& configuration_folder);

// One *.dbc file of the signals folder, read or refused.
struct Signal_File {
    QString name;  // file name, e.g. "engine.dbc"
    QString path;
    std::optional<dbc::Database> database;  // when it could be read
    QString error;                          // why not, with line and column for a fault in the text

    int Message_Count() const;
    int Signal_Count() const;
};

// Every *.dbc file (any case of the extension) of the configuration's
// signals folder, in name order, each read with the DBC reader (its size
// limit and encodings). A file that cannot be read is kept with its error
// and no database; nothing else is affected. No folder: no files.
// Symbolic links and anything but regular files are not read.
std::vector<Signal_File> Load_Signal_Files(const QString& configuration_folder);

// What adding a file to the signals folder did.
enum class Add_Outcome {
    Added,      // no file of that name before
    Unchanged,  // a file of that name with the same bytes was already there
    Replaced,   // a file of that name with other bytes was replaced (replace was given)
    Differs,    // a file of that name holds other bytes; nothing written (replace not given)
};

// Copies the DBC file at `source` into the signals folder under its own
// name, creating the folder when needed. The source must be a DBC file the
// reader accepts. Written atomically; a symbolic link as the folder or as
// the file is refused, so nothing is written outside the configuration.
Result<Add_Outcome> Add_Signal_File(const QString& configuration_folder, const QString& source, bool replace);

// True when the signals folder holds a file named like `source` whose bytes
// differ from it, so adding it would replace that file.
bool Would_Replace(const QString& configuration_folder, const QString& source);

// Removes the file `name` (a plain file name) from the signals folder.
Status Remove_Signal_File(const QString& configuration_folder, const QString& name);

}  // namespace kt::sig
