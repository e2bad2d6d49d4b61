#pragma once

#include <QString>
#include <QStringList>

namespace kt {

inline constexpr int Languages_Per_Page = 6;
inline constexpr const char* Language_File_Suffix = ".lng";
inline constexpr const char* Default_Flag_File = "DefaultFlag.bmp";

// The language files of `language_dir`: the names (with extension) of the
// regular files matching "*.lng", hidden ones included. Folders, links and
// read-only files (no write permission bit at all) are left out, and so is
// a file named only ".lng", which names no language. Sorted by name in the
// user's locale, ignoring letter case.
QStringList List_Language_Files(const QString& language_dir);

// The language files of several folders, each name once: a name found in
// an earlier folder hides the same name in a later one (the user's folder
// comes first and wins over the shipped one). Sorted as above.
QStringList List_Language_Files(const QStringList& language_dirs);

// Pages of six needed for `entries` languages; 0 when there is none.
int Language_Page_Count(qsizetype entries);

// The language name of a listed file: its name without ".lng".
QString Language_Name(const QString& file_name);

// The flag picture of a language: <dir>/<name>.bmp, else
// <dir>/DefaultFlag.bmp, else the empty text (no picture).
QString Language_Flag_Path(const QString& language_dir, const QString& name);

// The flag over several folders: <name>.bmp from the first folder holding
// one, else DefaultFlag.bmp from the first folder holding one, else empty.
QString Language_Flag_Path(const QStringList& language_dirs, const QString& name);

}  // namespace kt
