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

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

QString System_Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// What a non-regular file is, in words for a message.
QString Kind_Of(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("a folder");
    if (S_ISFIFO(mode)) return QStringLiteral("a FIFO (named pipe)");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    if (S_ISCHR(mode)) return QStringLiteral("a character device");
    if (S_ISBLK(mode)) return QStringLiteral("a block device");
    return QStringLiteral("not a regular file");
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool Is_Leftover_Suffix(const QString& suffix) {
    if (suffix.size() != 6) return false;
    for (QChar c : suffix) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) {
            return false;
        }
    }
    return true;
}

}  // namespace

Result<QByteArray> Read_File_Bounded(const QString& path, qint64 max_bytes) {
    const QString shown = Shown(path);
    const auto cannot = [&](const QString& why) {
        return Error{QStringLiteral("Cannot read %1: %2").arg(shown, why)};
    };
    // Non-blocking, so that opening a FIFO returns at once instead of
    // waiting for a writer; the type is then checked on the open file.
    const QByteArray native = QFile::encodeName(path);
    Descriptor fd(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        return cannot(System_Reason(errno));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return cannot(System_Reason(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return cannot(QStringLiteral("it is %1, not a regular file").arg(Kind_Of(info.st_mode)));
    }
    if (info.st_size > max_bytes) {
        return cannot(QStringLiteral("it holds %1 bytes, more than the %2 bytes a file of this kind may hold")
                          .arg(static_cast<qlonglong>(info.st_size))
                          .arg(max_bytes));
    }
    // One byte more than the limit shows a file that grew past it since fstat.
    QByteArray bytes(static_cast<qsizetype>(info.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, static_cast<size_t>(bytes.size() - filled));
        if (got < 0) {
            if (errno == EINTR) continue;
            return cannot(System_Reason(errno));
        }
        if (got == 0) break;
        filled += got;
    }
    if (filled > info.st_size) {
        // Longer than it was a moment ago: something still writes it.
        return cannot(QStringLiteral("it grew while it was read"));
    }
    bytes.resize(filled);
    return bytes;
}

Status Refuse_Symlink(const QString& path) {
    if (QFileInfo(path).isSymLink()) {
        return Error{QStringLiteral("Cannot write %1: it is a symbolic link; the program writes no file "
                                    "through a link inside a configuration folder")
                         .arg(Shown(path))};
    }
    return Status::success();
}

void Remove_Save_Leftovers(const QString& path) {
    const QFileInfo target(path);
    const QString prefix = target.fileName() + u'.';
    QDir folder = target.absoluteDir();
    const QStringList names =
        folder.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!name.startsWith(prefix) || !Is_Leftover_Suffix(name.mid(prefix.size()))) continue;
        const QFileInfo entry(folder.filePath(name));
        // Only plain files: a link or anything else of that name stays.
        if (entry.isSymLink() || !entry.isFile()) continue;
        folder.remove(name);
    }
}

}  // namespace kt
