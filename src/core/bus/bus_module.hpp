#pragma once

#include "core/bus/can_bus.hpp"

#include <QString>

namespace kt::bus {

// Qt SerialBus lives behind a module of its own (kt_bus_module.so), so the
// program loads QtSerialBus (and the QtNetwork and QtSerialPort it pulls
// in) only when a bus is listed or opened. The module's one entry point
// returns its backend, which lives as long as the process.
inline constexpr const char* Bus_Module_File = "kt_bus_module.so";
inline constexpr const char* Bus_Module_Entry = "kt_bus_module_backend_v1";
using Bus_Module_Backend = Can_Bus_Backend* (*)();

// The program's backend from the module beside the executable (portable
// use) or in the program's library folder; nullptr with `error` saying why
// when the module is missing or does not load. Needs a QCoreApplication.
Can_Bus_Backend* Program_Bus_Backend(QString& error);

// The same from the module at `path` (absolute).
Can_Bus_Backend* Load_Bus_Backend(const QString& path, QString& error);

}  // namespace kt::bus
