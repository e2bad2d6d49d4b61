#pragma once

#include "core/common/result.hpp"

#include <QString>

namespace kt {

// Port for starting the external updater and awaiting its end.
class Updater_Runner {
public:
    virtual ~Updater_Runner() = default;

    // Starts `program` with no arguments and no shell and waits up to
    // limit_ms for it to end without processing window messages; leaves it
    // running past the limit.
    virtual Status Run(const QString& program, int limit_ms) = 0;
};

// The real runner, on QProcess.
class Process_Updater_Runner final : public Updater_Runner {
public:
    Status Run(const QString& program, int limit_ms) override;
};

// exe_dir/Ethernet_Update (with ".exe" on Windows).
QString Updater_Path(const QString& exe_dir);

// How long the wizard waits for the updater before it carries on.
inline constexpr int Updater_Wait_Limit_Ms = 150000;

}  // namespace kt
