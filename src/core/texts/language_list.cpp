#include "core/texts/language_list.hpp"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace kt {
namespace {

// The file's own write bits. WriteUser is left out: it tells what the
// current user may do, and the superuser may write anything.
constexpr QFileDevice::Permissions Any_Write =
    QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;

}  // namespace

namespace {

void Sort_Language_Files(QStringList& files) {
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable: names equal but for letter case keep the folder's order.
    std::stable_sort(files.begin(), files.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

}  // namespace

QStringList List_Language_Files(const QStringList& language_dirs) {
    QStringList files;
    for (const QString& dir : language_dirs) {
        for (const QString& file : List_Language_Files(dir)) {
            // Exact comparison: the loader opens <name>.lng exactly, so only
            // the very same name is hidden by an earlier folder.
            if (!files.contains(file)) files.append(file);
        }
    }
    Sort_Language_Files(files);
    return files;
}

QStringList List_Language_Files(const QString& language_dir) {
    QStringList files;
    if (language_dir.isEmpty()) return files;
    const QDir dir(language_dir);
    const QString pattern = QStringLiteral("*") + QString::fromLatin1(Language_File_Suffix);
    // Matching keeps the letter case of ".lng": the loader opens
    // <name>.lng exactly, so a file it could not open is not offered.
    const QFileInfoList entries = dir.entryInfoList(
        {pattern}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks | QDir::CaseSensitive,
        QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || !entry.isFile()) continue;
        // Read-only means no write permission bit at all.
        if ((entry.permissions() & Any_Write) == 0) continue;
        if (Language_Name(entry.fileName()).isEmpty()) continue;
        files.append(entry.fileName());
    }
    Sort_Language_Files(files);
    return files;
}

int Language_Page_Count(qsizetype entries) {
    if (entries <= 0) return 0;
    return static_cast<int>((entries + Languages_Per_Page - 1) / Languages_Per_Page);
}

QString Language_Name(const QString& file_name) {
    const qsizetype suffix = static_cast<qsizetype>(qstrlen(Language_File_Suffix));
    return file_name.size() >= suffix ? file_name.left(file_name.size() - suffix) : QString();
}

QString Language_Flag_Path(const QString& language_dir, const QString& name) {
    const QDir dir(language_dir);
    QString own = dir.filePath(name + QStringLiteral(".bmp"));
    if (QFileInfo(own).isFile()) return own;
    QString fallback = dir.filePath(QString::fromLatin1(Default_Flag_File));
    if (QFileInfo(fallback).isFile()) return fallback;
    return {};
}

}  // namespace kt

namespace kt {

QString Language_Flag_Path(const QStringList& language_dirs, const QString& name) {
    for (const QString& dir : language_dirs) {
        QString own = QDir(dir).filePath(name + QStringLiteral(".bmp"));
        if (QFileInfo(own).isFile()) return own;
    }
    for (const QString& dir : language_dirs) {
        QString fallback = QDir(dir).filePath(QString::fromLatin1(Default_Flag_File));
        if (QFileInfo(fallback).isFile()) return fallback;
    }
    return {};
}

}  // namespace kt
