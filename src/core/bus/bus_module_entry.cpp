// The entry point of kt_bus_module.so: the module's only exported symbol.
#include "core/bus/bus_module.hpp"
#include "core/bus/qt_can_bus.hpp"

#include <QtGlobal>

#include <type_traits>

extern "C" Q_DECL_EXPORT kt::bus::Can_Bus_Backend* kt_bus_module_backend_v1();

extern "C" Q_DECL_EXPORT kt::bus::Can_Bus_Backend* kt_bus_module_backend_v1() {
    static kt::bus::Qt_Can_Bus_Backend backend;
    return &backend;
}

static_assert(std::is_same_v<decltype(&kt_bus_module_backend_v1), kt::bus::Bus_Module_Backend>);
