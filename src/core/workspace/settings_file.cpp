// Reading and writing the settings file Zelkor.xml.
#include "core/workspace/workspace.hpp"

#include "core/common/atomic_save.hpp"
#include "core/common/xml_doc.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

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
    {"lastproj", "projectname", &Settings::project_name},
    {"lastipadd", "ipaddress", &Settings::ip_address},
    {"lastlang", "language", &Settings::language},
};

constexpr const char* Flag_Group = "lastinternet";

constexpr Flag_Field Flag_Fields[] = {
    {"enable_internet", &Settings::enable_internet},
    {"enable_update", &Settings::enable_update},
    {"enable_jump_field_tables", &Settings::enable_jump_field_tables},
    {"Double_Click_Auto_Size", &Settings::double_click_auto_size},
};

constexpr const char* Root_Name = "Conf_Settings";

// The text of root/group/key when it is one single piece of text.
std::optional<QString> Key_Text(pugi::xml_node root, const char* group, const char* key) {
    return xml::Single_Text(xml::Child_Element(xml::Child_Element(root, group), key));
}

}  // namespace

Settings Read_Settings(const QString& path, std::optional<Damaged_Settings>* damaged) {
    Settings settings;
    if (!QFileInfo(path).isFile()) {
        return settings;
    }
    const Result<xml::Document> doc = xml::Read_File(path);
    if (!doc) {
        // A damaged file reads as if it were missing: every field its
        // default. The caller learns of it, to keep it and tell the user.
        if (damaged != nullptr) *damaged = Damaged_Settings{path, doc.error().message, {}, {}};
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

Result<QString> Keep_Damaged_Settings(const QString& path) {
    const QFileInfo file(path);
    const QString stem = file.completeBaseName();
    const QString suffix = file.suffix().isEmpty() ? QString() : u'.' + file.suffix();
    const QByteArray from = QFile::encodeName(path);
    int error = EEXIST;
    for (int n = 1; n <= 99 && error == EEXIST; ++n) {
        const QString name =
            stem + QStringLiteral(".damaged") + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + suffix;
        const QString to = file.absoluteDir().filePath(name);
        const QByteArray native = QFile::encodeName(to);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, native.constData(), RENAME_NOREPLACE) == 0) {
            return to;
        }
        error = errno;
        if (error == EINVAL) {
            // A file system without that flag: a second name, then the
            // first one goes; link() never replaces a file either.
            if (::link(from.constData(), native.constData()) == 0) {
                ::unlink(from.constData());
                return to;
            }
            error = errno;
        }
    }
    return Error{QStringLiteral("Cannot keep %1 aside: %2")
                     .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(error))),
                 Error_Kind::Write_Failed};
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
