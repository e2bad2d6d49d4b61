#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace kt::test {

// Writes `bytes` as the whole file at `path`; false when it cannot be
// opened for writing or the write is short. Wrap it in the framework's
// assertion (ASSERT_TRUE, QVERIFY).
inline bool Write_File(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The whole file at `path`, or nothing when it cannot be read.
inline QByteArray Read_File(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace kt::test
