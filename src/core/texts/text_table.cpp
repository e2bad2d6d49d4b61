#include "core/texts/text_table.hpp"

#include "core/common/file_guard.hpp"
#include "core/common/path_name.hpp"
#include "core/texts/default_catalogue.hpp"
#include "core/texts/lng_file.hpp"

#include <QFileInfo>

#include <algorithm>
#include <string>

namespace kt {

namespace {

const QString Unused_Slot_Text = QStringLiteral(" ");

}  // namespace

Text_Table::Text_Table() = default;

void Text_Table::Load_Default_Texts() {
    slots_.clear();
    slots_.reserve(Text_Table_Size);
    for (int n = 0; n < Text_Table_Size; ++n) {
        slots_.append(Unused_Slot_Text);
    }
    // The defaults are not copied: each slot refers to the catalogue's own
    // read-only text (a change to a slot replaces it, never writes into it).
    for (const Catalogue_Entry& entry : Default_Catalogue()) {
        slots_[entry.slot] =
            QString::fromRawData(reinterpret_cast<const QChar*>(entry.text),
                                 static_cast<qsizetype>(std::char_traits<char16_t>::length(entry.text)));
    }
}

bool Text_Table::Load_Lng_File(const QString& path, QString* why) {
    const Result<QByteArray> bytes = Read_File_Bounded(path);
    if (!bytes) {
        if (why != nullptr) *why = bytes.error().message;
        return false;
    }
    // Line by line: a file of nothing but line ends costs no list of lines.
    For_Each_Line(Decode_Lng_Bytes(*bytes), [this](QStringView line) {
        // A text the slot already holds is not stored again, so the English
        // file, which repeats the defaults, costs no copies of them.
        if (const std::optional<Lng_Line> parsed = Parse_Lng_Line(line.toString());
            parsed && parsed->text != Text(parsed->slot)) {
            Set_Text(parsed->slot, parsed->text);
        }
    });
    return true;
}

QString Text_Table::Text(int n) const {
    if (n < 0 || n >= slots_.size()) {
        return {};
    }
    return slots_[n];
}

void Text_Table::Set_Text(int n, const QString& text) {
    if (n >= 0 && n < slots_.size()) {
        slots_[n] = text;
    }
}

QString Default_Text(int n) {
    if (n < 0 || n >= Text_Table_Size) {
        return {};
    }
    const std::span<const Catalogue_Entry> catalogue = Default_Catalogue();
    const auto it = std::lower_bound(catalogue.begin(), catalogue.end(), n,
                                     [](const Catalogue_Entry& e, int slot) { return e.slot < slot; });
    if (it != catalogue.end() && it->slot == n) {
        return QString::fromUtf16(it->text);
    }
    return Unused_Slot_Text;
}

namespace {

// The file of `language` in `language_dir`, or empty when the name could
// reach outside that folder or no such file exists.
QString Language_File(const QString& language, const QString& language_dir) {
    if (!Is_Plain_Component(language)) {
        return {};
    }
    const QString path = Join_Path(language_dir, language + QStringLiteral(".lng"));
    return QFileInfo(path).isFile() ? path : QString();
}

// The file of `language` in the first of `language_dirs` that holds it.
QString Language_File(const QString& language, const QStringList& language_dirs) {
    for (const QString& dir : language_dirs) {
        QString path = Language_File(language, dir);
        if (!path.isEmpty()) return path;
    }
    return {};
}

}  // namespace

void Load_Selected_Language(Text_Table& table, QString& language, const QString& language_dir) {
    Load_Selected_Language(table, language, QStringList{language_dir});
}

void Load_Selected_Language(Text_Table& table, QString& language, const QStringList& language_dirs) {
    table.Load_Default_Texts();
    QString path = Language_File(language, language_dirs);
    if (path.isEmpty()) {
        language = QStringLiteral("English");
        path = Language_File(language, language_dirs);
    }
    if (!path.isEmpty()) {
        // An unreadable file leaves the defaults in place.
        (void)table.Load_Lng_File(path);
    }
}

void Load_Language_Temporarily(Text_Table& table, const QString& language_setting, const QString& chosen,
                               const QString& language_dir) {
    Load_Language_Temporarily(table, language_setting, chosen, QStringList{language_dir});
}

void Load_Language_Temporarily(Text_Table& table, const QString& language_setting, const QString& chosen,
                               const QStringList& language_dirs) {
    (void)language_setting;  // the setting changes only when the options are confirmed
    QString language = chosen;
    Load_Selected_Language(table, language, language_dirs);
}

}  // namespace kt
