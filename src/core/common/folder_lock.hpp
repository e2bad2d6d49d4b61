#pragma once

#include "core/common/result.hpp"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>
#include <type_traits>

namespace kt {

// The file of our own, inside a configuration folder (or the workspace
// folder for the settings file), whose lock every writer of that folder's
// documents holds between reading them and renaming the new file into place.
inline constexpr const char* Folder_Lock_File_Name = ".kt40815-writer.lock";

// How long a writer waits for another one to finish before giving up.
inline constexpr std::chrono::milliseconds Folder_Lock_Wait{5000};

// An advisory lock (flock) of one folder, held for the object's lifetime.
// The system drops it when the holder exits or dies, so a killed writer
// never leaves a stale lock. Locks of separate Take calls exclude each other
// within one process too. Only writers that take it are excluded; a save
// that follows a read made without it checks the file with Check_Unchanged.
class Folder_Lock {
public:
    // Takes the lock of `folder`, creating its lock file when missing, and
    // waits up to `wait` while another writer holds it. An Error of kind
    // Busy names the folder when the wait ran out; one of kind Write_Failed
    // when the lock file cannot be made (a folder that cannot be written).
    static Result<Folder_Lock> Take(const QString& folder, std::chrono::milliseconds wait = Folder_Lock_Wait);

    Folder_Lock(Folder_Lock&& other) noexcept;
    Folder_Lock& operator=(Folder_Lock&& other) noexcept;
    Folder_Lock(const Folder_Lock&) = delete;
    Folder_Lock& operator=(const Folder_Lock&) = delete;
    ~Folder_Lock();

private:
    explicit Folder_Lock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// What a file held when it was read: a digest of its bytes, or nothing when
// there was no file.
struct File_Stamp {
    std::optional<QByteArray> digest;
    bool operator==(const File_Stamp&) const = default;
};

// The stamp of the file at `path` now (read with the bounded reader).
Result<File_Stamp> Stamp_File(const QString& path);

// Success when the file at `path` still has the stamp `read`; an Error of
// kind Changed naming it when another program has written, replaced or
// removed it since, so that a save does not overwrite that change.
Status Check_Unchanged(const QString& path, const File_Stamp& read);

// The Error of kind Changed that Check_Unchanged gives for `path`.
Error Changed_Since_Read(const QString& path);

// A document read with `load` together with the stamp of exactly the bytes
// it was read from: the file is stamped before and after the load, and read
// again while the two differ (another program was writing it meanwhile).
template <typename T>
struct Stamped {
    T value;
    File_Stamp stamp;
};

template <typename Load>
auto Load_Stamped(const QString& path, Load load) -> Result<Stamped<std::decay_t<decltype(load(path).value())>>> {
    using T = std::decay_t<decltype(load(path).value())>;
    for (int attempt = 0;; ++attempt) {
        const Result<File_Stamp> before = Stamp_File(path);
        if (!before) return before.error();
        auto loaded = load(path);
        if (!loaded) return loaded.error();
        const Result<File_Stamp> after = Stamp_File(path);
        if (!after) return after.error();
        if (*before == *after) return Stamped<T>{std::move(loaded).value(), *after};
        if (attempt == 9) return Changed_Since_Read(path);
    }
}

}  // namespace kt
