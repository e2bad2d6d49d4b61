#include "core/common/file_guard.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <tuple>
#include <utility>

namespace kt {

namespace {

QString Shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString System_Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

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
    int Get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

constexpr QLatin1StringView Temporary_Suffix(".kt40815-part");
constexpr int Random_Letters = 6;

bool Is_Random_Part(QStringView part) {
    if (part.size() != Random_Letters) return false;
    for (QChar c : part) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) {
            return false;
        }
    }
    return true;
}

Error Cannot_Read(const QString& path, const QString& why, Error_Kind kind = Error_Kind::Read_Failed) {
    return Error{QStringLiteral("Cannot read %1: %2").arg(Shown(path), why), kind};
}

// Opens `path` without blocking and checks the open file: a regular file of
// at most `max_bytes` bytes. `missing` (when given) is set instead of an
// Error when there is no such file.
Result<int> Open_Checked(const QString& path, qint64 max_bytes, bool* missing, struct stat& info) {
    if (missing != nullptr) *missing = false;
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int open_errno = errno;
        if (missing != nullptr && (open_errno == ENOENT || open_errno == ENOTDIR)) {
            *missing = true;
            return -1;
        }
        return Cannot_Read(
            path, System_Reason(open_errno),
            open_errno == ENOENT || open_errno == ENOTDIR ? Error_Kind::Not_Found : Error_Kind::Read_Failed);
    }
    Descriptor owned(fd);
    if (::fstat(fd, &info) != 0) {
        return Cannot_Read(path, System_Reason(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return Cannot_Read(path, QStringLiteral("it is %1, not a regular file").arg(Kind_Of(info.st_mode)),
                           Error_Kind::Not_A_File);
    }
    if (info.st_size > max_bytes) {
        return Cannot_Read(
            path,
            QStringLiteral("it holds %1 bytes, more than the %2 bytes a file of this kind may hold")
                .arg(static_cast<qlonglong>(info.st_size))
                .arg(max_bytes),
            Error_Kind::Too_Large);
    }
    return owned.Release();
}

}  // namespace

namespace {

// Opens, checks and reads `path` into the storage `reserve(n)` hands out for
// n bytes; gives the number of bytes read.
template <typename Reserve>
Result<std::size_t> Read_Bounded(const QString& path, qint64 max_bytes, bool* missing, Reserve reserve) {
    const auto cannot = [&](const QString& why, Error_Kind kind = Error_Kind::Read_Failed) {
        return Cannot_Read(path, why, kind);
    };
    struct stat info {};
    const Result<int> opened = Open_Checked(path, max_bytes, missing, info);
    if (!opened) {
        return opened.error();
    }
    if (missing != nullptr && *missing) {
        return std::size_t{0};
    }
    Descriptor fd(*opened);
    // One byte more than the limit shows a file that grew past it since fstat.
    const std::size_t room = static_cast<std::size_t>(info.st_size) + 1;
    char* const data = reserve(room);
    std::size_t filled = 0;
    while (filled < room) {
        const std::size_t asked = room - filled;
        const ssize_t got = ::read(fd.Get(), data + filled, asked);
        if (got < 0) {
            if (errno == EINTR) continue;
            return cannot(System_Reason(errno));
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
        // The read asked for one byte more than the file held: an answer
        // that stops at the size fstat gave is the end of the file, so no
        // further read is needed to learn it.
        if (static_cast<std::size_t>(got) < asked && filled == static_cast<std::size_t>(info.st_size)) break;
    }
    if (filled > static_cast<std::size_t>(info.st_size)) {
        // Longer than it was a moment ago: something still writes it.
        return cannot(QStringLiteral("it grew while it was read"), Error_Kind::Too_Large);
    }
    return filled;
}

}  // namespace

Result<QByteArray> Read_File_Bounded(const QString& path, qint64 max_bytes) {
    QByteArray bytes;
    const Result<std::size_t> read = Read_Bounded(path, max_bytes, nullptr, [&bytes](std::size_t room) {
        bytes.resize(static_cast<qsizetype>(room));
        return bytes.data();
    });
    if (!read) {
        return read.error();
    }
    bytes.resize(static_cast<qsizetype>(*read));
    return bytes;
}

File_Pages::File_Pages(File_Pages&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      mapped_(std::exchange(other.mapped_, 0)),
      size_(std::exchange(other.size_, 0)),
      copy_(std::move(other.copy_)) {}

File_Pages& File_Pages::operator=(File_Pages&& other) noexcept {
    if (this != &other) {
        File_Pages gone(std::move(*this));
        data_ = std::exchange(other.data_, nullptr);
        mapped_ = std::exchange(other.mapped_, 0);
        size_ = std::exchange(other.size_, 0);
        copy_ = std::move(other.copy_);
    }
    return *this;
}

File_Pages::~File_Pages() {
    if (mapped_ != 0) ::munmap(data_, mapped_);
}

std::string_view File_Pages::Bytes() const {
    if (mapped_ != 0) return {data_, size_};
    return {copy_.data(), size_};
}

namespace {

// The file behind `fd` (`size` bytes by fstat) copied by the kernel into a
// sealed in-memory file and mapped from there. The copy's pages come into
// place with the mapping, unlike fresh heap memory, which faults in page by
// page as it is first touched; and, sealed, the copy can neither shrink
// nor change, so reading the mapping can never fault the way a mapping of
// the original file does when someone cuts that file short. Empty when the
// system offers no such file (the caller then reads); an Error for a file
// that grew while it was copied.
Result<std::optional<std::pair<char*, std::size_t>>> Copy_Into_Sealed_Memory(int fd, const QString& path,
                                                                             std::size_t size) {
    using Mapping = std::optional<std::pair<char*, std::size_t>>;
    const int memory = ::memfd_create("kt40815-file", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (memory < 0) return Mapping();
    const Descriptor owned(memory);
    // One byte more than fstat said shows a file that grew since.
    std::size_t copied = 0;
    while (copied <= size) {
        const ssize_t got = ::sendfile(memory, fd, nullptr, size + 1 - copied);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Mapping();  // not offered here: read instead (a real fault shows there too)
        if (got == 0) break;
        copied += static_cast<std::size_t>(got);
    }
    if (copied > size)
        return Cannot_Read(path, QStringLiteral("it grew while it was read"), Error_Kind::Too_Large);
    if (copied == 0) return Mapping(std::pair<char*, std::size_t>{nullptr, 0});
    if (::fcntl(memory, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0)
        return Mapping();
    void* data = ::mmap(nullptr, copied, PROT_READ, MAP_SHARED | MAP_POPULATE, memory, 0);
    if (data == MAP_FAILED) return Mapping();
    return Mapping(std::pair<char*, std::size_t>{static_cast<char*>(data), copied});
}

}  // namespace

Result<File_Pages> Read_File_Into_Pages(const QString& path, qint64 max_bytes) {
    File_Pages pages;
    {
        struct stat info {};
        const Result<int> opened = Open_Checked(path, max_bytes, nullptr, info);
        if (!opened) return opened.error();
        const Descriptor fd(*opened);
        const auto sealed = Copy_Into_Sealed_Memory(fd.Get(), path, static_cast<std::size_t>(info.st_size));
        if (!sealed) return sealed.error();
        if (*sealed) {
            std::tie(pages.data_, pages.size_) = **sealed;
            pages.mapped_ = pages.size_;
            return pages;
        }
    }
    const Result<std::size_t> read = Read_Bounded(path, max_bytes, nullptr, [&pages](std::size_t room) {
        pages.copy_.resize(room);
        return pages.copy_.data();
    });
    if (!read) {
        return read.error();
    }
    pages.size_ = *read;
    return pages;
}

Result<std::optional<QByteArray>> Read_File_If_Exists(const QString& path, qint64 max_bytes) {
    QByteArray bytes;
    bool missing = false;
    const Result<std::size_t> read = Read_Bounded(path, max_bytes, &missing, [&bytes](std::size_t room) {
        bytes.resize(static_cast<qsizetype>(room));
        return bytes.data();
    });
    if (!read) {
        return read.error();
    }
    if (missing) {
        return std::optional<QByteArray>();
    }
    bytes.resize(static_cast<qsizetype>(*read));
    return std::optional<QByteArray>(std::move(bytes));
}

Result<std::optional<std::size_t>> Read_File_If_Exists(const QString& path, std::vector<char>& buffer,
                                                       qint64 max_bytes) {
    bool missing = false;
    const Result<std::size_t> read = Read_Bounded(path, max_bytes, &missing, [&buffer](std::size_t room) {
        if (buffer.size() < room) buffer.resize(room);
        return buffer.data();
    });
    if (!read) {
        return read.error();
    }
    return missing ? std::optional<std::size_t>() : std::optional<std::size_t>(*read);
}

Status Refuse_Symlink(const QString& path) {
    if (QFileInfo(path).isSymLink()) {
        return Error{QStringLiteral("Cannot write %1: it is a symbolic link; the program writes no file "
                                    "through a link inside a configuration folder")
                         .arg(Shown(path)),
                     Error_Kind::Not_A_File};
    }
    return Status::success();
}

Status Open_Regular_File(const QString& path, QFile& file, qint64 max_bytes) {
    struct stat info {};
    const Result<int> opened = Open_Checked(path, max_bytes, nullptr, info);
    if (!opened) {
        return opened.error();
    }
    Descriptor fd(*opened);
    // From here on reads may wait for the disk as any file read does.
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return Cannot_Read(path, System_Reason(errno));
    }
    file.close();
    file.setFileName(path);
    if (!file.open(fd.Get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        return Cannot_Read(path, file.errorString());
    }
    fd.Release();
    return Status::success();
}

QString Save_Temporary_Name(const QString& name) {
    static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString random;
    for (int i = 0; i < Random_Letters; ++i) {
        random += QLatin1Char(Letters[QRandomGenerator::global()->bounded(62)]);
    }
    return u'.' + name + u'.' + random + Temporary_Suffix;
}

bool Is_Save_Temporary_Name(const QString& candidate, const QString& name) {
    const qsizetype prefix = name.size() + 2;
    if (candidate.size() != prefix + Random_Letters + Temporary_Suffix.size()) return false;
    if (!candidate.startsWith(u'.') || QStringView(candidate).mid(1, name.size()) != name ||
        candidate[prefix - 1] != u'.' || !candidate.endsWith(Temporary_Suffix)) {
        return false;
    }
    return Is_Random_Part(QStringView(candidate).mid(prefix, Random_Letters));
}

void Remove_Save_Leftovers(const QString& path) {
    const QFileInfo target(path);
    const QString name = target.fileName();
    QDir folder = target.absoluteDir();
    const QStringList names = folder.entryList({u'.' + name + QStringLiteral(".*") + Temporary_Suffix},
                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& candidate : names) {
        if (!Is_Save_Temporary_Name(candidate, name)) continue;
        const QFileInfo entry(folder.filePath(candidate));
        // Only plain files: a link or anything else of that name stays.
        if (entry.isSymLink() || !entry.isFile()) continue;
        folder.remove(candidate);
    }
}

}  // namespace kt
