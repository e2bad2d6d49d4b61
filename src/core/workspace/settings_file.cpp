// Reading and writing the settings file Zelkor.xml.
#include "core/workspace/workspace.hpp"

#include "core/common/atomic_save.hpp"
#include "core/common/xml_doc.hpp"

#include <QFileInfo>

namespace kt {

namespace {

struct Text_Field {
    const char* group;
    const char* key;
    QString Settings::*field;
};

struct Flag_Field {
    const char* key;
    bool Settings::*field;
};

// The file's layout, in the order the fields are written.
constexpr Text_Field Text_Fields[] = {
    {"lastproj", "projectname", &Settings::projectname},
    {"lastipadd", "ipaddress", &Settings::ipaddress},
    {"lastlang", "language", &Settings::language},
};

constexpr const char* Flag_Group = "lastinternet";

constexpr Flag_Field Flag_Fields[] = {
    {"enable_internet", &Settings::enable_internet},
    {"enable_update", &Settings::enable_update},
    {"enable_jump_field_tables", &Settings::enable_jump_field_tables},
    {"Double_Click_Auto_Size", &Settings::Double_Click_Auto_Size},
};

constexpr const char* Root_Name = "Conf_Settings";

// The text of root/group/key when it is one single piece of text.
std::optional<QString> Key_Text(pugi::xml_node root, const char* group, const char* key) {
    return xml::Single_Text(xml::Child_Element(xml::Child_Element(root, group), key));
}

}  // namespace

Settings Read_Settings(const QString& path) {
    Settings settings;
    if (!QFileInfo(path).isFile()) {
        return settings;
    }
    const Result<xml::Document> doc = xml::Read_File(path);
    if (!doc) {
        // A damaged file reads as if it were missing: every field its default.
        return settings;
    }
    // The root is the first node of the file, whatever its name.
    const pugi::xml_node root = xml::First_Node(**doc);
    for (const Text_Field& f : Text_Fields) {
        if (std::optional<QString> text = Key_Text(root, f.group, f.key)) {
            settings.*f.field = *text;
        }
    }
    for (const Flag_Field& f : Flag_Fields) {
        // Only the exact text "1" turns a flag on.
        settings.*f.field = Key_Text(root, Flag_Group, f.key) == QStringLiteral("1");
    }
    return settings;
}

QByteArray Settings_To_Bytes(const Settings& settings) {
    const xml::Document doc = xml::New_Document(Root_Name);
    pugi::xml_node root = xml::First_Node(*doc);
    for (const Text_Field& f : Text_Fields) {
        pugi::xml_node group = root.append_child(f.group);
        xml::Add_Text_Element(group, f.key, settings.*f.field);
    }
    pugi::xml_node flags = root.append_child(Flag_Group);
    for (const Flag_Field& f : Flag_Fields) {
        xml::Add_Text_Element(flags, f.key, settings.*f.field ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return xml::To_Bytes(*doc);
}

Status Write_Settings(const QString& path, const Settings& settings) {
    const QByteArray bytes = Settings_To_Bytes(settings);
    // What Read_Settings would refuse is not written over a readable file.
    if (Status s = xml::Check_Readable_Size(path, bytes); !s) {
        return s;
    }
    return Save_File_Atomic(path, bytes);
}

}  // namespace kt
