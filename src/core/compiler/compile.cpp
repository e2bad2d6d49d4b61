#include "core/compiler/compile.hpp"

#include "core/common/file_guard.hpp"
#include "core/common/product.hpp"
#include "core/compiler/document_reader.hpp"
#include "core/compiler/frame_image.hpp"
#include "core/compiler/parameter_image.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kt {

Result<Compiled_Images> Compile_Configuration(const Configuration_Paths& paths) {
    // Everything of one run is local, so nothing of an earlier compile
    // (the time-out of a previous configuration included) leaks into this one.
    Parameter_Record parameters;
    Frame_Records frames = Unused_Frame_Records();
    // The documents go through this thread's reader; whatever the outcome,
    // it keeps no parsed document (and no oversized buffer) afterwards.
    struct Trim_Reader {
        ~Trim_Reader() { Compile_Reader().Trim(); }
    } trim_reader;

    Set_Parameter_Defaults(parameters);
    const Result<Frame_Inputs> inputs = Read_Parameter_Document(paths.ParGen, parameters);
    if (!inputs) {
        return inputs.error();
    }
    Result<Frame_Counts> counts = Read_Frame_Documents(paths.Receive_Frame, paths.Send_Frame, *inputs, frames);
    if (!counts) {
        return counts.error();
    }
    parameters.Rows_Received = counts->Rows_Received;
    parameters.Rows_Sent = counts->Rows_Sent;

    Compiled_Images images;
    images.bank2 = Build_Frame_Image(frames, *counts);
    images.bank1 = Build_Parameter_Image(parameters);
    return images;
}

namespace image_write_hooks {
void (*Step)(const char* step) = nullptr;
bool Without_Exchange = false;
}  // namespace image_write_hooks

namespace {

QString Shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

QString Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

Error Cannot_Write(const QString& target, const QString& reason) {
    return Error{QStringLiteral("Cannot write %1: %2").arg(Shown(target), reason), Error_Kind::Write_Failed};
}

void Step(const char* step) {
    if (image_write_hooks::Step != nullptr) image_write_hooks::Step(step);
}

// Writes `bytes` into the new file `file` (never an existing one, never
// through a link), mode 0666 less the umask, and flushes it to the disk.
// A failure names `target`, the image the file is for.
Status Write_New_File(const QString& file, const QString& target, const QByteArray& bytes) {
    const QByteArray native = Native(file);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        return Cannot_Write(target, Reason(errno));
    }
    const auto give_up = [&](int error) {
        ::close(fd);
        ::unlink(native.constData());
        return Cannot_Write(target, Reason(error));
    };
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return give_up(errno);
        }
        done += n;
    }
    if (::fsync(fd) != 0) {
        return give_up(errno);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(native.constData());
        return Cannot_Write(target, Reason(error));
    }
    return Status::success();
}

void Sync_Folder(const QString& folder) {
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// An image may be replaced only where it is a regular file or absent: a
// folder or anything else of that name is the user's and stays.
Status Check_Image_Place(const QString& path) {
    struct stat info {};
    if (::lstat(Native(path).constData(), &info) != 0) {
        return errno == ENOENT ? Status::success() : Status(Cannot_Write(path, Reason(errno)));
    }
    if (!S_ISREG(info.st_mode)) {
        return Error{QStringLiteral("Cannot write %1: it is not a regular file").arg(Shown(path)),
                     Error_Kind::Not_A_File};
    }
    return Status::success();
}

bool Is_Image_Name(const QString& name) {
    return name == QLatin1StringView(product::Bank1_File_Name) ||
           name == QLatin1StringView(product::Bank2_File_Name);
}

std::vector<QString> Entries_Of(const QString& folder) {
    std::vector<QString> names;
    for (const QString& name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        names.push_back(name);
    }
    return names;
}

// Empties and removes `aside`, a folder of images beside `bin` made by a
// compile: the new pair not yet in place, or the earlier pair after the
// exchange, each time with second names (hard links) of the other files of
// `bin`. Its images are removed, and so is every entry that `bin` holds
// under the same name as the very same file. Anything else (a file put
// into bin while the compile ran) goes back into bin, never over a file
// there; what cannot go back stays, and so does the folder then.
void Settle_Aside(const QString& aside, const QString& bin) {
    for (const QString& name : Entries_Of(aside)) {
        const QByteArray entry = Native(aside + u'/' + name);
        const QByteArray in_bin = Native(bin + u'/' + name);
        struct stat here {};
        if (::lstat(entry.constData(), &here) != 0) continue;
        if (Is_Image_Name(name) && S_ISREG(here.st_mode)) {
            ::unlink(entry.constData());
            continue;
        }
        struct stat there {};
        if (::lstat(in_bin.constData(), &there) == 0) {
            if (there.st_dev == here.st_dev && there.st_ino == here.st_ino && !S_ISDIR(here.st_mode)) {
                ::unlink(entry.constData());
            }
            continue;
        }
        if (::renameat2(AT_FDCWD, entry.constData(), AT_FDCWD, in_bin.constData(), RENAME_NOREPLACE) != 0 &&
            errno == EINVAL) {
            // A file system without that flag: the name was free a moment ago.
            ::rename(entry.constData(), in_bin.constData());
        }
        Step("entry settled");
    }
    ::rmdir(Native(aside).constData());
}

// Folders of images that an interrupted compile left beside `bin`.
void Settle_Leftover_Folders(const Configuration_Paths& paths) {
    const QString bin_name = QFileInfo(paths.Bin).fileName();
    for (const QString& name : Entries_Of(paths.Folder)) {
        if (!Is_Save_Temporary_Name(name, bin_name)) continue;
        const QString aside = paths.Folder + u'/' + name;
        struct stat info {};
        if (::lstat(Native(aside).constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
            Settle_Aside(aside, paths.Bin);
        }
    }
}

enum class Exchange { Done, Failed, Unsupported };

// Writes both images into a new folder beside bin, gives it bin's other
// files as second names and bin's permissions, and exchanges the two
// folders in one rename: at every moment `bin` holds the earlier pair or
// the new one. The earlier folder is then emptied and removed.
Exchange Write_By_Exchange(const Configuration_Paths& paths, const Compiled_Images& images, Status& outcome) {
    struct stat bin_info {};
    if (::stat(Native(paths.Bin).constData(), &bin_info) != 0) {
        return Exchange::Unsupported;
    }
    QString staging;
    for (int attempt = 0; attempt < 64 && staging.isEmpty(); ++attempt) {
        const QString candidate = paths.Folder + u'/' + Save_Temporary_Name(QFileInfo(paths.Bin).fileName());
        if (::mkdir(Native(candidate).constData(), 0700) == 0) {
            staging = candidate;
        } else if (errno != EEXIST) {
            return Exchange::Unsupported;
        }
    }
    if (staging.isEmpty()) return Exchange::Unsupported;
    Step("staging folder made");

    const auto fail = [&](Status status) {
        Settle_Aside(staging, paths.Bin);
        outcome = std::move(status);
        return Exchange::Failed;
    };
    if (Status s = Write_New_File(staging + u'/' + QLatin1StringView(product::Bank1_File_Name), paths.Bank1,
                                  images.bank1);
        !s) {
        return fail(s);
    }
    Step("bank1 staged");
    if (Status s = Write_New_File(staging + u'/' + QLatin1StringView(product::Bank2_File_Name), paths.Bank2,
                                  images.bank2);
        !s) {
        return fail(s);
    }
    Step("bank2 staged");
    for (const QString& name : Entries_Of(paths.Bin)) {
        if (Is_Image_Name(name)) continue;
        // A second name for each other file of bin (the link itself for a
        // link); what cannot have one (a folder) is moved back afterwards.
        ::linkat(AT_FDCWD, Native(paths.Bin + u'/' + name).constData(), AT_FDCWD,
                 Native(staging + u'/' + name).constData(), 0);
    }
    Step("other files linked");
    const QByteArray native_staging = Native(staging);
    if (bin_info.st_uid != ::geteuid() || bin_info.st_gid != ::getegid()) {
        // Best effort: a folder of someone else's keeps its owner where the
        // system allows it.
        [[maybe_unused]] const int ignored =
            ::chown(native_staging.constData(), bin_info.st_uid, bin_info.st_gid);
    }
    if (::chmod(native_staging.constData(), bin_info.st_mode & 07777) != 0) {
        return fail(Cannot_Write(paths.Bin, Reason(errno)));
    }
    Sync_Folder(staging);
    if (image_write_hooks::Without_Exchange || ::renameat2(AT_FDCWD, Native(paths.Bin).constData(), AT_FDCWD,
                                                           native_staging.constData(), RENAME_EXCHANGE) != 0) {
        Settle_Aside(staging, paths.Bin);
        return Exchange::Unsupported;
    }
    Step("folders exchanged");
    Sync_Folder(paths.Folder);
    // `staging` now holds the earlier pair and the second names.
    Settle_Aside(staging, paths.Bin);
    Step("earlier folder removed");
    outcome = Status::success();
    return Exchange::Done;
}

// One image written completely into a temporary file beside its target,
// named by Save_Temporary_Name so that a kill leaves nothing a later save
// does not clear away.
class Staged_Image {
public:
    explicit Staged_Image(const QString& target)
        : target_(target),
          file_(QFileInfo(target).absolutePath() + u'/' + Save_Temporary_Name(QFileInfo(target).fileName())) {}
    ~Staged_Image() {
        if (written_) ::unlink(Native(file_).constData());
    }
    Staged_Image(const Staged_Image&) = delete;
    Staged_Image& operator=(const Staged_Image&) = delete;

    Status Write(const QByteArray& bytes) {
        Status s = Write_New_File(file_, target_, bytes);
        written_ = s.ok();
        return s;
    }

    // Moves the whole file into place; afterwards nothing is left to remove.
    Status Commit() {
        if (::rename(Native(file_).constData(), Native(target_).constData()) != 0) {
            return Cannot_Write(target_, Reason(errno));
        }
        written_ = false;
        return Status::success();
    }

private:
    QString target_;
    QString file_;
    bool written_ = false;  // file_ exists and is ours to remove
};

// A second name for the bank1.bin in place, so that it can be put back when
// bank2.bin cannot follow the new bank1.bin. Named like a save's temporary
// file; removed when the object goes unless it was put back.
class Kept_Image {
public:
    explicit Kept_Image(const QString& target) : target_(target) {}
    ~Kept_Image() {
        if (!copy_.isEmpty()) QFile::remove(copy_);
    }
    Kept_Image(const Kept_Image&) = delete;
    Kept_Image& operator=(const Kept_Image&) = delete;

    // Success also when there is no earlier file (nothing to keep).
    Status Keep() {
        const QFileInfo info(target_);
        if (!info.exists()) {
            return Status::success();
        }
        for (int attempt = 0; attempt < 16 && copy_.isEmpty(); ++attempt) {
            const QString name = info.absolutePath() + u'/' + Save_Temporary_Name(info.fileName());
            if (::link(Native(target_).constData(), Native(name).constData()) == 0) {
                copy_ = name;
            } else if (errno != EEXIST) {
                // Where the file system has no hard links, a copy does.
                const Result<QByteArray> bytes = Read_File_Bounded(target_, Frame_Image_Size);
                if (bytes && Write_New_File(name, target_, *bytes).ok()) copy_ = name;
                break;
            }
        }
        if (copy_.isEmpty()) {
            return Cannot_Write(target_, QStringLiteral("no copy of the earlier file could be kept"));
        }
        return Status::success();
    }

    // Puts the earlier file back, or removes the new one when there was none.
    void Restore() {
        if (copy_.isEmpty()) {
            ::unlink(Native(target_).constData());
            return;
        }
        if (::rename(Native(copy_).constData(), Native(target_).constData()) == 0) copy_.clear();
    }

private:
    QString target_;
    QString copy_;
};

// Where folders cannot be exchanged: both images whole beside their places
// first, then bank1.bin and bank2.bin renamed one after the other, with the
// earlier bank1.bin put back when bank2.bin cannot follow. A kill between
// the two renames leaves a new bank1.bin beside the earlier bank2.bin.
Status Write_In_Turn(const Configuration_Paths& paths, const Compiled_Images& images) {
    Staged_Image staged1(paths.Bank1);
    Staged_Image staged2(paths.Bank2);
    if (Status s = staged1.Write(images.bank1); !s) {
        return s;
    }
    if (Status s = staged2.Write(images.bank2); !s) {
        return s;
    }
    Kept_Image earlier1(paths.Bank1);
    if (Status s = earlier1.Keep(); !s) {
        return s;
    }
    if (Status s = staged1.Commit(); !s) {
        return s;
    }
    Step("bank1 renamed");
    if (Status s = staged2.Commit(); !s) {
        // Never a new bank1 beside an old bank2.
        earlier1.Restore();
        return s;
    }
    return Status::success();
}

}  // namespace

Status Write_Images(const Configuration_Paths& paths, const Compiled_Images& images) {
    const QString& bin = paths.Bin;
    // A link as the bin folder is refused before anything is made, so the
    // images never land where the link points.
    if (Status s = Refuse_Symlink(bin); !s) {
        return s;
    }
    // A configuration copied by hand, or a fresh clone (git keeps no empty
    // folder), may lack its bin folder: it is made here, one level only,
    // in a configuration folder that exists. mkdir() makes nothing through
    // a link that appeared in the meantime: it fails when the name exists.
    if (!QFileInfo::exists(bin) && QFileInfo(paths.Folder).isDir() &&
        ::mkdir(QFile::encodeName(bin).constData(), 0777) != 0 && errno != EEXIST) {
        return Error{QStringLiteral("Cannot write %1: the folder %2 cannot be made: %3")
                         .arg(Shown(paths.Bank1), Shown(bin), QString::fromLocal8Bit(std::strerror(errno))),
                     Error_Kind::Write_Failed};
    }
    if (!QFileInfo(bin).isDir()) {
        return Error{
            QStringLiteral("Cannot write %1: the folder %2 does not exist").arg(Shown(paths.Bank1), Shown(bin))};
    }
    if (Status s = Refuse_Symlink(bin); !s) {
        return s;
    }
    // What a killed compile left goes back first (into bin, which is no
    // link), so that the checks below see bin as it really is.
    Settle_Leftover_Folders(paths);
    for (const QString& path : {paths.Bank1, paths.Bank2}) {
        if (Status s = Refuse_Symlink(path); !s) {
            return s;
        }
        if (Status s = Check_Image_Place(path); !s) {
            return s;
        }
    }
    Status outcome;
    if (Write_By_Exchange(paths, images, outcome) == Exchange::Unsupported) {
        outcome = Write_In_Turn(paths, images);
    }
    if (outcome) {
        Remove_Save_Leftovers(paths.Bank1);
        Remove_Save_Leftovers(paths.Bank2);
    }
    return outcome;
}

}  // namespace kt
