#pragma once

#include "core/common/result.hpp"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace kt {

// Largest document, settings or language file the program reads. A real one
// stays far below (a full frame table is well under 1 MiB); anything bigger
// is refused before it is read.
inline constexpr qint64 Max_Text_File_Bytes = qint64{16} * 1024 * 1024;

// Reads a whole file of at most `max_bytes` bytes. Only a regular file, or a
// symbolic link to one, is opened; a folder, FIFO, socket or device is an
// Error naming the file and what it is, and so is a file above the limit.
// The file is read in one read bounded by the limit, never by growing a
// buffer until the end of the file, so an endless source cannot exhaust
// memory and a FIFO cannot block the caller.
Result<QByteArray> Read_File_Bounded(const QString& path, qint64 max_bytes = Max_Text_File_Bytes);

// The same for a file that may be absent: nullopt when `path` names no
// file (nor a folder on the way), so no separate existence check is
// needed; any other failure is the Error Read_File_Bounded gives.
Result<std::optional<QByteArray>> Read_File_If_Exists(const QString& path,
                                                      qint64 max_bytes = Max_Text_File_Bytes);

// The same into `buffer`, which the caller keeps to read the next file into
// (it only grows); gives the number of bytes read, or nullopt when there is
// no such file.
Result<std::optional<std::size_t>> Read_File_If_Exists(const QString& path, std::vector<char>& buffer,
                                                       qint64 max_bytes = Max_Text_File_Bytes);

// A file's bytes as Map_File_Bounded gives them: the file mapped read-only
// (no copy and no fresh memory for the bytes, which for a large file costs
// more than reading them), or, where it cannot be mapped, a copy.
class Mapped_File {
public:
    Mapped_File() = default;
    explicit Mapped_File(QByteArray copy) : copy_(std::move(copy)) {}
    Mapped_File(Mapped_File&& other) noexcept;
    Mapped_File& operator=(Mapped_File&& other) noexcept;
    Mapped_File(const Mapped_File&) = delete;
    Mapped_File& operator=(const Mapped_File&) = delete;
    ~Mapped_File();

    std::string_view Bytes() const;
    // True when the file was cut short while mapped and a page of it was
    // read after that: the lost pages read as zeros instead of ending the
    // program (SIGBUS), and the caller refuses what it read.
    bool Changed() const;

private:
    friend Result<Mapped_File> Map_File_Bounded(const QString& path, qint64 max_bytes);
    int slot_ = -1;  // the mapping's entry in the table the SIGBUS handler reads
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    QByteArray copy_;
};

// The file as Read_File_Bounded opens and checks it (a regular file of at
// most `max_bytes` bytes, the same Errors), mapped instead of read.
Result<Mapped_File> Map_File_Bounded(const QString& path, qint64 max_bytes);

// Success when `path` may be written inside a configuration folder: an
// Error naming the link when `path` itself is a symbolic link, so that a
// save never writes through a link to a file elsewhere. A missing file is
// fine. Only the last component is checked; callers check each folder they
// create below the configuration folder the same way.
Status Refuse_Symlink(const QString& path);

// Opens `path` for reading the way every reader of outside files does:
// first without blocking (a FIFO put in its place returns at once instead
// of waiting for a writer), then the open file itself is checked with
// fstat, so nothing can be swapped in between a check and the opening. Only
// a regular file, or a symbolic link to one, of at most `max_bytes` bytes
// passes; anything else is an Error naming the file and what it is
// (Error_Kind::Not_Found, Not_A_File, Too_Large or Read_Failed). On success
// `file` holds the open file, in ordinary blocking mode, positioned at its
// start.
Status Open_Regular_File(const QString& path, QFile& file, qint64 max_bytes);

// The name of a temporary file (or folder) that a save of `name` writes
// before it takes its place: `.NAME.XXXXXX.kt40815-part`, hidden, with the
// six random letters or digits between a prefix and a suffix of the
// program's own, so that it is never a name a person would choose.
QString Save_Temporary_Name(const QString& name);
// True when `candidate` is such a name for `name`.
bool Is_Save_Temporary_Name(const QString& candidate, const QString& name);

// Removes the temporary copies a save of `path` left behind when it was
// interrupted: regular files in the same folder named as Save_Temporary_Name
// names them. Nothing else is touched, a user's `NAME.backup` or
// `NAME.231214` no more than any other file. Called after a successful save
// of `path`.
void Remove_Save_Leftovers(const QString& path);

}  // namespace kt
