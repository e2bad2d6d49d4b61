#include "core/common/atomic_save.hpp"

#include "core/common/file_guard.hpp"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace kt {

Status Save_File_Atomic(const QString& path, const QByteArray& bytes) {
    return Save_File_Atomic(path, [&](const Save_Sink& put) {
        put(bytes);
        return Status::success();
    });
}

Status Save_File_Atomic(const QString& path, const std::function<Status(const Save_Sink&)>& fill) {
    const QString shown = QDir::toNativeSeparators(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return Error{QStringLiteral("Cannot write %1: %2").arg(shown, file.errorString()),
                     Error_Kind::Write_Failed};
    }
    bool written = true;
    const Status filled = fill([&](const QByteArray& piece) {
        written = written && file.write(piece) == piece.size();
        return written;
    });
    if (!filled) {
        file.cancelWriting();
        return filled;
    }
    if (!written) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Error{QStringLiteral("Cannot write %1: %2").arg(shown, reason), Error_Kind::Write_Failed};
    }
    // QSaveFile::commit() in Qt 6.4 ignores a failing final flush and may
    // rename a truncated temporary file over the good one, so flush first and
    // give up on the temporary file when that fails.
    if (!file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Error{QStringLiteral("Cannot write %1: %2").arg(shown, reason), Error_Kind::Write_Failed};
    }
    if (!file.commit()) {
        return Error{QStringLiteral("Cannot write %1: %2").arg(shown, file.errorString()),
                     Error_Kind::Write_Failed};
    }
    Remove_Save_Leftovers(path);
    return Status::success();
}

}  // namespace kt
