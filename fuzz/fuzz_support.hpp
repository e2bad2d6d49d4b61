// Shared by the fuzz targets: the readers under test take file names, so
// each input is written to a file in a folder of the fuzzing process.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kt::fuzz {

// A folder of this process, on a memory file system where there is one.
inline const QString& Work_Dir() {
    static const QString dir = [] {
        const QString base = QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString path =
            base + QStringLiteral("/kt_fuzz_") + QString::number(QCoreApplication::applicationPid());
        QDir().mkpath(path);
        return path;
    }();
    return dir;
}

inline QString Path(const char* name) {
    return Work_Dir() + u'/' + QLatin1String(name);
}

inline QByteArray Bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Writes `bytes` as file `name` of the work folder and returns its path.
inline QString Write(const char* name, const QByteArray& bytes) {
    const QString path = Path(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::abort();
    }
    return path;
}

inline QByteArray Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) std::abort();
    return file.readAll();
}

// A round trip found a difference: stop with both texts shown.
[[noreturn]] inline void Differs(const char* what, const QByteArray& first, const QByteArray& second) {
    std::fprintf(stderr, "%s: the reloaded data differs\n--- first:\n%s\n--- second:\n%s\n", what,
                 first.constData(), second.constData());
    std::abort();
}

// Texts a user could type, taken from the input: pieces split at 0x1F,
// read as UTF-8, without control characters (a line edit takes none).
inline QStringList Typed_Texts(const QByteArray& bytes) {
    QStringList texts;
    for (const QByteArray& piece : bytes.split('\x1f')) {
        QString text = QString::fromUtf8(piece);
        text.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
        texts.append(text);
    }
    return texts;
}

}  // namespace kt::fuzz
