#include "core/common/file_guard.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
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

namespace {

// The files mapped now, for the SIGBUS handler: a page of a file cut short
// after it was mapped no longer exists, and reading it raises SIGBUS. The
// handler puts a page of zeros in its place and marks the mapping changed,
// so that the read goes on and its caller refuses the result. Entries are
// taken and given back with atomics only: the handler may run at any
// moment, on any thread.
struct Mapping_Slot {
    std::atomic<bool> taken{false};
    std::atomic<const char*> begin{nullptr};
    std::atomic<std::size_t> size{0};
    std::atomic<bool> changed{false};
};
std::array<Mapping_Slot, 16> mapping_slots;
struct sigaction previous_sigbus {};
std::once_flag sigbus_installed;
std::uintptr_t page_size = 4096;  // set before the handler

void On_Sigbus(int signal, siginfo_t* info, void* context) {
    const auto* address = static_cast<const char*>(info->si_addr);
    for (Mapping_Slot& slot : mapping_slots) {
        const char* begin = slot.begin.load();
        if (begin == nullptr || address < begin || address >= begin + slot.size.load()) {
            continue;
        }
        void* page = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(address) & ~(page_size - 1));
        if (::mmap(page, page_size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
            slot.changed.store(true);
            return;  // the read is made again, on the zeros
        }
        break;
    }
    // Not a mapped file's page: what happened before this handler was set.
    if ((previous_sigbus.sa_flags & SA_SIGINFO) != 0 && previous_sigbus.sa_sigaction != nullptr) {
        previous_sigbus.sa_sigaction(signal, info, context);
    } else if (previous_sigbus.sa_handler != SIG_DFL && previous_sigbus.sa_handler != SIG_IGN) {
        previous_sigbus.sa_handler(signal);
    } else {
        // The fault happens again on return and ends the program as it
        // would have without this handler.
        ::signal(SIGBUS, SIG_DFL);
    }
}

void Install_Sigbus_Handler() {
    page_size = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = On_Sigbus;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &previous_sigbus);
}

int Take_Mapping_Slot(const char* begin, std::size_t size) {
    for (std::size_t i = 0; i < mapping_slots.size(); ++i) {
        Mapping_Slot& slot = mapping_slots[i];
        bool expected = false;
        if (slot.taken.compare_exchange_strong(expected, true)) {
            slot.changed.store(false);
            slot.size.store(size);
            slot.begin.store(begin);  // last: the handler looks at begin first
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

Mapped_File::Mapped_File(Mapped_File&& other) noexcept
    : slot_(std::exchange(other.slot_, -1)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      copy_(std::move(other.copy_)) {}

Mapped_File& Mapped_File::operator=(Mapped_File&& other) noexcept {
    if (this != &other) {
        Mapped_File gone(std::move(*this));
        slot_ = std::exchange(other.slot_, -1);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        copy_ = std::move(other.copy_);
    }
    return *this;
}

Mapped_File::~Mapped_File() {
    if (slot_ < 0) {
        return;
    }
    Mapping_Slot& slot = mapping_slots[static_cast<std::size_t>(slot_)];
    slot.begin.store(nullptr);
    ::munmap(const_cast<char*>(data_), size_);
    slot.taken.store(false);
}

std::string_view Mapped_File::Bytes() const {
    if (slot_ >= 0) {
        return {data_, size_};
    }
    return {copy_.constData(), static_cast<std::size_t>(copy_.size())};
}

bool Mapped_File::Changed() const {
    return slot_ >= 0 && mapping_slots[static_cast<std::size_t>(slot_)].changed.load();
}

Result<Mapped_File> Map_File_Bounded(const QString& path, qint64 max_bytes) {
    struct stat info {};
    const Result<int> opened = Open_Checked(path, max_bytes, nullptr, info);
    if (!opened) {
        return opened.error();
    }
    Descriptor fd(*opened);
    const auto size = static_cast<std::size_t>(info.st_size);
    const auto read_instead = [&]() -> Result<Mapped_File> {
        Result<QByteArray> read = Read_File_Bounded(path, max_bytes);
        if (!read) return read.error();
        return Mapped_File(std::move(*read));
    };
    if (size == 0) {
        return read_instead();  // nothing to map; a file that grew meanwhile is read
    }
    std::call_once(sigbus_installed, Install_Sigbus_Handler);
    // Every byte is read once, so the pages are all put in place at once.
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd.Get(), 0);
    if (data == MAP_FAILED) {
        return read_instead();
    }
    Mapped_File mapped;
    mapped.slot_ = Take_Mapping_Slot(static_cast<const char*>(data), size);
    if (mapped.slot_ < 0) {
        ::munmap(data, size);
        return read_instead();  // more files mapped at once than the table holds
    }
    mapped.data_ = static_cast<const char*>(data);
    mapped.size_ = size;
    return mapped;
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
