#include "core/compiler/compile.hpp"

#include "core/common/file_guard.hpp"
#include "core/compiler/document_reader.hpp"
#include "core/compiler/frame_image.hpp"
#include "core/compiler/parameter_image.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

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

namespace {

QString Shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// One image written completely into a temporary file beside its target,
// named like the atomic save's temporary files (`bank1.bin.XXXXXX`) so
// that a kill leaves nothing a later save does not clear away.
class Staged_Image {
public:
    explicit Staged_Image(const QString& target) : target_(target), file_(target + QStringLiteral(".XXXXXX")) {}

    Status Write(const QByteArray& bytes) {
        if (!file_.open()) {
            return Failure(file_.errorString());
        }
        qsizetype done = 0;
        while (done < bytes.size()) {
            const qint64 n = file_.write(bytes.constData() + done, bytes.size() - done);
            if (n <= 0) {
                return Failure(file_.errorString());
            }
            done += n;
        }
        if (!file_.flush() || ::fsync(file_.handle()) != 0) {
            return Failure(file_.errorString());
        }
        file_.close();
        return Status::success();
    }

    // Moves the whole file into place; afterwards nothing is left to remove.
    Status Commit() {
        std::error_code error;
        std::filesystem::rename(file_.fileName().toStdString(), target_.toStdString(), error);
        if (error) {
            return Failure(QString::fromStdString(error.message()));
        }
        file_.setAutoRemove(false);
        return Status::success();
    }

private:
    Error Failure(const QString& reason) const {
        return Error{QStringLiteral("Cannot write %1: %2").arg(Shown(target_), reason)};
    }

    QString target_;
    QTemporaryFile file_;  // removed when the object goes, unless committed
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
        if (!info.isFile()) {
            return Error{QStringLiteral("Cannot write %1: it is not a regular file").arg(Shown(target_))};
        }
        for (int attempt = 0; attempt < 16 && copy_.isEmpty(); ++attempt) {
            QString name = target_ + u'.';
            static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
            for (int i = 0; i < 6; ++i) {
                name += QLatin1Char(Letters[QRandomGenerator::global()->bounded(62)]);
            }
            std::error_code error;
            std::filesystem::create_hard_link(target_.toStdString(), name.toStdString(), error);
            // Where the file system has no hard links, a copy does.
            if (!error || (!QFileInfo::exists(name) && QFile::copy(target_, name))) {
                copy_ = name;
            }
        }
        if (copy_.isEmpty()) {
            return Error{
                QStringLiteral("Cannot write %1: no copy of the earlier file could be kept").arg(Shown(target_))};
        }
        return Status::success();
    }

    // Puts the earlier file back, or removes the new one when there was none.
    void Restore() {
        std::error_code error;
        if (copy_.isEmpty()) {
            std::filesystem::remove(target_.toStdString(), error);
            return;
        }
        std::filesystem::rename(copy_.toStdString(), target_.toStdString(), error);
        if (!error) copy_.clear();
    }

private:
    QString target_;
    QString copy_;
};

}  // namespace

Status Write_Images(const QString& conf_dir, const Compiled_Images& images) {
    const Configuration_Paths paths(conf_dir);
    const QString& bin = paths.Bin;
    const QString& bank1 = paths.Bank1;
    const QString& bank2 = paths.Bank2;
    // A link as the bin folder is refused before anything is made, so the
    // images never land where the link points.
    if (Status s = Refuse_Symlink(bin); !s) {
        return s;
    }
    // A configuration copied by hand, or a fresh clone (git keeps no empty
    // folder), may lack its bin folder: it is made here, one level only,
    // in a configuration folder that exists. mkdir() makes nothing through
    // a link that appeared in the meantime: it fails when the name exists.
    if (!QFileInfo::exists(bin) && QFileInfo(conf_dir).isDir() &&
        ::mkdir(QFile::encodeName(bin).constData(), 0777) != 0 && errno != EEXIST) {
        return Error{QStringLiteral("Cannot write %1: the folder %2 cannot be made: %3")
                         .arg(Shown(bank1), Shown(bin), QString::fromLocal8Bit(std::strerror(errno))),
                     Error_Kind::Write_Failed};
    }
    if (!QFileInfo(bin).isDir()) {
        return Error{
            QStringLiteral("Cannot write %1: the folder %2 does not exist").arg(Shown(bank1), Shown(bin))};
    }
    for (const QString& path : {bin, bank1, bank2}) {
        if (Status s = Refuse_Symlink(path); !s) {
            return s;
        }
    }
    // Both images whole on disk before either takes its place.
    Staged_Image staged1(bank1);
    Staged_Image staged2(bank2);
    if (Status s = staged1.Write(images.bank1); !s) {
        return s;
    }
    if (Status s = staged2.Write(images.bank2); !s) {
        return s;
    }
    Kept_Image earlier1(bank1);
    if (Status s = earlier1.Keep(); !s) {
        return s;
    }
    if (Status s = staged1.Commit(); !s) {
        return s;
    }
    if (Status s = staged2.Commit(); !s) {
        // Never a new bank1 beside an old bank2.
        earlier1.Restore();
        return s;
    }
    Remove_Save_Leftovers(bank1);
    Remove_Save_Leftovers(bank2);
    return Status::success();
}

}  // namespace kt
