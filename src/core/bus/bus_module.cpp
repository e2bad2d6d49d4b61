#include "core/bus/bus_module.hpp"

#include "core/workspace/program_module.hpp"

namespace kt::bus {

Can_Bus_Backend* Load_Bus_Backend(const QString& path, QString& error) {
    const auto backend = reinterpret_cast<Bus_Module_Backend>(Load_Module_Entry(path, Bus_Module_Entry, error));
    if (backend == nullptr) return nullptr;
    Can_Bus_Backend* const made = backend();
    if (made == nullptr) error = QStringLiteral("%1 made no CAN bus backend").arg(path);
    return made;
}

Can_Bus_Backend* Program_Bus_Backend(QString& error) {
    return Load_Bus_Backend(Program_Module_Path(Bus_Module_File), error);
}

}  // namespace kt::bus
