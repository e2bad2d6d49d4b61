#include "core/common/folder_lock.hpp"

#include "core/common/file_guard.hpp"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kt {

Result<Folder_Lock> Folder_Lock::Take(const QString& folder, std::chrono::milliseconds wait) {
    const QString path = QDir(folder).filePath(QString::fromLatin1(Folder_Lock_File_Name));
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW: a link planted under our name is not followed; the mode
    // follows the umask like every file the program makes.
    int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        // A folder we may not write in: the lock file of a writer that can
        // is still shared when it exists; when it does not, nobody can
        // write there and the save reports its own failure.
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    }
    if (fd < 0) {
        return Error{QStringLiteral("Cannot lock %1 for writing: %2")
                         .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(std::strerror(errno))),
                     Error_Kind::Write_Failed};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Error{QStringLiteral("Cannot lock %1 for writing: %2 is not a regular file")
                         .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(path)),
                     Error_Kind::Write_Failed};
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Folder_Lock(fd);
        if (errno != EWOULDBLOCK && errno != EINTR) {
            const int error = errno;
            ::close(fd);
            return Error{QStringLiteral("Cannot lock %1 for writing: %2")
                             .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(std::strerror(error))),
                         Error_Kind::Write_Failed};
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::close(fd);
    const auto seconds = std::chrono::duration_cast<std::chrono::duration<double>>(wait).count();
    return Error{QStringLiteral("Another program is writing in %1; gave up after waiting %2 s. "
                                "Nothing was written; try again when it has finished.")
                     .arg(QDir::toNativeSeparators(folder))
                     .arg(seconds, 0, 'g', 3),
                 Error_Kind::Busy};
}

Folder_Lock::Folder_Lock(Folder_Lock&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

Folder_Lock& Folder_Lock::operator=(Folder_Lock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

Folder_Lock::~Folder_Lock() {
    // Closing the only descriptor of the open file releases the lock.
    if (fd_ >= 0) ::close(fd_);
}

Result<File_Stamp> Stamp_File(const QString& path) {
    const Result<std::optional<QByteArray>> bytes = Read_File_If_Exists(path);
    if (!bytes) return bytes.error();
    File_Stamp stamp;
    if (*bytes) stamp.digest = QCryptographicHash::hash(**bytes, QCryptographicHash::Sha256);
    return stamp;
}

Error Changed_Since_Read(const QString& path) {
    return Error{QStringLiteral("%1 was changed by another program after it was read here; nothing was "
                                "written, so that change stays. Read it again and repeat yours.")
                     .arg(QDir::toNativeSeparators(path)),
                 Error_Kind::Changed};
}

Status Check_Unchanged(const QString& path, const File_Stamp& read) {
    const Result<File_Stamp> now = Stamp_File(path);
    if (!now) return now.error();
    if (*now != read) return Changed_Since_Read(path);
    return Status::success();
}

}  // namespace kt
