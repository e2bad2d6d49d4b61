#pragma once

#include "core/common/result.hpp"

#include <QString>
#include <QStringList>

#include <functional>

namespace kt {
struct Locations;
}

namespace kt {

// What the updater did, as far as the wait saw it.
struct Updater_Outcome {
    enum class End {
        Exited,         // it ended by itself, with exit_code
        Crashed,        // it was ended by a signal or crashed
        Still_Running,  // the wait's limit passed first; it was left running
    };
    End end = End::Exited;
    int exit_code = 0;
    // The last lines it wrote (output and errors together), oldest first.
    QStringList last_lines;

    bool Succeeded() const { return end == End::Exited && exit_code == 0; }
};

// The most lines of the updater's output an outcome keeps.
inline constexpr int Updater_Lines_Kept = 8;

// Port for starting the external updater and learning how it ended.
class Updater_Runner {
public:
    using Done = std::function<void(const Result<Updater_Outcome>& outcome)>;

    virtual ~Updater_Runner() = default;

    // Starts `program` with no arguments and no shell, in `working_dir`
    // (the current folder of this process when empty), and returns without
    // waiting. `done` is called once from the event loop of the calling
    // thread: with an Error when the updater could not start, with its
    // outcome when it ended, or with End::Still_Running once limit_ms have
    // passed (the updater is left running, never stopped).
    virtual void Start(const QString& program, const QString& working_dir, int limit_ms, Done done) = 0;
};

// The real runner, on QProcess.
class Process_Updater_Runner final : public Updater_Runner {
public:
    void Start(const QString& program, const QString& working_dir, int limit_ms, Done done) override;
};

// The updater program's file name: Ethernet_Update (with ".exe" on Windows).
QString Updater_File_Name();

// exe_dir/Ethernet_Update (with ".exe" on Windows).
QString Updater_Path(const QString& exe_dir);

// The updater for `locations`: the first of its updater_dirs holding an
// executable file of that name, then the PATH when search_path is set.
// Empty when there is none.
QString Find_Updater(const Locations& locations);

// The places Find_Updater looks in, for the message that the updater is
// missing: the folders, then "PATH" when it is searched.
QString Updater_Search_Description(const Locations& locations);

// Find_Updater, or an Error naming the places it was looked for.
Result<QString> Locate_Updater(const Locations& locations);

// How long the wizard waits for the updater before it carries on.
inline constexpr int Updater_Wait_Limit_Ms = 150000;

}  // namespace kt
