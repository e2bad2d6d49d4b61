#pragma once

#include "core/common/result.hpp"

#include <QString>

namespace kt {
struct Locations;
}

namespace kt {

// Port for starting the external updater and awaiting its end.
class Updater_Runner {
public:
    virtual ~Updater_Runner() = default;

    // Starts `program` with no arguments and no shell, in `working_dir`
    // (the current folder of this process when empty), and waits up to
    // limit_ms for it to end without processing window messages; leaves it
    // running past the limit.
    virtual Status Run(const QString& program, const QString& working_dir, int limit_ms) = 0;
};

// The real runner, on QProcess.
class Process_Updater_Runner final : public Updater_Runner {
public:
    Status Run(const QString& program, const QString& working_dir, int limit_ms) override;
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
