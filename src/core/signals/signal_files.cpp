/*
 * Manages the signals subfolder of a configuration folder, which holds DBC files.
 * Load_Signal_Files lists regular non-link .dbc files, sorts them by name and parses each, keeping
 * either a database or an error. That name order is the precedence Place_Signals relies on.
 * Add_Signal_File reads a source once with a size bound, checks that those bytes parse, and saves
 * them atomically under the same name, reporting whether it added, replaced, left unchanged or
 * refused a differing file. Would_Replace previews that comparison, and Remove_Signal_File deletes
 * one named entry.
 */
#include "core/signals/signal_files.hpp"

#include "core/common/atomic_save.hpp"
#include "core/common/file_guard.hpp"
#include "core/common/path_name.hpp"
#include "core/dbc/dbc_reader.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kt::sig {

QString Signals_Folder(const QString& configuration_folder) {
    return Join_Path(configuration_folder, QString::fromLatin1(Signals_Folder_Name));
}

int Signal_File::Message_Count() const {
    return database ? static_cast<int>(database->messages.size()) : 0;
}

int Signal_File::Signal_Count() const {
    int n = 0;
    if (database) {
        for (const dbc::Message& m : database->messages) {
            n += static_cast<int>(m.signal_list.size());
        }
    }
    return n;
}

std::vector<Signal_File> Load_Signal_Files(const QString& configuration_folder) {
    std::vector<Signal_File> files;
    const QString folder = Signals_Folder(configuration_folder);
    const QFileInfo folder_info(folder);
    // A missing folder, or one that is a symbolic link, yields an empty list, not an error.
    if (!folder_info.isDir() || folder_info.isSymLink()) {
        return files;
    }
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        // Links are refused both by the filter and here. The suffix match ignores case, so "A.DBC"
        // is read too.
        if (entry.isSymLink() || !entry.isFile() ||
            entry.suffix().compare(QLatin1String("dbc"), Qt::CaseInsensitive) != 0) {
            continue;
        }
        Signal_File f;
        f.name = entry.fileName();
        f.path = entry.filePath();
        files.push_back(std::move(f));
    }
    // Name order by code point, so every system reads them in the same order.
    std::sort(files.begin(), files.end(),
              [](const Signal_File& a, const Signal_File& b) { return a.name < b.name; });
    for (Signal_File& f : files) {
        Result<dbc::Database> db = dbc::Read_Dbc_File(f.path);
        // A failed read leaves database empty and stores the message, so the file still appears in
        // the list and counts 0 messages and signals.
        if (db) {
            f.database = std::move(*db);
        } else {
            // The reader names the path first; the file name is shown beside it anyway.
            QString message = db.error().message;
            const QString prefix = f.path + QStringLiteral(": ");
            if (message.startsWith(prefix)) {
                message.remove(0, prefix.size());
            }
            f.error = message;
        }
    }
    return files;
}

Result<Add_Outcome> Add_Signal_File(const QString& configuration_folder, const QString& source, bool replace) {
    const QString name = QFileInfo(source).fileName();
    // Only a bare name is used for the target, so the source path cannot steer the copy out of the
    // signals folder.
    if (!Is_Plain_Component(name)) {
        return Error{QStringLiteral("%1: not a file name").arg(source)};
    }
    // Read the source once, bounded, and check those very bytes are a DBC file.
    if (!QFileInfo(source).isFile()) {
        return Error{QStringLiteral("%1: no such file").arg(source)};
    }
    Result<QByteArray> bytes = Read_File_Bounded(source, dbc::Max_File_Bytes);
    if (!bytes) {
        return Error{bytes.error().message};
    }
    if (bytes->isEmpty()) {
        return Error{QStringLiteral("%1: not a DBC file: it is empty").arg(source)};
    }
    // The parsed database is discarded; parsing only proves the bytes are a DBC before they are
    // written.
    if (Result<dbc::Database> db = dbc::Parse_Dbc(*bytes); !db) {
        return Error{QStringLiteral("%1: %2").arg(source, db.error().message)};
    }
    const QString folder = Signals_Folder(configuration_folder);
    if (Status s = Refuse_Symlink(folder); !s) {
        return Error{s.error().message};
    }
    const QFileInfo folder_info(folder);
    if (!folder_info.exists()) {
        if (!QDir().mkpath(folder)) {
            return Error{QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder)),
                         Error_Kind::Write_Failed};
        }
    } else if (!folder_info.isDir()) {
        return Error{QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(folder))};
    }
    const QString target = Join_Path(folder, name);
    if (Status s = Refuse_Symlink(target); !s) {
        return Error{s.error().message};
    }
    Add_Outcome outcome = Add_Outcome::Added;
    // Identical content returns Unchanged before replace is consulted. A target that cannot be
    // read counts as differing.
    if (QFileInfo(target).exists()) {
        Result<QByteArray> old = Read_File_Bounded(target, dbc::Max_File_Bytes);
        if (old && *old == *bytes) {
            return Add_Outcome::Unchanged;
        }
        if (!replace) {
            return Add_Outcome::Differs;
        }
        outcome = Add_Outcome::Replaced;
    }
    // The very bytes that were parsed are the ones saved.
    if (Status s = Save_File_Atomic(target, *bytes); !s) {
        return Error{s.error().message, s.error().kind};
    }
    return outcome;
}

// False only when no file of that name exists. Any read failure on either side counts as a
// replacement, so callers ask before overwriting.
bool Would_Replace(const QString& configuration_folder, const QString& source) {
    const QString target = Join_Path(Signals_Folder(configuration_folder), QFileInfo(source).fileName());
    if (!QFileInfo(target).exists()) {
        return false;
    }
    const Result<QByteArray> old = Read_File_Bounded(target, dbc::Max_File_Bytes);
    const Result<QByteArray> fresh = Read_File_Bounded(source, dbc::Max_File_Bytes);
    return !old || !fresh || *old != *fresh;
}

Status Remove_Signal_File(const QString& configuration_folder, const QString& name) {
    if (!Is_Plain_Component(name)) {
        return Error{QStringLiteral("%1: not a file name").arg(name)};
    }
    const QString folder = Signals_Folder(configuration_folder);
    if (QFileInfo(folder).isSymLink()) {
        return Error{QStringLiteral("%1 is a symbolic link").arg(QDir::toNativeSeparators(folder))};
    }
    const QString target = Join_Path(folder, name);
    const QFileInfo info(target);
    // A dangling symbolic link does not pass exists(), so isSymLink lets it be named and removed
    // too.
    if (!info.exists() && !info.isSymLink()) {
        return Error{QStringLiteral("no file %1 in %2").arg(name, QDir::toNativeSeparators(folder))};
    }
    if (!info.isSymLink() && !info.isFile()) {
        return Error{QStringLiteral("%1 is not a file").arg(QDir::toNativeSeparators(target))};
    }
    if (!QFile::remove(target)) {
        return Error{QStringLiteral("Cannot remove %1").arg(QDir::toNativeSeparators(target)),
                     Error_Kind::Write_Failed};
    }
    return Status::success();
}

}  // namespace kt::sig
