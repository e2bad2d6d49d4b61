#pragma once

#include <QString>
#include <QStringList>

namespace kt {

inline constexpr int Text_Table_Size = 2500;

// The program-wide table of user-interface texts, 2500 slots in blocks of
// 100 per window. Windows read their texts from it by slot number; message
// boxes look their text up at the moment they are shown.
class Text_Table {
public:
    Text_Table();  // created empty (size 0) as at start-up; call Load_Default_Texts

    // Empties the table and fills all 2500 slots with the English defaults.
    void Load_Default_Texts();

    // Overlays the "STRn = text" lines of one language file onto the table.
    // Returns false when the file could not be read (the table is unchanged)
    // and then sets `why` (when given) to a message naming file and reason.
    // Only regular files up to Max_Text_File_Bytes are read.
    bool Load_Lng_File(const QString& path, QString* why = nullptr);

    // Text of slot n (0 <= n < 2500); the empty text outside the table.
    QString Text(int n) const;
    QString operator[](int n) const { return Text(n); }

    void Set_Text(int n, const QString& text);
    int size() const { return static_cast<int>(slots_.size()); }

private:
    QStringList slots_;
};

// The English default of slot n (a single blank for unused slots).
QString Default_Text(int n);

// Load_Default_Texts, then Language_Dir/<language>.lng; when that file is
// missing (or `language` is not one plain path component) `language`
// becomes "English" and Language_Dir/English.lng is loaded if it exists.
void Load_Selected_Language(Text_Table& table, QString& language, const QString& language_dir);

// The same over several language folders: a file is taken from the first
// folder that holds it, so the user's folder, listed first, wins over the
// shipped one.
void Load_Selected_Language(Text_Table& table, QString& language, const QStringList& language_dirs);

// Run-time language switch, steps 1-3: loads `chosen` through
// Load_Selected_Language while leaving the `language` setting unchanged.
// The caller then refreshes its windows (Announce_Language_Change).
void Load_Language_Temporarily(Text_Table& table, const QString& language_setting, const QString& chosen,
                               const QString& language_dir);
void Load_Language_Temporarily(Text_Table& table, const QString& language_setting, const QString& chosen,
                               const QStringList& language_dirs);

}  // namespace kt
