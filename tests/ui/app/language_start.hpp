#pragma once
// What the whole-program window tests share: a program folder that starts
// in one shipped language, and a widget's path for fault messages.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QWidget>

namespace kt::test {

// Copies the shipped language files and flags into `exe_dir` and writes settings that
// start the program in `language`; false when a file can't be written.
inline bool Prepare_Language(const QString& exe_dir, const QString& language) {
    const QDir shipped(QStringLiteral(KT_FIXTURES_DIR "/../../LANGUAGE"));
    if (!QFile::exists(shipped.filePath(language + QStringLiteral(".lng")))) return false;
    if (!QDir(exe_dir).mkdir(QStringLiteral("LANGUAGE"))) return false;
    for (const QString& file : shipped.entryList({QStringLiteral("*.lng"), QStringLiteral("*.bmp")}, QDir::Files))
        if (!QFile::copy(shipped.filePath(file), QDir(exe_dir).filePath(QStringLiteral("LANGUAGE/") + file)))
            return false;
    QFile settings(QDir(exe_dir).filePath(QStringLiteral("Zelkor.xml")));
    if (!settings.open(QIODevice::WriteOnly)) return false;
    settings.write("<Conf_Settings><lastlang><language>" + language.toUtf8() +
                   "</language></lastlang></Conf_Settings>");
    return true;
}

// The object names from the window down to `w` (class names where a widget
// has none).
inline QString Path_Of(const QWidget* w) {
    QStringList names;
    for (const QWidget* p = w; p != nullptr; p = p->parentWidget()) {
        QString name = p->objectName();
        if (name.isEmpty()) name = QString::fromLatin1(p->metaObject()->className());
        names.prepend(name);
        if (p->isWindow()) break;
    }
    return names.join(QLatin1Char('/'));
}

}  // namespace kt::test
