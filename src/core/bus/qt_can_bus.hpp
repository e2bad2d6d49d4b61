#pragma once

#include "core/bus/can_bus.hpp"

namespace kt::bus {

// The real backend over Qt SerialBus (QCanBus). Only kt_bus_module.so and
// the tests link it, so nothing else loads QtSerialBus.
class Qt_Can_Bus_Backend final : public Can_Bus_Backend {
public:
    std::vector<Bus_Plugin> Plugins() override;
    Result<std::unique_ptr<Can_Bus>> Open(const QString& plugin, const QString& interface) override;
};

}  // namespace kt::bus
