#include "core/update/updater_runner.hpp"

#include "core/workspace/locations.hpp"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QProcess>

#include <memory>

namespace kt {

Status Process_Updater_Runner::Run(const QString& program, const QString& working_dir, int limit_ms) {
    // The QProcess is on the heap because an updater that outlasts the wait
    // must not be stopped: destroying a running QProcess would kill it in
    // the middle of writing the device's memory.
    auto process = std::make_unique<QProcess>();
    // The program is named directly, with an empty argument list: no shell
    // and no splitting of the path. Without a working folder the updater
    // inherits the current folder of this process.
    process->setProgram(program);
    process->setArguments({});
    if (!working_dir.isEmpty()) process->setWorkingDirectory(working_dir);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // Its output goes where ours goes, so no pipe can fill up and stall it
    // once nobody reads; it gets no input.
    process->setStandardInputFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(-1)) {
        return Error{QStringLiteral("could not start %1: %2")
                         .arg(QDir::toNativeSeparators(program), process->errorString()),
                     Error_Kind::Not_Started};
    }

    // waitForFinished blocks this thread without dispatching any window
    // message and reports the real end of the process, whatever its exit code.
    if (process->waitForFinished(limit_ms < 0 ? 0 : limit_ms) || process->state() == QProcess::NotRunning) {
        return Status::success();
    }

    // The limit passed and the updater still runs: let it finish on its own.
    // The QProcess object is released on purpose and never destroyed, so
    // neither this call nor the end of the program stops the updater; the
    // process is still reaped by Qt when it ends.
    [[maybe_unused]] QProcess* still_running = process.release();
    return Status::success();
}

QString Updater_File_Name() {
#ifdef Q_OS_WIN
    return QStringLiteral("Ethernet_Update.exe");
#else
    return QStringLiteral("Ethernet_Update");
#endif
}

QString Updater_Path(const QString& exe_dir) {
    return QDir(exe_dir).filePath(Updater_File_Name());
}

QString Find_Updater(const Locations& locations) {
    for (const QString& dir : locations.updater_dirs) {
        const QFileInfo candidate(QDir(dir).filePath(Updater_File_Name()));
        if (candidate.isFile() && candidate.isExecutable()) return candidate.filePath();
    }
    return locations.search_path ? QStandardPaths::findExecutable(Updater_File_Name()) : QString();
}

QString Updater_Search_Description(const Locations& locations) {
    QStringList places;
    for (const QString& dir : locations.updater_dirs) places.append(QDir::toNativeSeparators(dir));
    if (locations.search_path) places.append(QStringLiteral("PATH"));
    return places.join(QStringLiteral(", "));
}

Result<QString> Locate_Updater(const Locations& locations) {
    const QString found = Find_Updater(locations);
    if (!found.isEmpty()) return found;
    return Error{QStringLiteral("The updater %1 was not found. Looked in: %2")
                     .arg(Updater_File_Name(), Updater_Search_Description(locations)),
                 Error_Kind::Not_Found};
}

}  // namespace kt
