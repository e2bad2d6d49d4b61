#include "core/update/updater_runner.hpp"

#include "core/workspace/locations.hpp"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QProcess>
#include <QTimer>

#include <memory>

namespace kt {

namespace {

// The longest line of output an outcome keeps; longer ones are cut.
constexpr int Line_Length_Kept = 240;

// One run: the callback, and the tail of the output read so far.
struct Updater_Run {
    Updater_Runner::Done done;
    QStringList lines;
    QByteArray partial;  // the last line, not yet ended
    bool reported = false;

    void Keep_Line(const QByteArray& bytes) {
        const QString line = QString::fromLocal8Bit(bytes).trimmed();
        if (line.isEmpty()) return;
        lines.append(line.left(Line_Length_Kept));
        while (lines.size() > Updater_Lines_Kept) lines.removeFirst();
    }
    void Take(const QByteArray& bytes) {
        partial += bytes;
        qsizetype end = 0;
        while ((end = partial.indexOf('\n')) >= 0) {
            Keep_Line(partial.left(end));
            partial.remove(0, end + 1);
        }
        // A line without an end is kept whole only up to a bound.
        if (partial.size() > 4 * Line_Length_Kept) partial = partial.right(4 * Line_Length_Kept);
    }
    void Report(const Result<Updater_Outcome>& outcome) {
        if (reported) return;
        reported = true;
        const Updater_Runner::Done call = std::move(done);
        if (call) call(outcome);
    }
};

}  // namespace

void Process_Updater_Runner::Start(const QString& program, const QString& working_dir, int limit_ms, Done done) {
    // The QProcess has no owner: an updater that outlasts the wait must not
    // be stopped (destroying a running QProcess would kill it in the middle
    // of writing the device's memory). It deletes itself once it ended;
    // one still running at the end of the program is never destroyed.
    auto* process = new QProcess;
    auto run = std::make_shared<Updater_Run>();
    run->done = std::move(done);
    // The program is named directly, with an empty argument list: no shell
    // and no splitting of the path. Without a working folder the updater
    // inherits the current folder of this process.
    process->setProgram(program);
    process->setArguments({});
    if (!working_dir.isEmpty()) process->setWorkingDirectory(working_dir);
    // Its output and errors are read as they come, for the last lines of the
    // outcome, and after the wait still, so no pipe can fill up and stall
    // it; it gets no input.
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::readyReadStandardOutput, process,
                     [process, run] { run->Take(process->readAllStandardOutput()); });
    QObject::connect(
        process, &QProcess::finished, process, [process, run](int exit_code, QProcess::ExitStatus status) {
            run->Take(process->readAllStandardOutput());
            run->Keep_Line(run->partial);
            run->partial.clear();
            Updater_Outcome outcome;
            outcome.end =
                status == QProcess::CrashExit ? Updater_Outcome::End::Crashed : Updater_Outcome::End::Exited;
            outcome.exit_code = exit_code;
            outcome.last_lines = run->lines;
            run->Report(outcome);
            process->deleteLater();
        });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, program, run](QProcess::ProcessError e) {
                         if (e != QProcess::FailedToStart) return;
                         run->Report(Error{QStringLiteral("could not start %1: %2")
                                               .arg(QDir::toNativeSeparators(program), process->errorString()),
                                           Error_Kind::Not_Started});
                         process->deleteLater();
                     });
    auto* limit = new QTimer(process);
    limit->setSingleShot(true);
    // A coarse timer may fire up to 5% early; the limit is a promise.
    limit->setTimerType(Qt::PreciseTimer);
    QObject::connect(limit, &QTimer::timeout, process, [run] {
        Updater_Outcome outcome;
        outcome.end = Updater_Outcome::End::Still_Running;
        outcome.last_lines = run->lines;
        run->Report(outcome);
    });
    limit->start(limit_ms < 0 ? 0 : limit_ms);
    process->start();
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
