#include "core/common/atomic_save.hpp"

#include "core/common/file_guard.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kt {

namespace {

QString Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The file a save of `path` replaces: `path` itself, or where the
// symbolic link `path` leads (the settings file may be a link to a file
// the user keeps elsewhere; the link stays a link).
QString Final_Path(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink()) return info.absoluteFilePath();
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

}  // namespace

Status Save_File_Atomic(const QString& path, const QByteArray& bytes) {
    return Save_File_Atomic(path, [&](const Save_Sink& put) {
        put(bytes);
        return Status::success();
    });
}

Status Save_File_Atomic(const QString& path, const std::function<Status(const Save_Sink&)>& fill) {
    const QString shown = QDir::toNativeSeparators(path);
    const auto failure = [&](int error) {
        return Error{QStringLiteral("Cannot write %1: %2").arg(shown, Reason(error)), Error_Kind::Write_Failed};
    };
    const QString target = Final_Path(path);
    const QFileInfo target_info(target);
    const QString folder = target_info.absolutePath();

    // A new file gets 0666 less the umask, as any program's new file does;
    // a file that is replaced keeps its permission bits.
    struct stat earlier {};
    const QByteArray native_target = QFile::encodeName(target);
    const bool replaces = ::stat(native_target.constData(), &earlier) == 0 && S_ISREG(earlier.st_mode);

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
        temporary = QFile::encodeName(QDir(folder).filePath(Save_Temporary_Name(target_info.fileName())));
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return failure(errno);
    }
    if (fd < 0) return failure(EEXIST);

    const auto give_up = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return failure(error);
    };
    if (replaces && ::fchmod(fd, earlier.st_mode & 07777) != 0) {
        return give_up(errno);
    }
    int write_error = 0;
    const Status filled = fill([&](const QByteArray& piece) {
        qsizetype done = 0;
        while (write_error == 0 && done < piece.size()) {
            const ssize_t n =
                ::write(fd, piece.constData() + done, static_cast<std::size_t>(piece.size() - done));
            if (n < 0) {
                if (errno != EINTR) write_error = errno;
                continue;
            }
            done += n;
        }
        return write_error == 0;
    });
    if (!filled) {
        ::close(fd);
        ::unlink(temporary.constData());
        return filled;
    }
    if (write_error != 0) {
        return give_up(write_error);
    }
    // The data is on the disk before the name changes, so a crash leaves the
    // old file or the new one, never an empty one.
    if (::fsync(fd) != 0) {
        return give_up(errno);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return failure(error);
    }
    if (::rename(temporary.constData(), native_target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return failure(error);
    }
    Remove_Save_Leftovers(target);
    return Status::success();
}

}  // namespace kt
