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

// A file's bytes as Read_File_Into_Pages reads them, in memory of their
// own that is freed with this object.
class File_Pages {
public:
    File_Pages() = default;
    File_Pages(File_Pages&& other) noexcept;
    File_Pages& operator=(File_Pages&& other) noexcept;
    File_Pages(const File_Pages&) = delete;
    File_Pages& operator=(const File_Pages&) = delete;
    ~File_Pages();

    std::string_view Bytes() const;

private:
    friend Result<File_Pages> Read_File_Into_Pages(const QString& path, qint64 max_bytes);
    char* data_ = nullptr;  // the sealed copy's mapping, when there is one
    std::size_t mapped_ = 0;
    std::size_t size_ = 0;    // bytes read
    std::vector<char> copy_;  // the bytes read, where there is no sealed copy
};

// Read_File_Bounded for a large file: the same checks and Errors, but the
// kernel copies the bytes into a sealed in-memory file that is mapped with
// its pages in place, instead of into heap memory that faults in page by
// page as it is filled and then read (which, for a file of megabytes, costs
// more than parsing it). Where the system has no such file, a plain read.
Result<File_Pages> Read_File_Into_Pages(const QString& path, qint64 max_bytes);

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
